#pragma once

#include <QString>

// The text shown to the user for a module type name or a program alias ("DRAVENIK" -> "ZARN-HDMI").
QString ModuleDisplayName(const QString& name);
