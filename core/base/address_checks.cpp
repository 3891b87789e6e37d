/*
 * Judges typed network text by two tests that must both pass: a pattern over the whole text and
 * the system's own address conversion. The pattern alone lets leading zeros through and the
 * conversion alone lets IPv6 through, so IsValidIpAddress and IsValidSubnetMask join them.
 * WithoutLeadingZeros turns 010 into the 10 that the conversion accepts.
 */
#include "address_checks.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>

const char* const CAddressChecks::kIpAddressPattern = "^(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                                      "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$";
const char* const CAddressChecks::kSubnetMaskPattern =
    "^(254|252|248|240|224|192|128)\\.0\\.0\\.0|255\\.(254|252|248|240|224|192|128|0)\\.0\\.0|"
    "255\\.255\\.(254|252|248|240|224|192|128|0)\\.0|255\\.255\\.255\\.(254|252|248|240|224|192|128|0)";

namespace {

// A validator accepts a text only when the pattern matches all of it.
bool MatchesWhole(const char* pattern, const QString& text)
{
    static const QString wrapper = QStringLiteral("\\A(?:%1)\\z");
    const QRegularExpression expression(wrapper.arg(QString::fromLatin1(pattern)));
    return expression.match(text).hasMatch();
}

bool Parses(int family, const QString& text)
{
    // Characters outside Latin-1 are lost here, so the text must survive the way back unchanged.
    // An embedded NUL would end the C string early and hide what follows it.
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || bytes.contains('\0') || QString::fromLatin1(bytes) != text)
        return false;
    in6_addr buffer{};
    return inet_pton(family, bytes.constData(), &buffer) == 1;
}

} // namespace

bool CAddressChecks::MatchesIpAddressPattern(const QString& text)
{
    return MatchesWhole(kIpAddressPattern, text);
}

bool CAddressChecks::MatchesSubnetMaskPattern(const QString& text)
{
    return MatchesWhole(kSubnetMaskPattern, text);
}

bool CAddressChecks::IsIpv4Address(const QString& text)
{
    return Parses(AF_INET, text);
}

bool CAddressChecks::IsHostAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    return Parses(AF_INET, trimmed) || Parses(AF_INET6, trimmed);
}

bool CAddressChecks::IsValidIpAddress(const QString& text)
{
    return MatchesIpAddressPattern(text) && IsHostAddress(text);
}

bool CAddressChecks::IsValidSubnetMask(const QString& text)
{
    return MatchesSubnetMaskPattern(text) && IsHostAddress(text);
}

QString CAddressChecks::WithoutLeadingZeros(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return trimmed;
    QStringList numbers;
    for (const QString& part : parts) {
        // Three digits at most keep toInt in range; there is no upper bound, so 300 stays 300.
        if (part.isEmpty() || part.size() > 3)
            return trimmed;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return trimmed;
        }
        numbers << QString::number(part.toInt());
    }
    return numbers.join(QLatin1Char('.'));
}
