// The input patterns of the page address fields.
#include "device_page.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <gtest/gtest.h>

namespace {

// Runs a text through a fresh validator built from the pattern. QRegularExpressionValidator
// matches against the whole text, so a correct beginning alone gives Intermediate, not Acceptable.
// The text is taken by value because validate() wants a modifiable reference.
QValidator::State Check(const char* pattern, QString text)
{
    QRegularExpressionValidator validator{QRegularExpression(pattern)};
    int pos = 0;
    return validator.validate(text, pos);
}

struct PatternCase {
    const char* pattern;
    const char* text;
    QValidator::State state;
};

} // namespace

TEST(PagePatterns, AddressAndMaskFieldsAcceptOnlyWhatCanBecomeValid)
{
    const PatternCase cases[] = {
        {kIpAddressPattern, "192.168.1.20", QValidator::Acceptable},
        {kIpAddressPattern, "0.0.0.0", QValidator::Acceptable},
        {kIpAddressPattern, "255.255.255.255", QValidator::Acceptable},
        {kIpAddressPattern, "192.168.", QValidator::Intermediate},
        {kIpAddressPattern, "", QValidator::Intermediate},
        {kIpAddressPattern, "256.1.1.1", QValidator::Invalid},
        {kIpAddressPattern, "1.2.3.4.5", QValidator::Invalid},
        {kIpAddressPattern, "10.0.0.a", QValidator::Invalid},
        {kSubnetMaskPattern, "255.255.255.0", QValidator::Acceptable},
        {kSubnetMaskPattern, "255.255.255.254", QValidator::Acceptable},
        {kSubnetMaskPattern, "128.0.0.0", QValidator::Acceptable},
        {kSubnetMaskPattern, "255.240.0.0", QValidator::Acceptable},
        {kSubnetMaskPattern, "255.255.", QValidator::Intermediate},
        {kSubnetMaskPattern, "255.255.255.255", QValidator::Invalid},
        {kSubnetMaskPattern, "0.0.0.0", QValidator::Invalid},
        {kSubnetMaskPattern, "255.0.255.0", QValidator::Invalid},
        {kSubnetMaskPattern, "255.255.253.0", QValidator::Invalid},
    };
    for (const PatternCase& c : cases) {
        // Compares pointers, not characters, which works because each row stores the constant
        // itself. It only picks the label of a failure.
        SCOPED_TRACE(std::string(c.pattern == kIpAddressPattern ? "address " : "mask ") + c.text);
        EXPECT_EQ(Check(c.pattern, c.text), c.state);
    }
}
