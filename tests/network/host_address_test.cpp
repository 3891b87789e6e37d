// The address checks behind the apply and the web page button.
#include "host_address.h"

#include <gtest/gtest.h>

TEST(HostAddress, AcceptsDottedIpv4AndIpv6Only)
{
    const struct {
        const char* text;
        bool ipv4;
        bool ipv6;
        bool host; // after trimming
    } cases[] = {
        {"192.168.0.1", true, false, true},
        {"0.0.0.0", true, false, true},
        {"255.255.255.255", true, false, true},
        {" 10.0.0.1 ", false, false, true},
        {"0.0.0", false, false, false},
        {"256.1.1.1", false, false, false},
        {"1.2.3.4.5", false, false, false},
        {"1.2.3.4/24", false, false, false},
        {"1.2.3.4@evil.example", false, false, false},
        {"::1", false, true, true},
        {"fe80::1", false, true, true},
        {"fe80::1%eth0", false, false, false},
        {"2001:db8::1:2:3:4:5:6:7", false, false, false},
        {"", false, false, false},
        {"   ", false, false, false},
        {"example.com", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsIpv4Address(c.text), c.ipv4);
        EXPECT_EQ(IsIpv6Address(c.text), c.ipv6);
        EXPECT_EQ(IsHostAddress(c.text), c.host);
    }
    // The last character is an Arabic-Indic four, a digit to Unicode-aware checks such as
    // QChar::isDigit, so the parser has to insist on ASCII digits.
    EXPECT_FALSE(IsIpv4Address(QString::fromUtf8("1.2.3.٤")));
}
