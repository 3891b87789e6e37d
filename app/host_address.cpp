/*
 * Decides whether a text is an IPv4 or IPv6 address by letting inet_pton parse it.
 */
#include "host_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

bool Parses(int family, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // Characters outside Latin-1 would be altered and a NUL would cut the text short, so both are
    // refused before parsing.
    if (bytes.isEmpty() || bytes.contains('\0') || QString::fromLatin1(bytes) != text)
        return false;
    in6_addr buffer{};
    return inet_pton(family, bytes.constData(), &buffer) == 1;
}

} // namespace

bool IsIpv4Address(const QString& text)
{
    return Parses(AF_INET, text);
}

bool IsIpv6Address(const QString& text)
{
    return Parses(AF_INET6, text);
}

bool IsHostAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    return IsIpv4Address(trimmed) || IsIpv6Address(trimmed);
}
