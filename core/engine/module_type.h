#pragma once

#include <QString>

// The module types by id, as the engine keeps them. eModuleNone is the window's "no module selected".
enum ModuleType : int {
    eModuleUnknown = 0,
    eModuleZorLink = 1,
    eModuleVark = 2,
    eModuleZarnHdmi = 3,
    eModuleZarnSdi = 4,
    eModuleNone = 5,
};

// The number of types a module can be identified as (eModuleUnknown to eModuleZarnSdi).
constexpr int kModuleTypeCount = 5;

// True for the ids of identified types and eModuleUnknown.
constexpr bool IsModuleType(int type)
{
    return type >= eModuleUnknown && type < kModuleTypeCount;
}

// True for the types with a media LAN beside the control LAN.
constexpr bool HasMediaLan(int type)
{
    return type == eModuleZarnHdmi || type == eModuleZarnSdi;
}

// The name a module of the type reports in its identity response; "Unknown" for eModuleUnknown,
// empty for an id outside the table.
QString ModuleTypeName(int type);

// The type whose identity name is exactly name; eModuleUnknown when there is none.
ModuleType ModuleTypeOf(const QString& name);

// The text shown to the user for a module type name or a program alias ("DRAVENIK" -> "ZARN-HDMI").
QString ModuleDisplayName(const QString& name);
