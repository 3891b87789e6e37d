/*
 * Compares a provisioning plan with the settings of the attached modules and collects errors,
 * which make Run return false, and warnings, which do not. Run first gathers the addresses that
 * attached modules will keep, then checks each planned module on its own and against those
 * addresses. For a LAN being set to static, the planned values are merged with the current ones
 * and the merged result is checked. The plan and the attached list are held by reference, so both
 * must outlive the CPlanCheck object.
 */
#include "plan_check.h"

#include "address_checks.h"

#include <QHostAddress>

namespace {

// The result points into the given list and is null when the serial is not planned. Serials are
// compared exactly, including case.
const CPlanFile::Module* FindPlanned(const QList<CPlanFile::Module>& plan, const QString& serial)
{
    for (const CPlanFile::Module& module : plan) {
        if (module.serial == serial)
            return &module;
    }
    return nullptr;
}

// An address a module holds on a LAN that counts for conflicts (not empty, not 0.0.0.0).
bool IsHeldAddress(const QString& address)
{
    return !address.isEmpty() && address != QLatin1String("0.0.0.0");
}

} // namespace

CPlanFile::Lan CPlanCheck::Target(const CPlanFile::Lan& planned, const CPlanFile::Lan& current)
{
    if (planned.SetsDhcp())
        return CPlanFile::Lan{QStringLiteral("dhcp"), {}, {}, {}};
    if (!planned.SetsStatic())
        return current;
    const auto pick = [](const QString& plan, const QString& now) { return plan.isEmpty() ? now : plan; };
    return CPlanFile::Lan{QStringLiteral("static"), pick(planned.address, current.address),
                          pick(planned.mask, current.mask), pick(planned.gateway, current.gateway)};
}

// Returns true when one of the three is not IPv4, so bad text causes no subnet warning here;
// CheckTarget reports invalid values as errors of their own.
bool CPlanCheck::GatewayInSubnet(const QString& address, const QString& mask, const QString& gateway)
{
    const QHostAddress a(address.trimmed()), m(mask.trimmed()), g(gateway.trimmed());
    if (a.protocol() != QAbstractSocket::IPv4Protocol || m.protocol() != QAbstractSocket::IPv4Protocol ||
        g.protocol() != QAbstractSocket::IPv4Protocol)
        return true; // nothing to compare
    const quint32 bits = m.toIPv4Address();
    return (a.toIPv4Address() & bits) == (g.toIPv4Address() & bits);
}

const CPlanCheck::Attached* CPlanCheck::FindAttached(const QString& serial) const
{
    for (const Attached& attached : mAttached) {
        if (attached.state.serial == serial)
            return &attached;
    }
    return nullptr;
}

bool CPlanCheck::Run()
{
    mErrors.clear();
    mWarnings.clear();
    // Must come before the loop, because CheckAddressConflicts reads mKept. The loop does not stop
    // at the first error, so one run reports the problems of the whole plan.
    CollectKeptAddresses();
    for (const CPlanFile::Module& planned : mPlan) {
        CheckModule(planned);
        CheckAddressConflicts(planned);
    }
    return mErrors.isEmpty();
}

void CPlanCheck::CollectKeptAddresses()
{
    mKept.clear();
    // An attached module that is missing from the plan keeps the addresses of its LANs, just like
    // a LAN whose planned part is empty. Media values of a module without a media LAN are ignored.
    for (const Attached& attached : mAttached) {
        const CPlanFile::Module* planned = FindPlanned(mPlan, attached.state.serial);
        const auto keep = [&](const char* lan, const CPlanFile::Lan& current, const CPlanFile::Lan* plan) {
            if ((plan == nullptr || plan->IsEmpty()) && IsHeldAddress(current.address))
                mKept.append({current.address, KeptAddress{attached.state.serial, QString::fromLatin1(lan)}});
        };
        keep("control", attached.state.control, planned ? &planned->control : nullptr);
        if (attached.hasMediaLan)
            keep("media", attached.state.media, planned ? &planned->media : nullptr);
    }
}

void CPlanCheck::CheckAddressConflicts(const CPlanFile::Module& planned)
{
    const QList<std::pair<const char*, const CPlanFile::Lan*>> lans = {{"control", &planned.control},
                                                                       {"media", &planned.media}};
    for (const auto& [lan, plan] : lans) {
        if (plan->address.isEmpty())
            continue;
        // Only the same LAN of the same module is exempt: planning a module's media LAN with the
        // address its own control LAN keeps is still an error. Clashes between two planned
        // addresses are found in CPlanFile::CheckPlanWide instead.
        for (const auto& [address, kept] : mKept) {
            if (address != plan->address || (kept.serial == planned.serial && kept.lan == QLatin1String(lan)))
                continue;
            mErrors.append(QStringLiteral("%1: address %2 planned for the %3 LAN is in use by the %4 LAN of "
                                          "attached module %5, which the plan leaves as it is")
                               .arg(planned.serial, plan->address, QString::fromLatin1(lan), kept.lan, kept.serial));
        }
    }
}

void CPlanCheck::CheckModule(const CPlanFile::Module& planned)
{
    const Attached* attached = FindAttached(planned.serial);
    // A longer name may only be the one the module has (an export's row): it changes nothing.
    const bool keepsName = attached && attached->state.name == planned.name;
    // This runs before the test for an unattached module, so an overlong name is also an error
    // there, where no current name can excuse it.
    if (planned.name.size() > CPlanFile::kMaxNameLength && !keepsName)
        mErrors.append(QStringLiteral("%1: the system name has %2 characters, at most %3 are allowed")
                           .arg(planned.serial)
                           .arg(planned.name.size())
                           .arg(CPlanFile::kMaxNameLength));
    if (attached == nullptr) {
        // Not attached: only what the plan itself says can be checked.
        WarnGateway(planned, "control", planned.control);
        WarnGateway(planned, "media", planned.media);
        return;
    }
    if (!attached->hasMediaLan && !planned.media.IsEmpty())
        mErrors.append(
            QStringLiteral("%1: a media LAN is planned, but this module has only one LAN").arg(planned.serial));
    // Only a LAN the plan sets to static is checked, so odd current values on a LAN the plan
    // leaves alone do not block it.
    if (planned.control.SetsStatic())
        CheckTarget(planned, "control", Target(planned.control, attached->state.control));
    if (attached->hasMediaLan && planned.media.SetsStatic())
        CheckTarget(planned, "media", Target(planned.media, attached->state.media));
}

void CPlanCheck::CheckTarget(const CPlanFile::Module& planned, const char* lan, const CPlanFile::Lan& target)
{
    if (!target.SetsStatic())
        return;
    const QString where = QStringLiteral("%1: %2 LAN").arg(planned.serial, QString::fromLatin1(lan));
    const bool media = QLatin1String(lan) == QLatin1String("media");
    // Values not planned come from the module; they must pass the same checks before they are sent.
    if (!CAddressChecks::IsValidIpAddress(target.address))
        mErrors.append(QStringLiteral("%1: Invalid IP Address: \"%2\" (plan an address)").arg(where, target.address));
    if (!CAddressChecks::IsValidSubnetMask(target.mask))
        mErrors.append(QStringLiteral("%1: Invalid subnet mask: \"%2\" (plan a mask)").arg(where, target.mask));
    // The media LAN may go without a gateway; the control LAN may not. A media gateway that is
    // present must still be valid.
    const bool emptyMediaGateway = media && target.gateway.isEmpty();
    if (!emptyMediaGateway && !CAddressChecks::IsValidIpAddress(target.gateway))
        mErrors.append(
            QStringLiteral("%1: Invalid gateway address: \"%2\" (plan a gateway)").arg(where, target.gateway));
    WarnGateway(planned, lan, target);
}

void CPlanCheck::WarnGateway(const CPlanFile::Module& planned, const char* lan, const CPlanFile::Lan& target)
{
    // For an unattached module the values come straight from the plan and may be incomplete;
    // without all three there is no subnet to compare.
    if (target.address.isEmpty() || target.mask.isEmpty() || target.gateway.isEmpty())
        return;
    if (!GatewayInSubnet(target.address, target.mask, target.gateway))
        mWarnings.append(
            QStringLiteral("%1: %2 LAN: gateway %3 is outside the subnet of %4/%5")
                .arg(planned.serial, QString::fromLatin1(lan), target.gateway, target.address, target.mask));
}
