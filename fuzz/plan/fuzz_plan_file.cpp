// Feeds arbitrary bytes to the plan file reader, as CSV and as JSON. Whatever reads without error
// must pass through the checks against attached modules, write out again and read back (a CSV
// plan to the same entries).
#include "plan_check.h"
#include "plan_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QList<CPlanCheck::Attached> AttachedModules()
{
    CPlanCheck::Attached one;
    one.state.serial = QStringLiteral("1");
    one.state.control = {QStringLiteral("static"), QStringLiteral("10.0.0.1"), QStringLiteral("255.255.255.0"),
                         QStringLiteral("10.0.0.254")};
    CPlanCheck::Attached two;
    two.hasMediaLan = true;
    two.state.serial = QStringLiteral("2");
    two.state.control = {QStringLiteral("dhcp"), QStringLiteral("10.0.0.2"), QStringLiteral("0.0.0.0"), QString()};
    two.state.media = {QStringLiteral("static"), QStringLiteral("10.1.0.2"), QStringLiteral("255.255.0.0"), QString()};
    return {one, two};
}

void Check(const CPlanFile& plan, bool json)
{
    static const QList<CPlanCheck::Attached> attached = AttachedModules();
    CPlanCheck check(plan.Modules(), attached);
    check.Run();
    CPlanFile again;
    const bool read =
        json ? again.ParseJson(CPlanFile::ToJson(plan.Modules())) : again.ParseCsv(CPlanFile::ToCsv(plan.Modules()));
    if (!read || again.Modules().size() != plan.Modules().size())
        std::abort();
    // JSON may carry texts (lone surrogates) that its writer replaces; CSV text is whole UTF-8.
    if (json)
        return;
    for (qsizetype i = 0; i < plan.Modules().size(); ++i) {
        const CPlanFile::Module& a = plan.Modules()[i];
        const CPlanFile::Module& b = again.Modules()[i];
        if (a.serial != b.serial || a.name != b.name || !(a.control == b.control) || !(a.media == b.media) ||
            a.upnp != b.upnp || a.webAuth != b.webAuth)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CPlanFile csv;
    if (csv.ParseCsv(bytes))
        Check(csv, false);
    CPlanFile json;
    if (json.ParseJson(bytes))
        Check(json, true);
    return 0;
}
