#pragma once

#include "cmd_engine.h"
#include "device_page.h"
#include "dhcp_run.h"
#include "discover_run.h"
#include "error_report_if.h"
#include "link_owner.h"
#include "module_requests.h"
#include "qint_list.h"
#include "reconnect_thread.h"
#include "status_poll_backoff.h"
#include "status_poller.h"
#include "update_cleanup_thread.h"
#include "update_firmware_thread.h"
#include "update_history_recorder.h"
#include "update_listener.h"
#include "update_sequence.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CAppIF;
class CDeviceIF;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSettings;
class QSplashScreen;
class QTimer;
class QUrl;

// The generated forms: only the window's own source files include their headers.
namespace Ui {
class MainWindowUi;
class ZorLinkUi;
class VarkUi;
class ZarnHdmiUi;
class ZarnSdiUi;
class UnknownUi;
} // namespace Ui

// The program's one window: module selection, the page of the connected module's type, the
// status line, and the owner of the engine, the platform shell, the device model and the workers.
//
// Workers reach the window only through its slots (queued or blocking) and the queries below;
// tests and tools drive it through its widgets, the same queries, and the test hooks at the end
// of the public part.
class MainWindow : public QMainWindow, public CErrorReportIF
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // CErrorReportIF: the window keeps no error log; texts are discarded.
    void ReportError(const QString& message) override;

    // What the window holds and shows.
    CCmdEngine* CmdEngine() const { return mCmdEngine; }
    CDeviceIF* Device() const { return mDevice; }
    int ModuleType() const { return mModuleType; }
    int CurrentTabIndex() const { return mCurrentTabIndex; }
    QString LastConnectedSerialNumber() const { return mLastConnectedSerialNumber; }
    QString DeviceNamePref() const { return mDeviceNamePref; }
    QString VersionString() const { return mVersionString; }
    int MenuBarHeight() const { return mMenuBarHeight; }
    QComboBox* GlobalDeviceComboBox() const;
    QLabel* GlobalStatusLabel() const;
    // A page is built when it is first asked for (the one shown first at start-up).
    const DevicePage& Page(int type) { return PageOf(type); }
    const DevicePage& ShownPage() { return Page(mModuleType); }
    // The user has edited the fields of this interface since they last showed the module's values.
    bool IsNetworkConfigModified(CCmdEngine::eNetIf_t netIf) const;
    bool IsDiscovering() const { return mDiscoverRun.IsRunning(); }
    // A discovery was asked for while one ran; it starts when that one ends.
    bool IsDiscoveryPending() const { return mDiscoverPending > 0; }
    bool IsDhcpWaitRunning() const { return mDhcpRun.IsRunning(); }
    // A plan run of the File menu holds the module ports: the window has let its module go.
    bool IsPlanRunning() const { return mPlanRunning; }
    // The manual file of the connected module's type, below the current directory, or else the
    // installed copy when only that exists.
    QString ManualPath() const;
    // Where the package installs the manuals (empty when the build does not know).
    static QString InstalledManualDir();

    // The firmware update, as its sequence reports it (all false and 0 before the first update).
    // IsUpdating() is also true while a test holds the window as updating (HoldAsUpdating).
    bool IsUpdating() const;
    bool IsReconnecting() const;
    bool IsUpdateFinished() const;
    bool IsRebootPending() const;
    bool GetResetUpdateOnReconnect() const;
    int GetUpdateResult() const;
    // Whether the put-back of this module's update state is still pending.
    bool IsResetPending(const QString& serialNumber) const;
    // While the updated module is awaited: the ports on which the last scan found its serial
    // number more than once (no return then); empty otherwise. Any thread.
    QStringList ReturnConflictPorts() const;
    // The chain of update workers has not ended yet.
    bool HasUpdateWorkers() const { return !mUpdateThreads.isEmpty(); }
    int GetProgressMode() const { return mProgressMode.load(); }
    // The sequence the update workers run; null until the first update or connection.
    CUpdateSequence* CurrentUpdateSequence() const { return mUpdateSequence.get(); }

    // Settings that tests and tools shorten or move.
    void SetInstalledManualDir(const QString& dir) { mInstalledManualDir = dir; }
    // The waits of the next firmware update.
    void SetUpdateTiming(const CUpdateTiming& timing);
    // The pause of the status polling after a module stopped answering.
    void SetStatusPollPause(std::chrono::milliseconds pause) { mStatusPoller->SetPause(pause); }
    // How often ports held by another program are looked at again (2 s).
    void SetBusyPortCheckInterval(std::chrono::milliseconds interval);
    // What opens the manual (the desktop's viewer); false when nothing could open it.
    void SetDocumentOpener(std::function<bool(const QUrl&)> opener) { mDocumentOpener = std::move(opener); }

    // The module that disappeared while connected and is connected again when it comes back;
    // empty when none is awaited.
    QString AwaitedSerialNumber() const { return mAwaited.serial; }
    // The ports the last scan found held by another program.
    QIntList BusyPorts() const { return mBusyPorts; }
    // The connected module as messages name it: system name and serial number.
    QString ModuleLabel() const;

    // Test hooks: states a test sets up without going through a module, and the window's parts
    // it watches.
    // The window behaves as while an update holds the module, without running one.
    void HoldAsUpdating(bool held) { mHeldAsUpdating = held; }
    void SetDeviceNamePref(const QString& name) { mDeviceNamePref = name; }
    // Forgets the user's edits of both network tabs, so the next refresh shows the module's values.
    void DiscardNetworkEdits();
    QSplashScreen* Splash() const { return mSplash; }
    // The status polling runs once a second (StatusPoller::kIntervalMs).
    bool IsStatusPolling() const { return mStatusPoller->IsActive(); }
    // Stops the timed status polls, as an update does.
    void StopStatusTimer() { mStatusPoller->Stop(); }
    QTimer* UpdateProgressTimer() const { return mUpdateTimer; }
    const UpdateFirmwareThread& FirmwareWorker() const { return mUpdateFirmwareThread; }
    const ReconnectThread& ReconnectWorker() const { return mReconnectThread; }
    const UpdateCleanupThread& CleanupWorker() const { return mUpdateCleanupThread; }

public slots:
    void PostAppStatusMessage(QString message);
    void PostBusyPortList(QIntList busyIndexList, QStringList busyPathList);
    void PostDeviceAddedList(QStringList deviceNameList, QIntList deviceIndexList, QStringList serialIDList);
    void ShowDhcpOffer(const DhcpRun::Offer& offer);
    void PostUpdateProgressMessage(QString message, int value);
    // The update's last message stands out, marked as success or failure, until the next update.
    void ShowUpdateOutcome(bool succeeded);
    void PostProgressValue(int percentValue);
    void DisplayUpdateConfirmDialog(QString title, QString message);
    void DisplayRebootDialog();
    void DeviceAdded();
    void DeviceRemoved();
    int GetProgressValue();
    int GetProgressMaxValue();
    void PostThreadDone();
    void ResetUpdateProgress(int progressMode);
    void ShowErrorDialog(QString message);
    void DiscoverModuleComplete();
    void ObtainIpFromDHCPComplete();
    void ChangeModuleType();
    void NewConnection();
    void Open();
    bool Save();
    bool Revert();
    bool Refresh();
    bool About();
    bool Manual();
    void UpdateTimer();
    void StatusPolled(const StatusSnapshot& snapshot);
    void StartStatusTimer();
    void StopUpdateTimer();

private slots:
    void MainWindowDeviceSelect(int index);
    void paste();
    void QlixUPnPEnableComboBoxChanged(int index);
    void QlixDisableAuthenticationPushButtonChanged();
    void QlixInfoSetPushButtonChanged(QPushButton* button, QLineEdit* nameLineEdit);
    void QlixGroupBoxChanged(int index);
    void QlixOpenWebPagePushButtonClicked();
    void QlixOpenMediaWebPagePushButtonClicked();
    // The page slots by name; the page widgets reach the same shared operations directly.
    void ZorLinkNetworkConfigurationModified();
    void ZorLinkNetworkConfigApplyPushButtonChanged();
    void ZorLinkUpdatePushButtonChanged();
    void ZorLinkInfoSetPushButtonChanged();
    void VarkNetworkConfigurationModified();
    void VarkNetworkConfigApplyPushButtonChanged();
    void VarkUpdatePushButtonChanged();
    void VarkInfoSetPushButtonChanged();
    void ZarnHdmiNetworkConfigurationModified();
    void ZarnHdmiNetworkConfigApplyPushButtonChanged();
    void ZarnHdmiMediaNetworkConfigurationModified();
    void ZarnHdmiMediaNetworkConfigApplyPushButtonChanged();
    void ZarnHdmiUpdatePushButtonChanged();
    void ZarnHdmiInfoSetPushButtonChanged();
    void ZarnSdiNetworkConfigurationModified();
    void ZarnSdiNetworkConfigApplyPushButtonChanged();
    void ZarnSdiMediaNetworkConfigurationModified();
    void ZarnSdiMediaNetworkConfigApplyPushButtonChanged();
    void ZarnSdiUpdatePushButtonChanged();
    void ZarnSdiInfoSetPushButtonChanged();
    void UnknownNetworkConfigurationModified();
    void UnknownNetworkConfigApplyPushButtonChanged();
    void UnknownUpdatePushButtonChanged();
    void UnknownInfoSetPushButtonChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction and destruction.
    void StopWorkers();
    void TrackWorkerEnds();
    void CreateSplash();
    void CreateMenus();
    // Creates the link and its owner thread and starts the first discovery.
    void StartLink();
    void BuildMainForm();
    void ConnectThreads();
    QWidget* PageContainer(int index) const;
    void BuildPage(int index);
    template <class Form> void BuildPage(int type, QWidget* container, Form& form);
    void StylePage(const DevicePage& page);
    void ConnectPage(const DevicePage& page);
    // One of a page's named slots.
    using PageSlot = void (MainWindow::*)();
    void ConnectNetworkTab(const NetworkTab& tab, PageSlot modified, PageSlot apply);
    void ConnectEditMenu(const DevicePage& page);
    void ApplyStyleSheets();
    void LoadSettings();
    void SaveSettings();

    // Module selection and connection.
    void SelectDevice(int index);
    void DisconnectModule();
    void ConnectToModule(int port);
    static QString ConnectionResultText(int code);
    void ShowPageForType(int type);
    void UpdateControls();
    void DiscoverModule();
    // pick: the scan picks a module as start-up does (start-up, Refresh); otherwise it answers a
    // device change and keeps to the module connected, or to the one awaited.
    void DiscoverModule(bool pick);
    // The entry a scan's result connects; -1 for none.
    int ChooseEntry(const QStringList& serialIDList, int fallback, bool& returnFound);
    void AddBusyEntries();
    void CheckBusyPorts();
    // The user's unsaved edits of the shown page, kept over a rescan that reconnects the module.
    void KeepEdits();
    void RestoreEdits();
    // Appends the connected module's system name and serial number to a confirmation text.
    QString NamingModule(const QString& text) const;
    void UpdateModuleActions();
    // The plan run's hooks: lets the module go (or tells why not now), and scans again after.
    QString ReleaseModuleForPlan();
    void ResumeAfterPlan();
    // A scan disconnects the module: while an update talks to it, only the reconnection may scan;
    // a scan asked for while an update starts runs once the start has been refused.
    bool MayScan();
    // An update runs or is being started: the module and its port stay as they are.
    bool UpdateBusy() const { return IsUpdating() || mStartingUpdate; }
    // The end of an update's start, whether it started or not.
    void EndUpdateStart();
    void SetStatusText(const QString& text);
    void FitStatusLine();
    void ShowLabelsAsPlainText();
    static void ShowLabelsAsPlainText(QWidget* root);
    static constexpr int kStatusLineHeight = 20; // the form's one line
    static constexpr int kStatusLineMargin = 4;  // below it, to the window's edge

    // Page refresh and status polling.
    static int PageIndex(int type) { return IsModuleType(type) ? type : eModuleUnknown; }
    DevicePage& PageOf(int type);
    void RefreshPage(DevicePage& page);
    bool RefreshUnknownPageHeader(DevicePage& page);
    void RefreshInfoTab(DevicePage& page, const std::optional<CModuleRequests::PageValues>& values);
    // Shows what setting the system name did: the field, the module list and the status line.
    void ShowNameChange(const CModuleRequests::NameChange& change, QLineEdit* nameLineEdit);
    // The connected module's type for the user; a type this program does not know shows the name
    // the module gave ("Unknown (QUUXBOX)").
    QString ModuleTypeText() const;
    void RefreshSelectors(DevicePage& page, bool connected);
    void RefreshEnabledStates(DevicePage& page);
    void RefreshStatus();
    void ShowPollOutcome(bool timedOut, const StatusPoller::Outcome& outcome);
    void NotePollOutcome(bool timedOut, const StatusPoller::Outcome& outcome);

    // The window's own poll of the network values into the device model after a change; true when
    // it timed out. A timed poll's part taken into the model and shown when it changed. Their display:
    bool PollModuleStatus();
    void TakeStatus(const StatusSnapshot& snapshot);
    void ShowNetworkStatus(DevicePage& page);
    void ShowMediaNetworkStatus(DevicePage& page);
    void ShowInterfaceStatus(DevicePage& page, CCmdEngine::eNetIf_t netIf);

    // Network configuration and module administration, shared by the pages.
    static const NetworkTab& TabOf(const DevicePage& page, CCmdEngine::eNetIf_t netIf);
    // A field of the page's tab of netIf was edited, or its Apply button clicked.
    void PageNetworkConfigurationModified(const DevicePage& page, CCmdEngine::eNetIf_t netIf);
    void PageNetworkConfigApply(const DevicePage& page, CCmdEngine::eNetIf_t netIf);
    void NetworkConfigurationModified(const NetworkTab& tab, bool& modifiedFlag);
    void ApplyNetworkConfig(QComboBox* modeComboBox, QLineEdit* ipAddressLineEdit, QLineEdit* subnetMaskLineEdit,
                            QLineEdit* gatewayIpLineEdit, CCmdEngine::eNetIf_t netIf);
    // The checks and the confirmation of a network change; the static values come back normalised.
    // False when a value is refused or the user cancels.
    bool ConfirmNetworkChange(CCmdEngine::eNetIf_t netIf, bool isStatic, QString& address, QString& mask,
                              QString& gateway);
    bool& ModifiedFlag(CCmdEngine::eNetIf_t netIf);
    // The status text of an address that reached the module.
    QString AppliedText(CCmdEngine::eNetIf_t netIf, const QString& address) const;
    void StartDhcp(const QList<CCmdEngine::eNetIf_t>& netIfs);
    // Applies a settings file's group (positioned) as the network tabs would, with their checks.
    void ApplySettingsFile(QSettings& settings);
    void OpenWebPage(CCmdEngine::eNetIf_t netIf);
    void UpdatePushButtonChanged();
    void ShowUpdatingPage();
    void ClearUpdateOutcome();
    void InfoSetPushButtonChanged(const DevicePage& page);
    // While an update runs: posts that module data cannot change and returns true.
    bool RefusedDuringUpdate();

    // The firmware update sequence, created by the first update or connection.
    CUpdateSequence& UpdateSequence();
    // Serial number of the module being updated; empty when none is, or once its connection closed.
    QString UpdateSerialNumber() const;

    std::unique_ptr<Ui::MainWindowUi> ui;
    std::unique_ptr<Ui::ZorLinkUi> mZorLinkUi;
    std::unique_ptr<Ui::VarkUi> mVarkUi;
    std::unique_ptr<Ui::ZarnHdmiUi> mZarnHdmiUi;
    std::unique_ptr<Ui::ZarnSdiUi> mZarnSdiUi;
    std::unique_ptr<Ui::UnknownUi> mUnknownUi;

    CCmdEngine* mCmdEngine = nullptr;
    CAppIF* mAppIF = nullptr;
    CDeviceIF* mDevice = nullptr;
    QSplashScreen* mSplash = nullptr;
    int mModuleType = eModuleNone;
    bool mConnected = false;
    StatusPoller* mStatusPoller = nullptr; // polls on the link's owner thread
    QTimer* mUpdateTimer = nullptr;
    std::mutex mStatusMutex;
    std::mutex mUpdateMessageMutex;
    QString mLastConnectedSerialNumber;
    // The serial numbers and ports of the last scan's list, in its order.
    QStringList mListedSerials;
    QList<int> mListedPorts;
    mutable std::mutex mConflictMutex;
    QStringList mReturnConflictPorts; // guarded by mConflictMutex
    // The ports of the other listed modules when the running update started: the updated
    // module's serial number found on one of them is another module's.
    QStringList mOtherModulePorts;
    bool mLookingForReturn = false;   // the running scan only looks for the returning module
    bool mUserPickDuringWait = false; // Refresh connected another module while the updated one is away
    // The ports of the listed modules that report this serial number.
    QStringList ListedPortsOf(const QString& serialNumber) const;
    // While the updated module is awaited and not connected, the ports are scanned again and again.
    void LookForReturningModule();
    QString mDeviceNamePref;
    int mCurrentTabIndex = 0;
    int mStartTabIndex = 0; // the tab every page opens at when it is built
    QString mVersionString;
    QString mInstalledManualDir = InstalledManualDir();
    int mMenuBarHeight = 0;
    int mDiscoverPending = 0;
    bool mNetworkConfigModified = false;
    bool mMediaNetworkConfigModified = false;
    bool mStartingUpdate = false;             // the update's checks and dialogs run (GUI thread only)
    bool mScanAfterStart = false;             // a scan was asked for while the update started
    bool mPlanRunning = false;                // a plan run holds the module ports (GUI thread only)
    std::atomic<bool> mHeldAsUpdating{false}; // test hook: behave as during an update
    int mSelectedEntry = -1;                  // the module selector's entry last connected
    CUpdateTiming mUpdateTiming;              // the waits of the next update

    // Firmware update: the chain of workers and the progress display. The update's own state
    // (running, reconnecting, result, ...) is the sequence's.
    QList<QThread*> mUpdateThreads;
    int mUpdateThreadIndex = 0;
    std::atomic<int> mProgressMode{0};
    int mProgressTarget = 0;
    std::unique_ptr<CUpdateSequence> mUpdateSequence;
    UpdateListener mUpdateListener{this};
    CUpdateHistoryRecorder mUpdateHistory; // the update history entry of the running update

    bool mRefreshingStatus = false;
    // A settings file is being applied: its confirmations and writes run without a status poll
    // between them.
    std::atomic<bool> mApplyingSettingsFile{false};
    // Connections made so far, and the one the DHCP wait was started on.
    int mConnectionCount = 0;
    int mDhcpConnection = -1;
    std::atomic<int> mWorkerEnds{0}; // workers' finished() count, for StopWorkers

    // The thread that owns the module link; before what runs on it, so that it goes last.
    LinkOwner mLinkOwner;
    DiscoverRun mDiscoverRun{&mLinkOwner};
    DhcpRun mDhcpRun{&mLinkOwner};
    UpdateFirmwareThread mUpdateFirmwareThread;
    ReconnectThread mReconnectThread;
    UpdateCleanupThread mUpdateCleanupThread;

    std::array<DevicePage, kModuleTypeCount> mPages; // indexed by module type; eModuleUnknown is the Unknown page
    QAction* mCutAction = nullptr;
    QAction* mCopyAction = nullptr;
    QAction* mPasteAction = nullptr;

    // Module selection over scans.
    struct ModuleId {
        QString serial;
        QString name;
    };
    bool mScanPicks = true;    // the running scan picks a module as start-up does
    bool mPendingPick = false; // a pending scan was asked for by Refresh
    ModuleId mHeld;            // the module connected when the running scan began
    ModuleId mAwaited;         // the module that disappeared, connected again when it comes back
    QString mConnectedName;    // system name of the connected module, as last read
    QIntList mBusyPorts;       // ports held by another program, from the last scan
    QStringList mBusyPaths;
    QTimer* mBusyPortTimer = nullptr;
    struct TabEdits {
        bool modified = false;
        int mode = 0;
        QString address, mask, gateway;
    };
    struct PageEdits {
        QString serial;
        int type = 0;
        TabEdits control, media;
        bool nameEdited = false;
        QString name;
    };
    std::optional<PageEdits> mKeptEdits;
    QAction* mRevertAction = nullptr;
    QAction* mSaveAction = nullptr;
    QAction* mOpenAction = nullptr;
    std::function<bool(const QUrl&)> mDocumentOpener;
};
