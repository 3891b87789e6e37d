#include "main_window.h"

#include "app_if.h"
#include "confirm_box.h"
#include "link_port.h"
#include "linux_if.h"
#include "linux_serial_if.h"
#include "log_categories.h"
#include "plan_dialog.h"
#include "qlix.h"
#include "qlix_ip.h"
#include "queued_call_handoff.h"
#include "update_history_dialog.h"
#include "ylo_combo_box.h"

#include "ui_main_window_ui.h"
#include "ui_unknown_ui.h"
#include "ui_vark_ui.h"
#include "ui_zarn_hdmi_ui.h"
#include "ui_zarn_sdi_ui.h"
#include "ui_zor_link_ui.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The window takes the splash's place once, when the first scan has listed the modules.
void ReplaceSplash(QSplashScreen*& splash, QWidget* window)
{
    if (!splash)
        return;
    delete splash;
    splash = nullptr;
    window->show();
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindowUi>()), mZorLinkUi(std::make_unique<Ui::ZorLinkUi>()),
      mVarkUi(std::make_unique<Ui::VarkUi>()), mZarnHdmiUi(std::make_unique<Ui::ZarnHdmiUi>()),
      mZarnSdiUi(std::make_unique<Ui::ZarnSdiUi>()), mUnknownUi(std::make_unique<Ui::UnknownUi>())
{
    // The first discovery's settle pause is the longest wait of the start: the link and its scan
    // start first, and the window is built while the ports settle (the scan's results arrive through
    // the event loop, after the constructor).
    StartLink();
    CreateMenus();
    LoadSettings();
    BuildMainForm();
    CreateSplash();
    setWindowIcon(QIcon(":/media/images/icon.png"));
    mUpdateTimer = new QTimer(this);
    connect(mUpdateTimer, &QTimer::timeout, this, &MainWindow::UpdateTimer);
    mBusyPortTimer = new QTimer(this);
    mBusyPortTimer->setInterval(2000);
    connect(mBusyPortTimer, &QTimer::timeout, this, &MainWindow::CheckBusyPorts);

    connect(mPasteAction, &QAction::triggered, this, &MainWindow::paste);

    if (mModuleType != eModuleUnknown) {
        ShowPageForType(eModuleUnknown);
        mModuleType = eModuleUnknown;
    }
    UpdateControls();

    ApplyStyleSheets();
}

void MainWindow::StartLink()
{
    mAppIF = new LinuxIF(this);
    connect(mAppIF, &CAppIF::NewConnectionSignal, this, &MainWindow::NewConnection);
    connect(mAppIF, &CAppIF::ChangeModuleTypeSignal, this, &MainWindow::ChangeModuleType);
    connect(mAppIF, &CAppIF::DeviceAddedSignal, this, &MainWindow::DeviceAdded);
    connect(mAppIF, &CAppIF::DeviceRemovedSignal, this, &MainWindow::DeviceRemoved);
    mVersionString = mAppIF->GetVersionString();

    mCmdEngine = new CCmdEngine(mAppIF->CreateSerialIF(), this, mAppIF, 0);
    mDiscoverRun.mEngine = mCmdEngine;
    mDhcpRun.SetEngine(mCmdEngine);
    mUpdateFirmwareThread.SetMainWindow(this);
    mReconnectThread.SetMainWindow(this);
    mUpdateCleanupThread.SetMainWindow(this);
    RegisterQIntList();
    ConnectThreads();
    TrackWorkerEnds();

    DiscoverModule();

    // Paused while a discovery or a DHCP wait uses the engine, and while a settings file's
    // confirmations are open (a poll there would read and show the page between its writes); a poll
    // the window asks for after a change waits for a discovery only. Runs on the owner's thread:
    // the checks are thread-safe.
    mStatusPoller = new StatusPoller(
        &mLinkOwner, mCmdEngine,
        [this](StatusPoller::Trigger trigger) {
            return mCmdEngine->IsConnected() && !mDiscoverRun.IsRunning() &&
                   (trigger == StatusPoller::Trigger::Asked ||
                    (!mDhcpRun.IsRunning() && !mApplyingSettingsFile.load()));
        },
        this);
    connect(mStatusPoller, &StatusPoller::Polled, this, [this] {
        if (const std::optional<StatusSnapshot> snapshot = mStatusPoller->TakeSnapshot())
            StatusPolled(*snapshot);
    });
    // Direct: on the owner's thread, at the end of the scan's call, before a due tick can run.
    connect(
        &mDiscoverRun, &DiscoverRun::Finished, mStatusPoller, [this] { mStatusPoller->RestartInterval(); },
        Qt::DirectConnection);
    // Once every connection its thread uses is made (the discovery above waits for it in its queue).
    mLinkOwner.Run();
    mStatusPoller->Start();
}

MainWindow::~MainWindow()
{
    // A plan run ends first: its end would call back into the window.
    qDeleteAll(findChildren<PlanDialog*>(QString(), Qt::FindDirectChildrenOnly));
    // The poller uses the engine: it ends first, with the owner's thread, after the call it runs.
    mStatusPoller->Shutdown();
    delete mUpdateTimer;
    mUpdateTimer = nullptr;
    delete mBusyPortTimer;
    mBusyPortTimer = nullptr;
    StopWorkers();
    delete mCmdEngine;
    mCmdEngine = nullptr;
    delete mDevice;
    mDevice = nullptr;
    delete mAppIF;
    mAppIF = nullptr;
    delete mSplash;
}

void MainWindow::ReportError(const QString& /*message*/) {}

QComboBox* MainWindow::GlobalDeviceComboBox() const
{
    return ui->mGlobalDeviceComboBox;
}

QLabel* MainWindow::GlobalStatusLabel() const
{
    return ui->mGlobalStatusLabel;
}

void MainWindow::StopWorkers()
{
    // The workers and the owner's thread use the engine, so it may only go once they have ended.
    // Their signals no longer reach the window, and one already waiting in a blocking call to it is
    // released (its call event is dropped), so none of them waits for an event loop that has ended.
    const std::array<QThread*, 3> workers = {&mUpdateFirmwareThread, &mReconnectThread, &mUpdateCleanupThread};
    for (QThread* worker : workers)
        disconnect(worker, nullptr, this, nullptr);
    disconnect(&mDiscoverRun, nullptr, this, nullptr);
    disconnect(&mDhcpRun, nullptr, this, nullptr);
    disconnect(&mDiscoverRun, nullptr, &mReconnectThread, nullptr);
    mDhcpRun.RequestStop();
    const auto release = [this] {
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        QCoreApplication::removePostedEvents(&mReconnectThread, QEvent::MetaCall);
    };
    mLinkOwner.Shutdown(release);
    for (QThread* worker : workers) {
        while (!worker->wait(20))
            release();
    }
    // Pairs with the release in each worker's finished(): everything the workers did happens
    // before what the window deletes next (QThread::wait alone is invisible to thread checkers).
    (void)mWorkerEnds.load(std::memory_order_acquire);
}

void MainWindow::TrackWorkerEnds()
{
    const std::array<QThread*, 3> workers = {&mUpdateFirmwareThread, &mReconnectThread, &mUpdateCleanupThread};
    for (QThread* worker : workers) {
        // Direct: runs on the worker thread itself, after its run() has returned.
        connect(
            worker, &QThread::finished, worker, [this] { mWorkerEnds.fetch_add(1, std::memory_order_release); },
            Qt::DirectConnection);
    }
}

void MainWindow::CreateSplash()
{
    mSplash = new QSplashScreen(QPixmap(":/images/yloSplash.png"));
    mSplash->showMessage("\n\n\n\n\n\n\n\n" + tr("Scanning USB for YLO devices...") + "\n", Qt::AlignCenter, Qt::black);
    mSplash->show();
}

void MainWindow::CreateMenus()
{
    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    mRevertAction = fileMenu->addAction(tr("&Revert to Factory Settings"));
    mRevertAction->setStatusTip(tr("Revert all the module's settings to factory defaults"));
    connect(mRevertAction, &QAction::triggered, this, &MainWindow::Revert);
    mSaveAction = fileMenu->addAction(tr("&Save Settings..."));
    mSaveAction->setStatusTip(tr("Save the module's network settings to a file"));
    connect(mSaveAction, &QAction::triggered, this, &MainWindow::Save);
    mOpenAction = fileMenu->addAction(tr("&Open Settings..."));
    mOpenAction->setStatusTip(tr("Apply network settings from a file to the module"));
    connect(mOpenAction, &QAction::triggered, this, &MainWindow::Open);
    fileMenu->addSeparator();
    QAction* refreshAction = fileMenu->addAction(tr("&Refresh"));
    refreshAction->setShortcuts(QKeySequence::Refresh);
    refreshAction->setStatusTip(tr("Refresh device list"));
    connect(refreshAction, &QAction::triggered, this, &MainWindow::Refresh);
    fileMenu->addSeparator();
    QAction* historyAction = fileMenu->addAction(tr("Update &History..."));
    historyAction->setStatusTip(tr("Show the firmware updates made on this computer"));
    connect(historyAction, &QAction::triggered, this, [this] { UpdateHistoryDialog::ShowFor(this); });
    fileMenu->addSeparator();
    // A plan run opens every module on a link of its own, on the run's threads.
    const auto serial = [] { return std::unique_ptr<CSerialIF>(std::make_unique<CLinuxSerialIF>()); };
    const auto hooks = [this] {
        return PlanDialog::Hooks{[this] { return ReleaseModuleForPlan(); }, [this] { ResumeAfterPlan(); }};
    };
    QAction* applyPlanAction = fileMenu->addAction(tr("Apply &Plan..."));
    applyPlanAction->setStatusTip(tr("Show and apply the settings a plan file gives the attached modules"));
    connect(applyPlanAction, &QAction::triggered, this,
            [this, serial, hooks] { PlanDialog::ChooseAndApply(this, serial, hooks()); });
    QAction* exportPlanAction = fileMenu->addAction(tr("E&xport Plan..."));
    exportPlanAction->setStatusTip(tr("Write the settings of every attached module to a plan file"));
    connect(exportPlanAction, &QAction::triggered, this,
            [this, serial, hooks] { PlanDialog::ChooseAndExport(this, serial, hooks()); });

    QMenu* editMenu = menuBar()->addMenu(tr("&Edit"));
    mCutAction = editMenu->addAction(tr("Cu&t"));
    mCutAction->setShortcuts(QKeySequence::Cut);
    mCutAction->setStatusTip(tr("Cut the current selection's contents to the clipboard"));
    mCopyAction = editMenu->addAction(tr("&Copy"));
    mCopyAction->setShortcuts(QKeySequence::Copy);
    mCopyAction->setStatusTip(tr("Copy the current selection's contents to the clipboard"));
    mPasteAction = editMenu->addAction(tr("&Paste"));
    mPasteAction->setShortcuts(QKeySequence::Paste);
    mPasteAction->setStatusTip(tr("Paste the clipboard's contents into the current selection"));

    menuBar()->addSeparator();

    QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
    QAction* aboutAction = helpMenu->addAction(tr("&About"));
    aboutAction->setStatusTip(tr("Show the application's About box"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::About);
    QAction* manualAction = helpMenu->addAction(tr("&Manual"));
    manualAction->setStatusTip(tr("Open Converter Manual"));
    connect(manualAction, &QAction::triggered, this, &MainWindow::Manual);

    // The module selector has no label of its own: Ctrl+D moves the keyboard focus to it.
    auto* selectorShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    connect(selectorShortcut, &QShortcut::activated, this,
            [this] { ui->mGlobalDeviceComboBox->setFocus(Qt::ShortcutFocusReason); });

    // Status tips appear in a status bar that covers the status line only while a tip is shown,
    // so the window keeps its designed height.
    QStatusBar* tips = statusBar();
    tips->setSizeGripEnabled(false);
    tips->setAutoFillBackground(true);
    tips->hide();
    // One text at a time: the tip hides the status line while it is shown.
    connect(tips, &QStatusBar::messageChanged, tips, [this, tips](const QString& text) {
        tips->setVisible(!text.isEmpty());
        tips->raise();
        ui->mGlobalStatusLabel->setVisible(text.isEmpty());
    });
}

void MainWindow::LoadSettings()
{
    QSettings settings;
    move(settings.value("position", QPoint(200, 200)).toPoint());
    mCurrentTabIndex = settings.value("currentTabIndex", 0).toInt();
    mStartTabIndex = mCurrentTabIndex;
    mLastConnectedSerialNumber = settings.value("mLastConnectedSerialNumber", "01234567").toString();
    if (gOperatingMode == 1)
        mDeviceNamePref = settings.value("mDeviceNamePref", "ZOR-LINK").toString();
}

void MainWindow::SaveSettings()
{
    QSettings settings;
    settings.setValue("position", pos());
    settings.setValue("currentTabIndex", mCurrentTabIndex);
    settings.setValue("mLastConnectedSerialNumber", mLastConnectedSerialNumber);
    if (gOperatingMode == 1)
        settings.setValue("mDeviceNamePref", mDeviceNamePref);
}

void MainWindow::BuildMainForm()
{
    qRegisterMetaType<CCmdEngine::eNetIf_t>("CCmdEngine::eNetIf_t");
    // The form's widgets sit directly on the window, under the menu bar until moved below it.
    const QObjectList before = children();
    ui->setupUi(this);
    connect(ui->mGlobalDeviceComboBox, &QComboBox::activated, this, &MainWindow::MainWindowDeviceSelect);

    mMenuBarHeight = menuBar()->sizeHint().height();
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || before.contains(child) || widget->objectName() == "mRegisterGroupBox")
            continue;
        widget->move(widget->x(), widget->y() + mMenuBarHeight);
    }

    ui->mRegisterGroupBox->hide();
    ui->mAutoUpdateCheckBox->hide();
    ui->mUpdateAllButton->hide();
    resize(709, 537 + mMenuBarHeight);
    ui->mImageSafebootModeLabel->hide();
    ui->mGlobalStatusLabel->setWordWrap(true);
    ShowLabelsAsPlainText();
}

// Labels quote module texts (system names, versions, update messages): a module's text is shown
// as it is, never interpreted as rich text. Only labels designed as rich text (links) keep it.
void MainWindow::ShowLabelsAsPlainText()
{
    ShowLabelsAsPlainText(this);
}

void MainWindow::ShowLabelsAsPlainText(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
}

void MainWindow::ConnectThreads()
{
    // Before the window's own connections, so that each emission is ordered before its delivery.
    for (QThread* worker :
         std::initializer_list<QThread*>{&mUpdateFirmwareThread, &mReconnectThread, &mUpdateCleanupThread})
        QueuedCallHandoff::ReleaseOnEverySignal(worker);
    const auto blocking = Qt::BlockingQueuedConnection;
    connect(&mDiscoverRun, &DiscoverRun::PostAppStatusMessage, this, &MainWindow::PostAppStatusMessage);
    // Queued, and so handled before the blocking list below.
    connect(
        &mDiscoverRun, &DiscoverRun::BusyPortsFound, this,
        [this] {
            if (std::optional<DiscoverRun::BusyPorts> busy = mDiscoverRun.TakeBusyPorts())
                PostBusyPortList(busy->indexes, busy->paths);
        },
        Qt::QueuedConnection);
    connect(&mDiscoverRun, &DiscoverRun::PostDeviceAddedList, this, &MainWindow::PostDeviceAddedList, blocking);
    connect(&mDiscoverRun, &DiscoverRun::SignalUpdatedDeviceReconnected, &mReconnectThread,
            &ReconnectThread::HandleUpdatedDeviceReconnected, blocking);
    connect(&mDiscoverRun, &DiscoverRun::Finished, this, &MainWindow::DiscoverModuleComplete);

    connect(&mDhcpRun, &DhcpRun::PostAppStatusMessage, this, &MainWindow::PostAppStatusMessage);
    connect(&mDhcpRun, &DhcpRun::OfferTaken, this, [this] {
        if (const std::optional<DhcpRun::Offer> offer = mDhcpRun.TakeOffer())
            ShowDhcpOffer(*offer);
    });
    connect(&mDhcpRun, &DhcpRun::Finished, this, &MainWindow::ObtainIpFromDHCPComplete);

    for (UpdateWorkerThread* worker :
         std::initializer_list<UpdateWorkerThread*>{&mUpdateFirmwareThread, &mReconnectThread, &mUpdateCleanupThread}) {
        connect(worker, &UpdateWorkerThread::PostAppStatusMessage, this, &MainWindow::PostAppStatusMessage);
        connect(worker, &UpdateWorkerThread::PostUpdateProgressMessage, this, &MainWindow::PostUpdateProgressMessage);
        connect(worker, &UpdateWorkerThread::ResetUpdateProgress, this, &MainWindow::ResetUpdateProgress);
        connect(worker, &QThread::finished, this, &MainWindow::PostThreadDone);
    }
    connect(&mUpdateFirmwareThread, &UpdateFirmwareThread::DisplayUpdateConfirmDialog, this,
            &MainWindow::DisplayUpdateConfirmDialog, blocking);
    connect(&mUpdateFirmwareThread, &UpdateFirmwareThread::DisplayRebootDialog, this, &MainWindow::DisplayRebootDialog,
            blocking);
    connect(&mUpdateCleanupThread, &UpdateCleanupThread::StopUpdateTimer, this, &MainWindow::StopUpdateTimer);
    connect(&mUpdateCleanupThread, &UpdateCleanupThread::StartStatusTimer, this, &MainWindow::StartStatusTimer);
}

QWidget* MainWindow::PageContainer(int index) const
{
    switch (index) {
    case eModuleZorLink:
        return ui->mZorLinkWidget;
    case eModuleVark:
        return ui->mVarkWidget;
    case eModuleZarnHdmi:
        return ui->mZarnHdmiWidget;
    case eModuleZarnSdi:
        return ui->mZarnSdiWidget;
    default:
        return ui->mUnknownWidget;
    }
}

DevicePage& MainWindow::PageOf(int type)
{
    const int index = PageIndex(type);
    if (!mPages[index].form)
        BuildPage(index);
    return mPages[index];
}

// Pages are built when first shown or asked for: most sessions show one or two of the five.
void MainWindow::BuildPage(int index)
{
    switch (index) {
    case eModuleZorLink:
        return BuildPage(index, PageContainer(index), *mZorLinkUi);
    case eModuleVark:
        return BuildPage(index, PageContainer(index), *mVarkUi);
    case eModuleZarnHdmi:
        return BuildPage(index, PageContainer(index), *mZarnHdmiUi);
    case eModuleZarnSdi:
        return BuildPage(index, PageContainer(index), *mZarnSdiUi);
    default:
        return BuildPage(index, PageContainer(index), *mUnknownUi);
    }
}

template <class Form> void MainWindow::BuildPage(int type, QWidget* container, Form& form)
{
    auto* top = new QWidget(container);
    form.setupUi(top);
    DevicePage& page = mPages[type];
    page = MakeDevicePage(type, container, top, form);
    // Set up before its connections: opening at the remembered tab is not the user's choice of tab.
    InitDevicePage(page, mStartTabIndex, gOperatingMode == 1);
    ConnectPage(page);
    ConnectEditMenu(page);
    StylePage(page);
    ShowLabelsAsPlainText(top);
}

void MainWindow::ConnectEditMenu(const DevicePage& page)
{
    QList<QLineEdit*> editable = {page.control.ipAddressLineEdit, page.control.subnetMaskLineEdit,
                                  page.control.gatewayIpLineEdit, page.infoNameLineEdit};
    if (page.hasMedia())
        editable << page.media.ipAddressLineEdit << page.media.subnetMaskLineEdit << page.media.gatewayIpLineEdit;
    QList<QLineEdit*> copyOnly = {page.control.macAddressLineEdit, page.updateCurrVersionLineEdit,
                                  page.infoAuthenticationLineEdit};
    if (page.hasMedia())
        copyOnly << page.media.macAddressLineEdit;

    for (QLineEdit* edit : editable) {
        connect(mCutAction, &QAction::triggered, edit, &QLineEdit::cut, Qt::UniqueConnection);
        connect(mCopyAction, &QAction::triggered, edit, &QLineEdit::copy, Qt::UniqueConnection);
    }
    for (QLineEdit* edit : copyOnly)
        connect(mCopyAction, &QAction::triggered, edit, &QLineEdit::copy, Qt::UniqueConnection);
}

void MainWindow::ApplyStyleSheets()
{
    const QString windowStyle = mAppIF->GetWindowStyleSheet();
    setStyleSheet(windowStyle);
    ui->mGlobalStatusLabel->setStyleSheet(windowStyle);
    ui->mUpdateAllButton->setStyleSheet(windowStyle);
    ui->mAutoUpdateCheckBox->setStyleSheet(windowStyle);
    for (QWidget* child : ui->mRegisterGroupBox->findChildren<QWidget*>())
        child->setStyleSheet(child->styleSheet() + windowStyle);

    const QString appStyle = mAppIF->GetAppStyleSheet();
    if (!appStyle.isEmpty())
        qApp->setStyleSheet(appStyle);

    const QString pageStyle = mAppIF->GetPageStyleSheet();
    for (int index = 0; index < kModuleTypeCount; ++index) {
        if (!pageStyle.isEmpty())
            PageContainer(index)->setStyleSheet(pageStyle);
    }
    for (const DevicePage& page : mPages) {
        if (page.form)
            StylePage(page);
    }
}

// A page built before the platform shell exists is styled with the window.
void MainWindow::StylePage(const DevicePage& page)
{
    if (mAppIF)
        page.groupBox->setStyleSheet(mAppIF->GetWindowStyleSheet());
}

void MainWindow::PostAppStatusMessage(QString message)
{
    SetStatusText(message);
}

void MainWindow::SetStatusText(const QString& text)
{
    std::lock_guard<std::mutex> lock(mStatusMutex);
    ui->mGlobalStatusLabel->setText(text);
    FitStatusLine();
}

void MainWindow::FitStatusLine()
{
    // A text longer than the line wraps, and the window grows by the lines it needs.
    QLabel* label = ui->mGlobalStatusLabel;
    const int height = std::max(kStatusLineHeight, label->heightForWidth(label->width()));
    if (height == label->height())
        return;
    label->resize(label->width(), height);
    resize(width(), label->y() + height + kStatusLineMargin);
}

void MainWindow::PostDeviceAddedList(QStringList deviceNameList, QIntList deviceIndexList, QStringList serialIDList)
{
    QComboBox* combo = ui->mGlobalDeviceComboBox;
    const int previousPort = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
    combo->clear();

    const int count = int(deviceNameList.size());
    int selected = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        const int port = i < deviceIndexList.size() ? deviceIndexList[i] : i;
        if (port == previousPort)
            selected = i;
        combo->addItem(deviceNameList[i], port);
    }
    AddBusyEntries();

    mListedSerials = serialIDList.mid(0, count);
    mListedPorts.clear();
    for (int i = 0; i < count; ++i)
        mListedPorts.append(i < deviceIndexList.size() ? deviceIndexList[i] : i);
    bool found = false;
    selected = ChooseEntry(mListedSerials, selected, found);
    mUserPickDuringWait = IsUpdating() && mScanPicks && !found;
    combo->setCurrentIndex(selected);
    // A scan that only looks for the returning module connects nothing else: the window stays
    // with the updated module, whose put-back follows it if it never returns.
    if (std::exchange(mLookingForReturn, false) && !found)
        return;
    SelectDevice(selected);

    if (selected >= 0 && mKeptEdits && mKeptEdits->serial == mLastConnectedSerialNumber)
        RestoreEdits();
    mKeptEdits.reset();
    QString text;
    if (selected < 0 && !mAwaited.serial.isEmpty())
        text = tr("Module \"%1\" (serial number %2) was disconnected; it is connected again when it comes back.")
                   .arg(mAwaited.name, mAwaited.serial);
    if (count > 0 && !text.isEmpty())
        text += ' ' + tr("To work on another module, choose it in the list.");
    if (count == 0)
        text = (text.isEmpty() ? GlobalStatusLabel()->text() : text) + ' ' +
               tr("Plug the module into a USB port with a data cable, make sure you may use its port, then "
                  "press F5.");
    if (!text.isEmpty())
        SetStatusText(text);
    // The first list shows the window with the page it connected, without waiting for the scan's
    // thread to end its call.
    ReplaceSplash(mSplash, this);
}

int MainWindow::ChooseEntry(const QStringList& serialIDList, int fallback, bool& returnFound)
{
    // During an update the module being updated is looked for, even when another module was
    // connected meanwhile; the reconnect step checks that it is really the one connected.
    // A serial number listed twice, or found on another module's port, is no return: either module
    // may be the other one.
    const QString updated =
        IsUpdating() && mUpdateSequence ? mUpdateSequence->GetModuleSerialNumber() : mLastConnectedSerialNumber;
    const QStringList ports = IsUpdating() ? ListedPortsOf(updated) : QStringList();
    const bool conflict = ports.size() > 1 || std::any_of(ports.cbegin(), ports.cend(), [this](const QString& port) {
                              return mOtherModulePorts.contains(port);
                          });
    {
        std::lock_guard<std::mutex> lock(mConflictMutex);
        mReturnConflictPorts = conflict ? ports : QStringList();
    }
    if (IsUpdating()) {
        const qsizetype match = conflict ? -1 : serialIDList.indexOf(updated);
        if (match < 0)
            return fallback;
        returnFound = true;
        mDiscoverRun.mNotifyReconnected = true;
        return int(match);
    }
    // Start-up and Refresh: the module connected last, else the previous entry, else the first.
    if (mScanPicks) {
        mAwaited = {};
        const qsizetype match = serialIDList.indexOf(mLastConnectedSerialNumber);
        return match >= 0 ? int(match) : fallback;
    }
    // A device change never puts another module in the place of the one the user works on: the
    // module connected (or the one that disappeared) or none.
    const ModuleId wanted = !mAwaited.serial.isEmpty() ? mAwaited : mHeld;
    if (wanted.serial.isEmpty()) {
        const qsizetype match = serialIDList.indexOf(mLastConnectedSerialNumber);
        return match >= 0 ? int(match) : fallback;
    }
    const qsizetype match = serialIDList.indexOf(wanted.serial);
    if (match >= 0) {
        mAwaited = {};
        return int(match);
    }
    mAwaited = wanted;
    return -1;
}

QStringList MainWindow::ListedPortsOf(const QString& serialNumber) const
{
    QStringList ports;
    for (qsizetype i = 0; i < mListedSerials.size(); ++i) {
        if (mListedSerials[i] == serialNumber)
            ports.append(CLinkPort(mCmdEngine).PortPath(mListedPorts[i]));
    }
    return ports;
}

QStringList MainWindow::ReturnConflictPorts() const
{
    std::lock_guard<std::mutex> lock(mConflictMutex);
    return mReturnConflictPorts;
}

void MainWindow::MainWindowDeviceSelect(int index)
{
    // The module may change only while nothing else uses the engine's port: not during an update
    // or its start, and not during a scan, which delivers its own selection when it ends.
    if (UpdateBusy() || mDiscoverRun.IsRunning() || mPlanRunning) {
        ui->mGlobalDeviceComboBox->setCurrentIndex(mSelectedEntry);
        return;
    }
    mAwaited = {};
    SelectDevice(index);
}

void MainWindow::DisconnectModule()
{
    // A DHCP wait belongs to the module it started on.
    mDhcpRun.RequestStop();
    ++mConnectionCount;
    // An update worker may close the port too: port changes go under the engine's lock.
    auto lock = mCmdEngine->LockTransactions();
    CLinkPort(mCmdEngine).Disconnect();
    if (mUpdateSequence)
        mUpdateSequence->ClearUpdateSerialNumber();
}

void MainWindow::SelectDevice(int index)
{
    if (mCmdEngine)
        DisconnectModule();
    mSelectedEntry = index;
    if (index >= 0) {
        ConnectToModule(ui->mGlobalDeviceComboBox->itemData(index).toInt());
    } else if (mModuleType != eModuleNone) {
        ShowPageForType(eModuleUnknown);
        mModuleType = eModuleNone;
    }
    UpdateControls();
}

void MainWindow::ConnectToModule(int port)
{
    if (!mCmdEngine)
        return;
    const CModuleRequests::Connection connection = CModuleRequests(mCmdEngine).ConnectPort(port);
    const int result = connection.result;
    QString text;
    if (!connection.opened)
        text = tr("No Device");
    else if (result == 0)
        text = tr("Connected to module");
    else if (result < 0 || result > 6)
        text = tr("Unknown connection error");
    else
        text = tr("Connection to module failed: (") + ConnectionResultText(result) + ")";
    if (!mCmdEngine->IsConnected() && !IsUpdating()) {
        // Nothing of the module connected before stays on the page.
        ShowPageForType(eModuleUnknown);
        mModuleType = eModuleNone;
        const QString entry = ui->mGlobalDeviceComboBox->itemText(ui->mGlobalDeviceComboBox->currentIndex());
        if (!entry.isEmpty())
            text += " - " + entry;
    }
    if (!text.isEmpty())
        SetStatusText(text);
}

QString MainWindow::ConnectionResultText(int code)
{
    switch (code) {
    case 0:
        return tr("Ok");
    case 1:
        return tr("Wrong module");
    case 2:
        return tr("Unsupported module");
    case 3:
    case 4:
        return tr("Connection error");
    case 5:
        return tr("Protocol mismatch");
    case 6:
        return tr("Unknown device");
    default:
        return tr("Unknown error code");
    }
}

void MainWindow::ChangeModuleType()
{
    if (!mCmdEngine)
        return;
    delete mDevice;
    mDevice = nullptr;
    const int type = mCmdEngine->GetModuleId();
    if (!IsModuleType(type)) {
        QMessageBox::warning(this, tr("YLO Qlix-Setup"),
                             tr("MainWindow::ChangeModuleType(): Unknown module ID:\n%1.").arg(type), QMessageBox::Ok);
        return;
    }
    if (HasMediaLan(type))
        mDevice = new CQlixIP(mCmdEngine);
    else
        mDevice = new CQlix(mCmdEngine);
}

void MainWindow::NewConnection()
{
    if (!mCmdEngine)
        return;
    ShowPageForType(mCmdEngine->GetModuleId());
    // A name typed for another connection is not this module's.
    PageOf(mModuleType).infoNameLineEdit->setModified(false);

    const CModuleRequests::Identity identity = CModuleRequests(mCmdEngine).ReadIdentity();
    const QString serialNumber = identity.serialNumber.value_or(QString());
    if (serialNumber != mLastConnectedSerialNumber)
        PostUpdateProgressMessage(QString(), 0);
    mLastConnectedSerialNumber = serialNumber;
    mConnectedName = identity.systemName;

    // An earlier update of this host (in this window or another program) that could not put
    // this module's update state back does it now. A module whose serial number was not read is
    // not taken for one with an empty serial number.
    if (!IsUpdating() && identity.serialNumber)
        UpdateSequence().ApplyDeferredReset(serialNumber);

    mStatusPoller->Restart(mConnectionCount);
    UpdateControls();
    mNetworkConfigModified = false;
    mMediaNetworkConfigModified = false;
}

void MainWindow::ShowPageForType(int type)
{
    if (type == mModuleType)
        return;
    const int shown = PageIndex(type);
    PageOf(shown); // built while its container is hidden: showing the container shows it
    for (int index = 0; index < kModuleTypeCount; ++index)
        PageContainer(index)->setVisible(index == shown);
    mModuleType = type;
}

void MainWindow::UpdateControls()
{
    mConnected = mCmdEngine && mCmdEngine->IsConnected();
    const bool safeboot = mConnected && CModuleRequests(mCmdEngine).ReadSafebootMode();
    ui->mImageSafebootModeLabel->setVisible(safeboot);

    RefreshPage(PageOf(mModuleType));
    UpdateModuleActions();

    if (mConnected && !mDiscoverRun.IsRunning())
        RefreshStatus();
}

void MainWindow::DiscoverModule()
{
    DiscoverModule(true);
}

void MainWindow::DiscoverModule(bool pick)
{
    if (mDiscoverRun.IsRunning()) {
        SetStatusText(tr("Looking for YLO devices..."));
        ++mDiscoverPending;
        mPendingPick = mPendingPick || pick;
        return;
    }
    if (!mCmdEngine) {
        qCDebug(lcWindow, "DiscoverModule exit: No mCmdEngine");
        return;
    }
    mScanPicks = pick;
    mHeld = {};
    mKeptEdits.reset();
    if (mCmdEngine->IsConnected() && !IsUpdating()) {
        mHeld = {mLastConnectedSerialNumber, mConnectedName};
        if (!pick)
            KeepEdits();
    }
    DisconnectModule();
    QCoreApplication::processEvents();
    mDiscoverRun.Start();
}

void MainWindow::DeviceAdded()
{
    if (mCmdEngine && MayScan())
        DiscoverModule(false);
}

void MainWindow::DeviceRemoved()
{
    if (mCmdEngine && !IsUpdating() && MayScan())
        DiscoverModule(false);
}

bool MainWindow::Refresh()
{
    if (MayScan())
        DiscoverModule();
    return true;
}

bool MainWindow::MayScan()
{
    // A plan run holds the module ports; the window scans again when it has ended.
    if (mPlanRunning)
        return false;
    // While an update starts, the scan waits: it would close the port the start is using.
    if (mStartingUpdate) {
        mScanAfterStart = true;
        return false;
    }
    return !IsUpdating() || IsReconnecting();
}

void MainWindow::DiscoverModuleComplete()
{
    ReplaceSplash(mSplash, this);
    if (IsUpdating())
        mDiscoverRun.mNotifyReconnected = true;
    if (mDiscoverPending > 0) {
        DiscoverModule(std::exchange(mPendingPick, false));
        mDiscoverPending = 0;
    }
}

QString MainWindow::ReleaseModuleForPlan()
{
    if (UpdateBusy())
        return tr("A firmware update is running: a plan can run once it has ended.");
    if (mDhcpRun.IsRunning())
        return tr("The window is waiting for a DHCP address: a plan can run once the wait has ended.");
    if (mDiscoverRun.IsRunning() || mDiscoverPending > 0)
        return tr("The window is looking for modules: a plan can run once the search has ended.");
    mPlanRunning = true;
    mStatusPoller->Stop();
    mBusyPortTimer->stop();
    DisconnectModule();
    SetStatusText(tr("A plan run uses the modules; the window connects its module again when the run has ended."));
    return {};
}

void MainWindow::ResumeAfterPlan()
{
    mPlanRunning = false;
    mStatusPoller->Start();
    DiscoverModule();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An update left half-way leaves the module as the update left it: the user decides.
    if (IsUpdating() && !ConfirmBox(this, QMessageBox::Warning, tr("Firmware Update Running"),
                                    NamingModule(tr("A firmware update of this module is running. If you close "
                                                    "now, the update is abandoned and the module stays as the "
                                                    "update left it: with its old firmware, or with the new one "
                                                    "not yet confirmed. Update it again after the next start."
                                                    "\n\nClose anyway?")),
                                    false)) {
        event->ignore();
        return;
    }
    if (IsUpdating())
        mUpdateHistory.FinishInterrupted(mUpdateSequence ? mUpdateSequence->GetFirmwareFilePath() : QString());
    if (mUpdateTimer)
        mUpdateTimer->stop();
    mStatusPoller->Stop();
    SaveSettings();
    // The transfer holds the module until it ends: the window closes without waiting for it.
    if (mCmdEngine && !IsUpdating())
        DisconnectModule();
    QMainWindow::closeEvent(event);
}

void MainWindow::ShowErrorDialog(QString message)
{
    QMessageBox::critical(this, tr("YLO Qlix-Setup"), message, QMessageBox::Ok);
}

void MainWindow::StartStatusTimer()
{
    mStatusPoller->Start();
}

void MainWindow::StopUpdateTimer()
{
    UpdateTimer(); // the point the update ended at
    mUpdateTimer->stop();
}

void MainWindow::paste()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        edit->paste();
}

void MainWindow::QlixGroupBoxChanged(int index)
{
    mCurrentTabIndex = index;
}
