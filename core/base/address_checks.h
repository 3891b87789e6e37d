#pragma once

#include <QString>

// The checks a network configuration passes before it is sent to a module: the address and mask
// patterns of the network tabs' input validators, and the host-address test of the apply step.
class CAddressChecks
{
public:
    // Dotted decimal with four numbers from 0 to 255 (leading zeros allowed by the pattern).
    static const char* const kIpAddressPattern;
    // Contiguous masks from 128.0.0.0 to 255.255.255.254.
    static const char* const kSubnetMaskPattern;

    // The whole text matches the pattern.
    static bool MatchesIpAddressPattern(const QString& text);
    static bool MatchesSubnetMaskPattern(const QString& text);

    // Four dot-separated decimal numbers from 0 to 255, as the system's IPv4 text conversion reads
    // them (no leading zeros, nothing around them).
    static bool IsIpv4Address(const QString& text);
    // An IPv4 or IPv6 host address after trimming surrounding white space.
    static bool IsHostAddress(const QString& text);

    // Dotted decimal text with its leading zeros dropped ("192.168.001.010" -> "192.168.1.10") after
    // trimming; any other text is returned trimmed and otherwise unchanged.
    static QString WithoutLeadingZeros(const QString& text);

    // What an address, gateway or mask must pass to be applied: the pattern and the host test.
    static bool IsValidIpAddress(const QString& text);
    static bool IsValidSubnetMask(const QString& text);
};
