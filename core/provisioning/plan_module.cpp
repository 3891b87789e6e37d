/*
 * Reads one module's settings over its own link, compares them with a plan entry and writes the
 * groups that differ. ConnectAndRead fills mState, and Differences, AsPlan and Apply all work from
 * that stored copy rather than asking the module again. Differences works per column, while
 * writing and read-back work per group, so a LAN's mode, address, mask and gateway go out in one
 * call. Apply writes group by group, carries on after a failed one, then ReadBack replaces mState
 * and sorts the written groups into mChanged or mFailures. A read that fails leaves its reason in
 * mError, which Apply and ReadBack pass on as failures.
 */
#include "plan_module.h"

#include "dhcp_wait.h"
#include "module_type.h"
#include "pkt_result_text.h"
#include "plan_check.h"
#include "serial_if.h"

#include <chrono>
#include <thread>

namespace {

// A module applies a new network configuration on its own time: the read-back looks again a few
// times before it calls a value wrong.
constexpr int kReadBackAttempts = 5;
// Waited between attempts, not after the last: five attempts make at most four pauses, 1.6 seconds
// besides the time the reads take.
constexpr std::chrono::milliseconds kReadBackInterval{400};

// These texts must stay the plan's own "on" and "off", since Differences and ReadBack compare them
// as plain strings.
QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Maps a column to the group that is written as one: "control_mask" gives "control", while "name",
// "upnp" and "web_auth" are groups of their own.
QString GroupOf(const QString& setting)
{
    if (setting.startsWith(QLatin1String("control_")))
        return QStringLiteral("control");
    if (setting.startsWith(QLatin1String("media_")))
        return QStringLiteral("media");
    return setting;
}

// Tells whether a LAN read back has reached its target. For DHCP the mode alone decides, as the
// plan cannot know the address a server hands out; for static all four values must agree, an empty
// gateway included.
bool LanMatches(const CPlanFile::Lan& target, const CPlanFile::Lan& now)
{
    if (target.SetsDhcp())
        return now.mode == QLatin1String("dhcp");
    return now.mode == QLatin1String("static") && now.address == target.address && now.mask == target.mask &&
           now.gateway == target.gateway;
}

QString LanText(const CPlanFile::Lan& lan)
{
    if (lan.mode == QLatin1String("dhcp"))
        return QStringLiteral("dhcp %1").arg(lan.address);
    return QStringLiteral("static %1 mask %2 gateway %3").arg(lan.address, lan.mask, lan.gateway);
}

} // namespace

CPlanModule::CPlanModule(const CModuleLink::Found& found, std::unique_ptr<CSerialIF> serial, CErrorReportIF* report)
    : mFound(found), mLink(std::move(serial), report)
{
}

// Always returns false, so a failing read can store its reason and leave its function in one
// statement.
bool CPlanModule::ReadFailed(const QString& what, int result)
{
    mError = QStringLiteral("could not read the %1: %2").arg(what, CPktResultText::Describe(result));
    return false;
}

// Reads one LAN in four requests and stops at the first non-zero result, which leaves the later
// fields of lan as they were.
bool CPlanModule::ReadLan(CCmdEngine::eNetIf_t netIf, CPlanFile::Lan& lan)
{
    const QString name = netIf == CCmdEngine::eNetIfMedia ? QStringLiteral("media") : QStringLiteral("control");
    unsigned mode = 0;
    if (int result = Engine()->GetIpMode(netIf, mode))
        return ReadFailed(name + " LAN's address mode", result);
    // Modes 0 and 2 both count as static and any other value as dhcp, so a plan sees just two
    // modes.
    lan.mode = (mode == 0 || mode == 2) ? QStringLiteral("static") : QStringLiteral("dhcp");
    if (int result = Engine()->GetIpAddress(netIf, lan.address))
        return ReadFailed(name + " LAN's address", result);
    if (int result = Engine()->GetSubnetMask(netIf, lan.mask))
        return ReadFailed(name + " LAN's mask", result);
    if (int result = Engine()->GetGateway(netIf, lan.gateway))
        return ReadFailed(name + " LAN's gateway", result);
    return true;
}

bool CPlanModule::ReadState(CPlanFile::Module& state)
{
    // Starts from an empty entry so that nothing of an earlier read survives. After a failure the
    // entry is only partly filled and must not be used as a state.
    state = CPlanFile::Module{};
    if (int result = Engine()->GetSerialNumber(state.serial))
        return ReadFailed(QStringLiteral("serial number"), result);
    if (int result = Engine()->GetSystemName(state.name))
        return ReadFailed(QStringLiteral("system name"), result);
    if (!ReadLan(CCmdEngine::eNetIfControl, state.control))
        return false;
    // On a module without a media LAN, state.media stays empty and no request is sent for it.
    if (mHasMediaLan && !ReadLan(CCmdEngine::eNetIfMedia, state.media))
        return false;
    bool flag = false;
    if (int result = Engine()->GetUPnPHostEnabled(CCmdEngine::eNetIfControl, flag))
        return ReadFailed(QStringLiteral("UPnP host state"), result);
    state.upnp = OnOff(flag);
    if (int result = Engine()->GetWebAuthEnabled(flag))
        return ReadFailed(QStringLiteral("web authentication state"), result);
    state.webAuth = OnOff(flag);
    return true;
}

bool CPlanModule::ConnectAndRead()
{
    // Cleared first, so a failed or cancelled repeat cannot leave an earlier read standing as
    // valid.
    mRead = false;
    if (Cancelled()) {
        mError = QStringLiteral("not read: cancelled");
        return false;
    }
    if (!mLink.ConnectPath(mFound.path)) {
        mError = QStringLiteral("could not connect to the module");
        return false;
    }
    mType = ModuleTypeName(Engine()->GetModuleId());
    // Has to be known before ReadState, which decides by it whether to read the media LAN. The
    // leading :: picks the free function over the member of the same name.
    mHasMediaLan = ::HasMediaLan(Engine()->GetModuleId());
    mRead = ReadState(mState);
    return mRead;
}

CPlanFile::Module CPlanModule::AsPlan() const
{
    CPlanFile::Module plan = mState;
    // An address held under DHCP is not a setting, so only the mode is kept. Static LANs keep all
    // their values.
    for (CPlanFile::Lan* lan : {&plan.control, &plan.media}) {
        if (lan->SetsDhcp())
            *lan = CPlanFile::Lan{lan->mode, {}, {}, {}};
    }
    if (!mHasMediaLan)
        plan.media = CPlanFile::Lan{};
    return plan;
}

// Lists what the plan would change, in the order name, control, media, upnp, web_auth, which is
// also the order of writing. An empty planned text never counts as a difference.
QList<CPlanModule::Difference> CPlanModule::Differences(const CPlanFile::Module& plan) const
{
    QList<Difference> differences;
    const auto compare = [&](const QString& setting, const QString& current, const QString& planned) {
        if (!planned.isEmpty() && planned != current)
            differences.append({setting, current, planned});
    };
    const auto compareLan = [&](const QString& prefix, const CPlanFile::Lan& planned, const CPlanFile::Lan& current) {
        if (planned.IsEmpty())
            return;
        // The planned LAN is first resolved against the current one, and the comparison uses that
        // result, the same one Write sends.
        const CPlanFile::Lan target = CPlanCheck::Target(planned, current);
        compare(prefix + "mode", current.mode, target.mode);
        // With DHCP as the target only the mode can differ; the module's current address, mask and
        // gateway are not held against the plan.
        if (target.SetsDhcp())
            return;
        compare(prefix + "address", current.address, target.address);
        compare(prefix + "mask", current.mask, target.mask);
        // Compared without the helper, which skips empty planned values: an empty gateway in the
        // target is a value here, and differs from one that is set.
        if (target.gateway != current.gateway)
            differences.append({prefix + "gateway", current.gateway, target.gateway});
    };
    compare(QStringLiteral("name"), mState.name, plan.name);
    compareLan(QStringLiteral("control_"), plan.control, mState.control);
    if (mHasMediaLan)
        compareLan(QStringLiteral("media_"), plan.media, mState.media);
    compare(QStringLiteral("upnp"), mState.upnp, plan.upnp);
    compare(QStringLiteral("web_auth"), mState.webAuth, plan.webAuth);
    return differences;
}

// Reduces the differences to groups without repeats, keeping their order. If control_address and
// control_mask both differ, "control" appears once and the LAN is written once.
QStringList CPlanModule::DifferingGroups(const CPlanFile::Module& plan) const
{
    QStringList groups;
    for (const Difference& difference : Differences(plan)) {
        const QString group = GroupOf(difference.setting);
        if (!groups.contains(group))
            groups.append(group);
    }
    return groups;
}

bool CPlanModule::Fail(const QString& group, const QString& reason)
{
    mFailures.append({group, reason});
    return false;
}

bool CPlanModule::WriteName(const QString& name)
{
    QString reply;
    if (int result = Engine()->SetSystemName(name, reply))
        return Fail(
            QStringLiteral("name"),
            QStringLiteral("Set Module Name failed with error %1 (%2)").arg(result).arg(CPktResultText::Text(result)));
    return true;
}

// Handles only "off"; a planned "on" becomes a failure before anything is sent.
bool CPlanModule::WriteWebAuth(const QString& planned)
{
    const QString group = QStringLiteral("web_auth");
    if (planned != QLatin1String("off"))
        return Fail(group, QStringLiteral("web authentication can only be turned off"));
    if (int result = Engine()->SetWebAuthEnabled(false))
        return Fail(group,
                    QStringLiteral("Could not disable authentication: %1").arg(CPktResultText::Describe(result)));
    // The password is reset only once authentication is off. If the reset fails, the group counts
    // as failed although the first step took effect, and the message says so.
    if (int result = Engine()->ResetWebPassword())
        return Fail(group, QStringLiteral("Authentication disabled, but the password reset failed: %1")
                               .arg(CPktResultText::Describe(result)));
    return true;
}

// Expects a resolved target, not the raw plan entry, because a static configuration is sent whole.
// For DHCP an offer must have arrived before it is applied; without one, ApplyOffer is never
// called.
bool CPlanModule::WriteLan(const QString& group, CCmdEngine::eNetIf_t netIf, const CPlanFile::Lan& target)
{
    if (target.SetsDhcp()) {
        CDhcpWait wait(Engine(), netIf);
        if (!wait.WaitForOffer())
            return Fail(group, QStringLiteral("Could not obtain IP address from DHCP"));
        if (int result = wait.ApplyOffer())
            return Fail(group,
                        QStringLiteral("Set Network Configuration failed: %1").arg(CPktResultText::Describe(result)));
        return true;
    }
    if (int result = Engine()->SetNetworkConfig(netIf, target.address, target.mask, target.gateway))
        return Fail(group,
                    QStringLiteral("Set Network Configuration failed: %1").arg(CPktResultText::Describe(result)));
    return true;
}

// Picks the flow for one group; true means the request was accepted, not that the value has been
// confirmed. A name that matches none of the tests is taken as "media", so a new group needs its
// own branch here and in ReadBack.
bool CPlanModule::Write(const QString& group, const CPlanFile::Module& plan)
{
    if (group == QLatin1String("name"))
        return WriteName(plan.name);
    if (group == QLatin1String("web_auth"))
        return WriteWebAuth(plan.webAuth);
    if (group == QLatin1String("upnp")) {
        if (int result = Engine()->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, plan.upnp == QLatin1String("on")))
            return Fail(group,
                        QStringLiteral("Could not switch the UPnP host: %1").arg(CPktResultText::Describe(result)));
        return true;
    }
    if (group == QLatin1String("control"))
        return WriteLan(group, CCmdEngine::eNetIfControl, CPlanCheck::Target(plan.control, mState.control));
    return WriteLan(group, CCmdEngine::eNetIfMedia, CPlanCheck::Target(plan.media, mState.media));
}

// Every group that differs ends up in either mChanged or mFailures, and CPlanRun derives a row's
// status from that.
void CPlanModule::Apply(const CPlanFile::Module& plan)
{
    mChanged.clear();
    mFailures.clear();
    mApplied.clear();
    if (!mRead) {
        Fail(QStringLiteral("module"), mError);
        return;
    }
    // Taken before the first write, because ReadBack replaces mState and the differences could not
    // be worked out afterwards.
    mApplied = Differences(plan);
    QStringList written;
    // The cancel flag is looked at before each group. Groups written before it was set are still
    // read back below, and each remaining one is listed as not written.
    for (const QString& group : DifferingGroups(plan)) {
        if (Cancelled())
            Fail(group, QStringLiteral("not written: cancelled"));
        else if (Write(group, plan))
            written.append(group);
    }
    if (!written.isEmpty())
        ReadBack(plan, written);
}

void CPlanModule::ReadBack(const CPlanFile::Module& plan, const QStringList& written)
{
    // The LAN targets must be resolved against the state from before the write, as Write did.
    // matches is used again after mState has been overwritten, so it needs this copy.
    const CPlanFile::Module before = mState;
    const auto matches = [&](const QString& group, const CPlanFile::Module& now) {
        if (group == QLatin1String("name"))
            return now.name == plan.name;
        if (group == QLatin1String("upnp"))
            return now.upnp == plan.upnp;
        // Compared with "off" rather than the plan, since that is the only value WriteWebAuth can
        // have written.
        if (group == QLatin1String("web_auth"))
            return now.webAuth == QLatin1String("off");
        if (group == QLatin1String("control"))
            return LanMatches(CPlanCheck::Target(plan.control, before.control), now.control);
        return LanMatches(CPlanCheck::Target(plan.media, before.media), now.media);
    };
    CPlanFile::Module now;
    for (int attempt = 1;; ++attempt) {
        // A failed read ends the read-back at once, without another attempt, and mState keeps the
        // values from before the write.
        if (!ReadState(now)) {
            for (const QString& group : written)
                Fail(group, QStringLiteral("written, but the read-back failed: %1").arg(mError));
            return;
        }
        const bool all = std::all_of(written.begin(), written.end(), [&](const QString& g) { return matches(g, now); });
        // One lagging group makes the whole state be read again. After the last attempt the loop
        // ends anyway, and each group is judged on its own by that final read.
        if (all || attempt == kReadBackAttempts)
            break;
        std::this_thread::sleep_for(kReadBackInterval);
    }
    mState = now;
    for (const QString& group : written) {
        if (matches(group, now)) {
            mChanged.append(group);
            continue;
        }
        // The failure names the value the module holds now, so that it can be set against the
        // planned one.
        QString value = group == QLatin1String("name")       ? QStringLiteral("\"%1\"").arg(now.name)
                        : group == QLatin1String("upnp")     ? now.upnp
                        : group == QLatin1String("web_auth") ? now.webAuth
                        : group == QLatin1String("control")  ? LanText(now.control)
                                                             : LanText(now.media);
        Fail(group, QStringLiteral("written, but reads back as %1").arg(value));
    }
}
