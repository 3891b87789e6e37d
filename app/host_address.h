#pragma once

#include <QString>

// Checks of address texts, as the operating system's text-to-address conversion reads them.

// Four dot-separated decimal numbers from 0 to 255.
bool IsIpv4Address(const QString& text);
// An IPv6 address in its text form (no zone index).
bool IsIpv6Address(const QString& text);
// A host address of either family, after trimming surrounding white space.
bool IsHostAddress(const QString& text);
