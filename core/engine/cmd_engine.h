#pragma once

#include "comm_protocol.h"
#include "connection_events_if.h"
#include "module_states.h"
#include "module_type.h"
#include "progress_if.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CSerialIF;
class CErrorReportIF;

// The one object through which the rest of the system talks to the connected module.
//
// Every module transaction holds the engine's transaction lock, and composite operations
// (Connect, SetNetworkConfig, IsUpdateAllowed, GetSerialNumber, UploadFile) hold it for their
// whole sequence, so transactions from different threads never overlap or interleave.
class CCmdEngine : public QObject, public CProgressIF
{
    Q_OBJECT
public:
    // Network interface selector; 1 is the media LAN, every other value the control LAN.
    enum eNetIf_t : int {
        eNetIfControl = 0,
        eNetIfMedia = 1,
    };
    Q_ENUM(eNetIf_t)

    enum eConnectResult_t : int {
        eConnectOk = 0,
        eConnectWrongModule = 1,
        eConnectUnsupportedModule = 2,
        eConnectNoResponse = 3,
        eConnectError = 4,
        eConnectProtocolMismatch = 5,
        eConnectUnknownDevice = 6,
    };

    // Module type id -> the name the module reports in its identity response (the ModuleType table).
    static const QMap<int, QString> sModuleNameMap;

    // events (may be null) hears of the module's connection; it outlives the engine.
    CCmdEngine(CSerialIF* serial, CErrorReportIF* errorReport, CConnectionEventsIF* events, int moduleId,
               QObject* parent = nullptr);
    ~CCmdEngine() override;

    CSerialIF* GetSerialIF() const { return mSerial; }
    CConnectionEventsIF* GetConnectionEvents() const { return mEvents; }
    CErrorReportIF* GetErrorReport() const { return mErrorReport; }
    int GetModuleId() const { return mModuleId.load(); }
    bool IsConnected() const { return mConnected.load(); }
    void ClearConnected() { mConnected.store(false); }
    unsigned GetProtocolVersion();
    // The packet layer, for its millisecond clock (update waits) and for tests that replace it.
    CCommProtocol& GetProtocol() { return mProtocol; }

    // CProgressIF
    // Kept within 0 to 1 whatever a module reports (NaN counts as 0).
    void SetProgress(float fraction) override
    {
        mProgress.store(fraction >= 1.0f ? 1.0f : (fraction > 0.0f ? fraction : 0.0f));
    }
    float GetProgress() override { return mProgress.load(); }

    // Holds off every other thread's transactions while the returned lock lives. Recursive: the
    // holder may call any engine operation.
    std::unique_lock<std::recursive_mutex> LockTransactions()
    {
        return std::unique_lock<std::recursive_mutex>(mTransactionMutex);
    }
    // The same, waiting at most waitMs for the holder; the lock does not own the mutex when the
    // wait ran out.
    std::unique_lock<std::recursive_mutex> TryLockTransactions(int waitMs);

    // Generic operations; each returns 0 or the protocol result code unchanged.
    int Handshake();
    bool CheckConnection();
    int Connect();
    int GetModuleName(QString& name);
    // The type name the module gave at the last successful Connect(), as it gave it (also the name
    // of a type this program does not know); no module I/O.
    QString ReportedModuleName() const;
    int GetParamById(uint32_t id, QString& value);
    int GetParamString(uint32_t id, QString& value);
    int GetParam32(uint32_t id, unsigned& value);
    int SetParamById(uint32_t id, int value);
    int SetParamString(uint32_t id, const QString& value);
    int SetParamStringReadBack(uint32_t id, const QString& value, QString& reply);
    int SetNetworkConfig(eNetIf_t netIf, const QString& address, const QString& mask, const QString& gateway);
    int IsUpdateAllowed(bool& allowed);
    bool UploadFile(const QString& path);

    // Identity, versions and state.
    int GetSystemName(QString& value);
    int SetSystemName(const QString& value, QString& reply);
    int GetFirmwareVersion(QString& value);
    int GetSafebootVersion(QString& value);
    int GetBootloaderVersion(QString& value);
    int GetSerialNumber(QString& value);
    int GetSafebootMode(unsigned& value);

    // Network settings, per interface.
    int GetIpMode(eNetIf_t netIf, unsigned& value);
    int SetIpMode(eNetIf_t netIf, int value);
    int SetStaticIpAddress(eNetIf_t netIf, const QString& value);
    int SetStaticSubnetMask(eNetIf_t netIf, const QString& value);
    int SetStaticGateway(eNetIf_t netIf, const QString& value);
    int GetIpAddress(eNetIf_t netIf, QString& value);
    int GetSubnetMask(eNetIf_t netIf, QString& value);
    int GetGateway(eNetIf_t netIf, QString& value);
    int GetMacAddress(eNetIf_t netIf, QString& value);
    int GetDhcpAddress(eNetIf_t netIf, QString& value);
    int GetNetworkApplyCount(eNetIf_t netIf, unsigned& value);
    int SetNetworkApplyCount(eNetIf_t netIf, int value);
    int GetUPnPHostEnabled(eNetIf_t netIf, bool& value);
    int SetUPnPHostEnabled(eNetIf_t netIf, bool value);
    int GetLinkUp(eNetIf_t netIf, bool& value);

    // Web access and maintenance.
    int GetWebAuthEnabled(bool& value);
    int SetWebAuthEnabled(bool value);
    int ResetWebPassword();
    int RevertToFactory();

    // Firmware update.
    int GetUpdateState(unsigned& value);
    int SetUpdateState(int value);
    int GetVerifyState(unsigned& value);
    int RequestCommit();
    int GetCommitState(unsigned& value);
    int GetCommitProgress(unsigned& value);
    int RequestReboot(int value);
    // The path of the uploaded file, sent with the bytes UploadFile gave the transfer.
    int SetVerifyFileName(const QString& value);
    int GetUploadLock(unsigned& value);
    int SetUploadLock(int value);
    int GetUploadLocation(QString& value);

    // Debug capture of the protocol's diagnostics; off unless switched on here.
    void SetDebugCapture(bool on);
    QString GetLastDebugMessage();
    QString GetLastDebugText();

    // Text conversions of module texts: UTF-8 for the system name, Latin-1 otherwise.
    static QString DecodeText(uint32_t id, const std::string& bytes);
    static QByteArray EncodeText(uint32_t id, const QString& text);
    // The file name a transfer sends for path: the local file-name encoding, which opens the file.
    static QByteArray TransferFileName(const QString& path);
    // The file name the module received for path in the last upload (shortened to one data field),
    // or TransferFileName(path) when path was not the last upload.
    QByteArray SentFileName(const QString& path);

public slots:
    void DebugCommandProtocol(QString message, QString messageTxt);

private:
    template <typename Build> int Transact(std::string& reply, Build build);
    int SendText(uint32_t id, const QString& value, std::string& reply);
    int GetFlag(uint32_t id, bool& value);
    void EmitConnectionSignals();

    CSerialIF* mSerial;
    CErrorReportIF* mErrorReport;
    CConnectionEventsIF* mEvents;
    CCommProtocol mProtocol;
    std::atomic<int> mModuleId;
    std::atomic<bool> mConnected{false};
    std::atomic<float> mProgress{0.0f};
    QByteArray mUploadedName;    // TransferFileName of the last upload
    QByteArray mSentName;        // the name its "F" packet carried
    QString mReportedModuleName; // under mReportedNameMutex
    QString mLastDebugMessage;
    QString mLastDebugText;
    bool mDebugCapture = false;

    std::recursive_mutex mTransactionMutex;
    std::mutex mDebugMutex;
    mutable std::mutex mReportedNameMutex;
};
