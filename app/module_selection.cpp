// Which module the window works on over scans: the ports other programs hold, the edits kept over
// a rescan, and the naming of the connected module in messages and confirmations.
#include "main_window.h"

#include "link_port.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

QString MainWindow::ModuleLabel() const
{
    const QString name = mConnectedName.isEmpty() ? ModuleDisplayName(ModuleTypeName(mModuleType)) : mConnectedName;
    return tr("\"%1\" (serial number %2)").arg(name, mLastConnectedSerialNumber);
}

QString MainWindow::NamingModule(const QString& text) const
{
    // Only a module connected (or being updated) is named: the remembered serial number alone
    // may be a default.
    if (!mCmdEngine || (!mCmdEngine->IsConnected() && !IsUpdating()) || mLastConnectedSerialNumber.isEmpty())
        return text;
    return text + "\n\n" + tr("Module: %1").arg(ModuleLabel());
}

void MainWindow::SetBusyPortCheckInterval(std::chrono::milliseconds interval)
{
    mBusyPortTimer->setInterval(int(interval.count()));
}

void MainWindow::PostBusyPortList(QIntList busyIndexList, QStringList busyPathList)
{
    mBusyPorts = busyIndexList;
    mBusyPaths = busyPathList;
    if (mBusyPorts.isEmpty())
        mBusyPortTimer->stop();
    else
        mBusyPortTimer->start();
}

// A module another program holds cannot be greeted: its port is listed, and cannot be chosen.
void MainWindow::AddBusyEntries()
{
    QComboBox* combo = GlobalDeviceComboBox();
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    for (qsizetype i = 0; i < mBusyPorts.size(); ++i) {
        const QString path = mBusyPaths.value(i);
        const QString port = path.isEmpty() ? tr("port %1").arg(mBusyPorts[i]) : QFileInfo(path).fileName();
        combo->addItem(tr("%1 - in use by another program").arg(port));
        if (model) {
            if (QStandardItem* item = model->item(combo->count() - 1))
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
}

// A port another program gave up is scanned as a device change: the module connected stays.
void MainWindow::CheckBusyPorts()
{
    if (mBusyPorts.isEmpty() || !mCmdEngine || mDiscoverRun.IsRunning() || UpdateBusy() || mPlanRunning)
        return;
    const CLinkPort link(mCmdEngine);
    for (int index : mBusyPorts) {
        if (!link.IsPortInUse(index)) {
            mBusyPortTimer->stop();
            DiscoverModule(false);
            return;
        }
    }
}

void MainWindow::KeepEdits()
{
    const DevicePage& page = PageOf(mModuleType);
    PageEdits edits;
    edits.serial = mLastConnectedSerialNumber;
    edits.type = mModuleType;
    auto keep = [](const NetworkTab& tab, bool modified) {
        TabEdits kept;
        kept.modified = modified;
        if (tab.exists() && modified)
            kept = {true, tab.modeComboBox->currentIndex(), tab.ipAddressLineEdit->text(),
                    tab.subnetMaskLineEdit->text(), tab.gatewayIpLineEdit->text()};
        return kept;
    };
    edits.control = keep(page.control, mNetworkConfigModified);
    edits.media = keep(page.media, mMediaNetworkConfigModified);
    edits.nameEdited = page.infoNameLineEdit->isModified();
    edits.name = page.infoNameLineEdit->text();
    if (edits.control.modified || edits.media.modified || edits.nameEdited)
        mKeptEdits = edits;
}

void MainWindow::RestoreEdits()
{
    if (!mKeptEdits || mKeptEdits->type != mModuleType)
        return;
    const DevicePage& page = PageOf(mModuleType);
    auto restore = [this](const NetworkTab& tab, const TabEdits& kept, bool& flag) {
        if (!tab.exists() || !kept.modified)
            return;
        tab.modeComboBox->setCurrentIndex(kept.mode);
        tab.ipAddressLineEdit->setText(kept.address);
        tab.subnetMaskLineEdit->setText(kept.mask);
        tab.gatewayIpLineEdit->setText(kept.gateway);
        NetworkConfigurationModified(tab, flag);
    };
    restore(page.control, mKeptEdits->control, mNetworkConfigModified);
    restore(page.media, mKeptEdits->media, mMediaNetworkConfigModified);
    if (mKeptEdits->nameEdited) {
        page.infoNameLineEdit->setText(mKeptEdits->name);
        page.infoNameLineEdit->setModified(true);
    }
}

// What needs a module is offered only while one is connected.
void MainWindow::UpdateModuleActions()
{
    const bool connected = mConnected;
    for (QAction* action : {mRevertAction, mSaveAction, mOpenAction}) {
        if (action)
            action->setEnabled(connected);
    }
}
