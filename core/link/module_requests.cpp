/*
 * Turns what the window wants from the connected module into fixed sequences of engine requests,
 * each answered with a plain value. Nothing but the engine pointer is kept between calls, so the
 * caller passes in what it already knows, such as the name shown on the page. Status polls leave
 * the reading to CDeviceModelReader. Reading a status part and taking a DHCP offer hold the
 * engine's transaction lock over all their requests; the other sequences do not take it here.
 */
#include "module_requests.h"

#include "address_checks.h"
#include "device_model_reader.h"
#include "dhcp_wait.h"
#include "link_port.h"
#include "qlix_ip.h"

// When the port does not open, result keeps its initial eConnectOk, so opened has to be checked
// first. The test for letting a module go is a range, so it depends on the order of the engine's
// connect results.
CModuleRequests::Connection CModuleRequests::ConnectPort(int index) const
{
    CLinkPort link(mEngine);
    Connection connection;
    connection.opened = link.Open(index);
    if (!connection.opened)
        return connection;
    connection.result = mEngine->Connect();
    // A module that answered but is not one to work with is let go; an unknown result leaves the
    // port as the engine left it.
    if (connection.result >= CCmdEngine::eConnectWrongModule && connection.result <= CCmdEngine::eConnectUnknownDevice)
        link.Close();
    return connection;
}

CModuleRequests::Identity CModuleRequests::ReadIdentity() const
{
    Identity identity;
    identity.serialNumber = ReadText(&CCmdEngine::GetSerialNumber);
    mEngine->GetSystemName(identity.systemName);
    return identity;
}

bool CModuleRequests::ReadSafebootMode() const
{
    unsigned mode = 0;
    return mEngine->GetSafebootMode(mode) == 0 && mode != 0;
}

// An empty text that was read successfully comes back as a value; only a nonzero engine result
// gives nullopt.
std::optional<QString> CModuleRequests::ReadText(int (CCmdEngine::*read)(QString&)) const
{
    QString value;
    if ((mEngine->*read)(value) != 0)
        return std::nullopt;
    return value;
}

CModuleRequests::PageValues CModuleRequests::ReadPage(const NameField& field, bool manufacturing) const
{
    PageValues values;
    values.firmwareVersion = ReadText(&CCmdEngine::GetFirmwareVersion);
    values.systemName = ReadText(&CCmdEngine::GetSystemName);
    // A name the user is typing stays until it is set.
    values.showName = values.systemName && *values.systemName != field.shown && !field.edited;
    // With "Rack 1" in the field and "Rack 2" on the module, the name is shown if the field is
    // unedited and held back if the user is typing. The serial number is asked for again below, as
    // its own value.
    if (values.showName)
        values.serialForName = ReadText(&CCmdEngine::GetSerialNumber);
    bool authEnabled = false;
    if (mEngine->GetWebAuthEnabled(authEnabled) == 0)
        values.webAuthEnabled = authEnabled;
    if (manufacturing) {
        mEngine->GetSafebootVersion(values.safebootVersion);
        mEngine->GetBootloaderVersion(values.bootloaderVersion);
    }
    values.serialNumber = ReadText(&CCmdEngine::GetSerialNumber);
    return values;
}

bool CModuleRequests::PollStatus(CQlix& model, CQlixIP* twoLan, const std::function<void()>& changed) const
{
    // One flag for both readers: a module silent on the media LAN is not asked for the rest.
    bool timedOut = false;
    // The flag is tested after the reading, so changed runs for a part only when a value changed
    // and no read has timed out so far.
    if (twoLan && CDeviceModelReader(mEngine, CDeviceModelReader::OnTimeout::Stop, timedOut).ReadMedia(*twoLan) &&
        !timedOut)
        changed();
    if (CDeviceModelReader(mEngine, CDeviceModelReader::OnTimeout::Stop, timedOut).ReadControl(model) && !timedOut)
        changed();
    return timedOut;
}

CModuleRequests::StatusValues CModuleRequests::ReadStatus(StatusValues::Part part) const
{
    auto lock = mEngine->LockTransactions();
    StatusValues status;
    status.part = part;
    status.moduleId = mEngine->GetModuleId();
    // A new model for each call, shared with no other thread while it is filled. It serves both
    // parts because a CQlixIP is also a CQlix, and it leaves here as const.
    auto values = std::make_shared<CQlixIP>(mEngine);
    CDeviceModelReader reader(mEngine, CDeviceModelReader::OnTimeout::Stop);
    if (part == StatusValues::Part::Media)
        reader.ReadMedia(*values);
    else
        reader.ReadControl(*values);
    status.unread = reader.Unread();
    status.timedOut = reader.TimedOut();
    status.values = std::move(values);
    return status;
}

CModuleRequests::NameChange CModuleRequests::SetSystemName(const QString& typed, int maxLength) const
{
    using Outcome = NameChange::Outcome;
    NameChange change;
    QString name;
    // Blanks are trimmed only for this test; a name such as " A " is sent with its spaces. With
    // maxLength 10, a typed name of 12 characters gives KeptLong if the module reports the same
    // name, and TooLong if it differs or cannot be read.
    if (typed.trimmed().isEmpty()) {
        if (mEngine->GetSystemName(name) == 0)
            change.outcome = Outcome::Restored;
    } else if (typed.size() > maxLength) {
        // Only a module's own longer name reaches the field unedited: it is left as it is.
        const bool own = mEngine->GetSystemName(name) == 0 && name == typed;
        change.outcome = own ? Outcome::KeptLong : Outcome::TooLong;
    } else if (!mEngine->IsConnected()) {
        change.outcome = Outcome::NotConnected;
    } else {
        QString reply;
        change.setResult = mEngine->SetSystemName(typed, reply);
        // Read back even after a refused write, but Set needs both to succeed. The name shown is
        // the one read back, not the typed text or the reply.
        const int readBack = mEngine->GetSystemName(name);
        change.outcome = change.setResult == 0 && readBack == 0 ? Outcome::Set : Outcome::Failed;
    }
    if (!change.ShowsName())
        return change;
    change.name = name;
    change.serialNumber = ReadText(&CCmdEngine::GetSerialNumber);
    return change;
}

std::optional<bool> CModuleRequests::ReadWebAuthEnabled() const
{
    bool enabled = false;
    if (mEngine->GetWebAuthEnabled(enabled) != 0)
        return std::nullopt;
    return enabled;
}

CModuleRequests::AuthReset CModuleRequests::DisableAuthentication() const
{
    AuthReset reset;
    // After a refusal passwordResult stays 0 although no password was reset, so disableResult has
    // to be looked at first.
    reset.disableResult = mEngine->SetWebAuthEnabled(false);
    // The password stays as it is while authentication is still on.
    if (reset.disableResult == 0)
        reset.passwordResult = mEngine->ResetWebPassword();
    return reset;
}

int CModuleRequests::RevertToFactory() const
{
    return mEngine->RevertToFactory();
}

int CModuleRequests::SetUPnPHostEnabled(bool enabled) const
{
    return mEngine->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, enabled);
}

int CModuleRequests::ApplyStatic(CCmdEngine::eNetIf_t netIf, const QString& address, const QString& mask,
                                 const QString& gateway) const
{
    return mEngine->SetNetworkConfig(netIf, address, mask, gateway);
}

CModuleRequests::SettingsApply CModuleRequests::ApplySettings(QList<LanChange> lans, std::optional<bool> upnp,
                                                              const ConfirmLan& confirm,
                                                              const LanApplied& applied) const
{
    SettingsApply result;
    // The list is a copy because confirm may change each entry before it is sent. Nothing is
    // rolled back: if a static LAN is taken, a DHCP LAN is noted and a third is refused, the first
    // stays written, dhcp holds the second and the UPnP switch is not sent.
    for (LanChange& lan : lans) {
        if (!confirm(lan))
            continue;
        if (!lan.isStatic) {
            result.dhcp.append(lan.netIf);
            continue;
        }
        if (ApplyStatic(lan.netIf, lan.address, lan.mask, lan.gateway) != 0) {
            result.refused = SettingsApply::Refused::Network;
            return result;
        }
        applied(lan);
    }
    // Tests first whether the file has the switch at all; a stored false is still sent.
    if (upnp && SetUPnPHostEnabled(*upnp) != 0)
        result.refused = SettingsApply::Refused::Upnp;
    return result;
}

CModuleRequests::DhcpOffer CModuleRequests::ApplyDhcpOffer(CCmdEngine::eNetIf_t netIf) const
{
    // Read and raise the apply counter as one step, so no other transaction comes between.
    auto lock = mEngine->LockTransactions();
    DhcpOffer offer;
    offer.applied = CDhcpWait(mEngine, netIf).ApplyOffer() == 0;
    if (!offer.applied)
        return offer;
    // The offer counts as applied even when this read fails or gives no text; only the address is
    // then absent.
    QString address;
    if (mEngine->GetIpAddress(netIf, address) == 0 && !address.isEmpty())
        offer.address = address;
    return offer;
}

QString CModuleRequests::WebPageHost(CCmdEngine::eNetIf_t netIf) const
{
    QString address;
    // The result is not checked here; HostOf decides from the text alone whether there is a host.
    mEngine->GetIpAddress(netIf, address);
    return HostOf(address);
}

QString CModuleRequests::HostOf(const QString& address)
{
    // The address text comes from the module: only a plain IPv4 or IPv6 address becomes a host.
    if (CAddressChecks::IsIpv4Address(address))
        return address;
    // Surrounding blanks make the address invalid instead of being cut off. The brackets keep the
    // colons of an address such as fe80::1 apart from a port number in a URL.
    if (address == address.trimmed() && CAddressChecks::IsHostAddress(address))
        return "[" + address + "]";
    return QString();
}
