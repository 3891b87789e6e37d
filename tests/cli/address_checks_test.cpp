// The checks a network configuration passes before qlixctl (and the window) sends it.

#include "address_checks.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* text;
    bool ip;
    bool mask;
};

TEST(AddressChecks, IpAndMaskPatternsWithTheHostTest)
{
    const AddressCase cases[] = {
        {"192.168.0.10", true, false},
        {"0.0.0.0", true, false},
        {"255.255.255.255", true, false},
        {"255.255.255.0", true, true},
        {"255.255.255.254", true, true},
        {"128.0.0.0", true, true},
        {"255.0.0.0", true, true},
        {"255.255.0.0", true, true},
        {"255.0.255.0", true, false},
        {"256.1.1.1", false, false},
        {"1.2.3", false, false},
        {"1.2.3.4.5", false, false},
        {"010.1.2.3", false, false},
        {" 1.2.3.4", false, false},
        {"1.2.3.4x", false, false},
        {"", false, false},
        {"::1", false, false},
        {"255.255.255.0 ", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CAddressChecks::IsValidIpAddress(c.text), c.ip) << c.text;
        EXPECT_EQ(CAddressChecks::IsValidSubnetMask(c.text), c.mask) << c.text;
    }
}

TEST(AddressChecks, PatternsMatchTheWholeText)
{
    // The mask pattern's alternatives are not anchored one by one: only a whole match counts.
    EXPECT_FALSE(CAddressChecks::MatchesSubnetMaskPattern("1.255.255.255.0"));
    EXPECT_FALSE(CAddressChecks::MatchesSubnetMaskPattern("255.255.255.0.1"));
    EXPECT_TRUE(CAddressChecks::MatchesIpAddressPattern("010.1.2.3")); // the host test rejects it
    EXPECT_TRUE(CAddressChecks::IsIpv4Address("10.0.0.1"));
    EXPECT_FALSE(CAddressChecks::IsIpv4Address("0.0.0"));
    EXPECT_TRUE(CAddressChecks::IsHostAddress(" fe80::1 "));
}

} // namespace

TEST(AddressChecks, LeadingZerosAreDroppedFromDottedDecimalOnly)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"192.168.001.010", "192.168.1.10"},
        {" 010.000.000.001 ", "10.0.0.1"},
        {"10.0.0.1", "10.0.0.1"},
        {"10.0.", "10.0."},           // half typed: left for the checks to refuse
        {"1.2.3.0004", "1.2.3.0004"}, // more than three digits
        {"fe80::1", "fe80::1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAddressChecks::WithoutLeadingZeros(c.text), QString(c.expected)) << c.text;
    EXPECT_TRUE(CAddressChecks::IsHostAddress(CAddressChecks::WithoutLeadingZeros("192.168.001.010")));
}
