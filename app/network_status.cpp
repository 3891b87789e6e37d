// Reading the connected module's network values into the device model, and showing them on the
// network tabs of the shown page.
#include "main_window.h"

#include "module_requests.h"
#include "module_type.h"
#include "qlix.h"
#include "qlix_ip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The values one network tab shows, taken from the model.
struct InterfaceView {
    // The module's own mode number, not a combo box index; IsStaticMode translates it.
    int mode;
    QString address;
    QString mask;
    QString gateway;
    QString mac;
    bool linkUp;
};

InterfaceView ControlView(const CQlix& model)
{
    // The values must follow the field order of InterfaceView. Four of them are strings, so
    // swapping two would still compile.
    return {model.GetIpMode(),         model.GetIpAddress(),  model.GetSubnetMask(),
            model.GetGatewayAddress(), model.GetMacAddress(), model.GetLinkUp()};
}

// Needs the CQlixIP type, as the media getters belong to it.
InterfaceView MediaView(const CQlixIP& model)
{
    return {model.GetMediaIpMode(),         model.GetMediaIpAddress(),  model.GetMediaSubnetMask(),
            model.GetMediaGatewayAddress(), model.GetMediaMacAddress(), model.GetMediaLinkUp()};
}

// Takes one value a poll read into the model unless it is unread; true when the model changed.
template <typename Model, typename Get, typename Set>
bool TakeValue(Model& model, const CQlixIP& read, const QStringList& unread, const QString& field, Get get, Set set)
{
    // An unread field keeps the model's last value instead of taking whatever the poll's object
    // holds for it.
    if (unread.contains(field))
        return false;
    // get may point to a member of CQlix and is still applied to a CQlixIP, which works because
    // CQlixIP derives from CQlix.
    const auto value = (read.*get)();
    // An equal value counts as no change, which lets the caller skip a needless refresh.
    if ((model.*get)() == value)
        return false;
    (model.*set)(value);
    return true;
}

// Covers the control LAN together with the values of the module as a whole: name, UPnP and web
// authentication. The field names must match the entries of the unread list exactly, or an unread
// value would overwrite the model.
bool TakeControl(CQlix& model, const CQlixIP& read, const QStringList& unread)
{
    bool changed = false;
    const auto take = [&](const char* field, auto get, auto set) {
        // |= always evaluates its right side. Writing changed || TakeValue(...) instead would stop
        // taking values after the first change.
        changed |= TakeValue(model, read, unread, QString::fromLatin1(field), get, set);
    };
    take("systemName", &CQlix::GetSystemName, &CQlix::SetSystemName);
    take("control.address", &CQlix::GetIpAddress, &CQlix::SetIpAddress);
    take("control.mask", &CQlix::GetSubnetMask, &CQlix::SetSubnetMask);
    take("control.gateway", &CQlix::GetGatewayAddress, &CQlix::SetGatewayAddress);
    take("control.mac", &CQlix::GetMacAddress, &CQlix::SetMacAddress);
    take("control.mode", &CQlix::GetIpMode, &CQlix::SetIpMode);
    take("control.link", &CQlix::GetLinkUp, &CQlix::SetLinkUp);
    take("upnp", &CQlix::GetUPnPHostEnabled, &CQlix::SetUPnPHostEnabled);
    take("webAuth", &CQlix::GetWebAuthEnabled, &CQlix::SetWebAuthEnabled);
    return changed;
}

// Media counterpart of TakeControl, with the same rule for field names.
bool TakeMedia(CQlixIP& model, const CQlixIP& read, const QStringList& unread)
{
    bool changed = false;
    const auto take = [&](const char* field, auto get, auto set) {
        changed |= TakeValue(model, read, unread, QString::fromLatin1(field), get, set);
    };
    take("media.address", &CQlixIP::GetMediaIpAddress, &CQlixIP::SetMediaIpAddress);
    take("media.mask", &CQlixIP::GetMediaSubnetMask, &CQlixIP::SetMediaSubnetMask);
    take("media.gateway", &CQlixIP::GetMediaGatewayAddress, &CQlixIP::SetMediaGatewayAddress);
    take("media.mac", &CQlixIP::GetMediaMacAddress, &CQlixIP::SetMediaMacAddress);
    take("media.mode", &CQlixIP::GetMediaIpMode, &CQlixIP::SetMediaIpMode);
    take("media.link", &CQlixIP::GetMediaLinkUp, &CQlixIP::SetMediaLinkUp);
    return changed;
}

// Modes 0 and 2 are static; every other number is shown as DHCP.
bool IsStaticMode(int mode)
{
    return mode == 0 || mode == 2;
}

} // namespace

// Asks the module directly and fills the model, whereas TakeStatus receives values that were
// already read. False is returned without asking when there is no engine or no suitable device
// model.
bool MainWindow::PollModuleStatus()
{
    if (!mCmdEngine)
        return false;
    auto* twoLan = dynamic_cast<CQlixIP*>(mDevice);
    const bool media = HasMediaLan(mModuleType);
    // The mismatch is reported but does not end the poll: with twoLan null, only the control side
    // has a model to fill.
    if (media && !twoLan) {
        QMessageBox::warning(this, tr("Runtype type mismatch"),
                             tr("MainWindow::GetParameterValuesQlixIP(): Command Engine reports module ID is %1, "
                                "which is not of type CQlixIP.")
                                 .arg(mCmdEngine->GetModuleId()),
                             QMessageBox::Ok);
    }
    auto* model = dynamic_cast<CQlix*>(mDevice);
    if (!model)
        return false;
    // What changed is shown at once, before the rest is asked.
    return CModuleRequests(mCmdEngine).PollStatus(*model, media ? twoLan : nullptr, [this] { UpdateControls(); });
}

// Takes over one part of a poll, either media or control values, and refreshes the page only if
// the model really changed.
void MainWindow::TakeStatus(const StatusSnapshot& snapshot)
{
    auto* twoLan = dynamic_cast<CQlixIP*>(mDevice);
    // Testing last keeps a poll that arrives in several snapshots from showing the same warning
    // for each of them.
    if (snapshot.media && !twoLan && snapshot.last) {
        QMessageBox::warning(this, tr("Runtype type mismatch"),
                             tr("MainWindow::GetParameterValuesQlixIP(): Command Engine reports module ID is %1, "
                                "which is not of type CQlixIP.")
                                 .arg(snapshot.status.moduleId),
                             QMessageBox::Ok);
    }
    auto* model = dynamic_cast<CQlix*>(mDevice);
    if (!model)
        return;
    const CModuleRequests::StatusValues& status = snapshot.status;
    // Media values are dropped when the device has no media LAN. Both branches dereference
    // status.values, so a snapshot must carry it.
    const bool changed = status.part == CModuleRequests::StatusValues::Part::Media
                             ? twoLan && TakeMedia(*twoLan, *status.values, status.unread)
                             : TakeControl(*model, *status.values, status.unread);
    // What changed is shown at once, before the rest is asked.
    if (changed && !status.timedOut)
        UpdateControls();
}

void MainWindow::ShowNetworkStatus(DevicePage& page)
{
    ShowInterfaceStatus(page, CCmdEngine::eNetIfControl);
}

void MainWindow::ShowMediaNetworkStatus(DevicePage& page)
{
    ShowInterfaceStatus(page, CCmdEngine::eNetIfMedia);
}

// Shows one interface from the model without asking the module. The status labels follow the model
// on each call, while the entry fields do so only as long as the user has not edited them.
void MainWindow::ShowInterfaceStatus(DevicePage& page, CCmdEngine::eNetIf_t netIf)
{
    auto* model = dynamic_cast<CQlix*>(mDevice);
    // Without a connection the tab is left as it is, not cleared.
    if (!mConnected || !mCmdEngine || !mCmdEngine->IsConnected() || !model)
        return;
    const bool media = netIf == CCmdEngine::eNetIfMedia;
    auto* twoLan = dynamic_cast<CQlixIP*>(mDevice);
    if (media && !twoLan)
        return;
    NetworkTab& tab = media ? page.media : page.control;
    // A reference, so that the reset further down reaches the member itself.
    bool& modified = media ? mMediaNetworkConfigModified : mNetworkConfigModified;
    const InterfaceView view = media ? MediaView(*twoLan) : ControlView(*model);

    const bool isStatic = IsStaticMode(view.mode);
    ShowModuleValue(tab.modeStatus, isStatic ? tr("Static") : tr("DHCP"));

    // Refreshes run while the user types, and without this test they would overwrite a half-typed
    // address.
    if (!modified) {
        // The combo box counts the other way round from mode 0: index 0 is DHCP and index 1 is
        // static. Mode 0 or 2 therefore selects 1, and mode 1 selects 0.
        tab.modeComboBox->setCurrentIndex(isStatic ? 1 : 0);
        SetTextIfDifferent(tab.ipAddressLineEdit, view.address);
        SetTextIfDifferent(tab.gatewayIpLineEdit, view.gateway);
        SetTextIfDifferent(tab.subnetMaskLineEdit, view.mask);
        SetTextIfDifferent(tab.macAddressLineEdit, view.mac);
        // NetworkConfigurationModified raises this very flag. Left set, it would make the next
        // refresh take the module's own values for edits and stop updating the fields.
        modified = false; // the text updates above report themselves as user edits
    }

    // Shown even while edits are pending, so the module's current values stay visible beside the
    // typed ones.
    ShowModuleValue(tab.ipAddressStatus, view.address);
    ShowModuleValue(tab.subnetMaskStatus, view.mask);
    ShowModuleValue(tab.gatewayIpStatus, view.gateway);

    // UPnP and web authentication exist once per module and are shown along with the control LAN,
    // so a media refresh leaves them alone.
    if (!media) {
        const bool upnp = model->GetUPnPHostEnabled();
        // The second argument of tr() sets these words apart for translators from the same words
        // used for authentication below.
        ShowModuleValue(tab.uPnPEnableStatus, upnp ? tr("Enabled", "UPnP host") : tr("Disabled", "UPnP host"));
        // Index 0 means enabled, as QlixUPnPEnableComboBoxChanged reads it.
        SetIndexIfDifferent(tab.uPnPEnableComboBox, upnp ? 0 : 1);
        const bool auth = model->GetWebAuthEnabled();
        SetTextIfDifferent(page.infoAuthenticationLineEdit, auth ? tr("Enabled") : tr("Disabled"));
        // The button is offered only while there is authentication to disable.
        page.infoDisableAuthenticationPushButton->setEnabled(auth);
    }

    tab.lanStatusLabel->setText(view.linkUp ? tr("Connected") : tr("Disconnected"));
    // The visible text is the same for both interfaces, so the accessible name tells a screen
    // reader which LAN is meant.
    if (media)
        tab.lanStatusLabel->setAccessibleName(view.linkUp ? tr("Media LAN connected") : tr("Media LAN disconnected"));
    else
        tab.lanStatusLabel->setAccessibleName(view.linkUp ? tr("LAN connected") : tr("LAN disconnected"));
}
