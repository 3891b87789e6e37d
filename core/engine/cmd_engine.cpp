/*
 * Turns requests for a module's settings, identity and files into exchanges over one serial port.
 * A typed method hands Transact a small builder; Transact locks, has the packet built, exchanges
 * it through mProtocol and frees it, and the method decodes the reply. Handshake sets the protocol
 * version that GetModuleName depends on, and Connect adds the module's identity and the connected
 * flag. The transaction mutex is recursive, so a sequence can hold it while its steps lock again.
 * Debug texts and the reported name have their own mutexes, so reading them does not wait for a
 * transfer.
 */
#include "cmd_engine.h"

#include "log_categories.h"
#include "param_ids.h"
#include "serial_if.h"

#include <QDebug>
#include <QFile>
#include <QMetaType>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr unsigned kHighestProtocolVersion = 2;
constexpr int kStaticIpMode = 2;

QMap<int, QString> BuildModuleNameMap()
{
    QMap<int, QString> names;
    for (int type = eModuleUnknown; type < kModuleTypeCount; ++type)
        names.insert(type, ModuleTypeName(type));
    return names;
}

// Releases a request's payload however the transaction ends.
class PacketGuard
{
public:
    // Declare the guard after its packet, so that it is destroyed first. A copy would free the
    // payload twice.
    PacketGuard(CCommProtocol& protocol, pkt_t& pkt) : mProtocol(protocol), mPkt(pkt) {}
    ~PacketGuard() { mProtocol.FreePkt(&mPkt); }
    PacketGuard(const PacketGuard&) = delete;
    PacketGuard& operator=(const PacketGuard&) = delete;

private:
    CCommProtocol& mProtocol;
    pkt_t& mPkt;
};

// Without a NUL, find yields npos and the text stays whole.
std::string CutAtNul(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

const QMap<int, QString> CCmdEngine::sModuleNameMap = BuildModuleNameMap();

// Takes ownership of serial. events may be null; otherwise it is called before the constructor
// returns, with mModuleId already set.
CCmdEngine::CCmdEngine(CSerialIF* serial, CErrorReportIF* errorReport, CConnectionEventsIF* events, int moduleId,
                       QObject* parent)
    : QObject(parent), mSerial(serial), mErrorReport(errorReport), mEvents(events),
      mProtocol(serial, static_cast<CProgressIF*>(this), nullptr), mModuleId(moduleId)
{
    qRegisterMetaType<CCmdEngine::eNetIf_t>("CCmdEngine::eNetIf_t");
    connect(&mProtocol, &CCommProtocol::CommandProtocol, this, &CCmdEngine::DebugCommandProtocol);
    if (mEvents)
        mEvents->EmitChangeModuleType();
}

CCmdEngine::~CCmdEngine()
{
    delete mSerial;
}

unsigned CCmdEngine::GetProtocolVersion()
{
    auto lock = LockTransactions();
    return mProtocol.GetProtocolVersion();
}

// build must fill in the packet; NVLD only holds the place until then. The guard frees the payload
// before the lock is released, even if build throws.
template <typename Build> int CCmdEngine::Transact(std::string& reply, Build build)
{
    auto lock = LockTransactions();
    pkt_t pkt{PktType("NVLD"), 0, nullptr, 0};
    PacketGuard guard(mProtocol, pkt);
    build(pkt);
    return mProtocol.Exchange(&pkt, reply);
}

// The lock spans the exchange and the version change, so no other thread can send in between. A
// reply of "2" selects version 2; one that is not a number makes stoul throw, which is returned as
// ePktUnknownNackReason.
int CCmdEngine::Handshake()
{
    auto lock = LockTransactions();
    try {
        std::string reply;
        const int result = Transact(reply, [this](pkt_t& pkt) {
            mProtocol.BuildPkt(&pkt, PktType("HWDY"), uint32_t(kHighestProtocolVersion));
        });
        if (result != ePktOk)
            return result;
        mProtocol.SetProtocolVersion(unsigned(std::stoul(reply)));
        return ePktOk;
    } catch (...) {
        std::fprintf(stderr, "%s:%d: caught exception\n", __FILE__, __LINE__);
        return ePktUnknownNackReason;
    }
}

// A successful handshake here does not set mConnected. Until Connect does, each call greets the
// module again.
bool CCmdEngine::CheckConnection()
{
    if (mConnected.load())
        return true;
    return Handshake() == ePktOk;
}

// Fails without a module name but tolerates a missing system name. An engine already connected
// skips the handshake, yet reads the names and signals again.
int CCmdEngine::Connect()
{
    {
        auto lock = LockTransactions();
        if (!mConnected.load() && Handshake() != ePktOk)
            return eConnectNoResponse;
        QString name;
        if (GetModuleName(name) != ePktOk)
            return eConnectNoResponse;
        mModuleId.store(ModuleTypeOf(name));
        {
            std::lock_guard<std::mutex> reported(mReportedNameMutex);
            mReportedModuleName = name;
        }
        QString systemName;
        if (GetSystemName(systemName) != ePktOk)
            qCDebug(lcProtocol) << "Could not get name from module";
        // Set last, because CheckConnection reads the flag without the lock; by then the module
        // type and name are in place.
        mConnected.store(true);
    }
    // Signalled after the lock is released: the receivers may talk to the module themselves.
    EmitConnectionSignals();
    return eConnectOk;
}

void CCmdEngine::EmitConnectionSignals()
{
    if (!mEvents)
        return;
    mEvents->EmitChangeModuleType();
    mEvents->EmitNewConnection();
}

QString CCmdEngine::ReportedModuleName() const
{
    std::lock_guard<std::mutex> lock(mReportedNameMutex);
    return mReportedModuleName;
}

int CCmdEngine::GetModuleName(QString& name)
{
    auto lock = LockTransactions();
    if (mProtocol.GetProtocolVersion() == 1) {
        // Modules that speak only version 1 are ZorLink modules and do not know "HURU".
        name = ModuleTypeName(eModuleZorLink);
        return ePktOk;
    }
    std::string reply;
    const int result = Transact(reply, [this](pkt_t& pkt) { mProtocol.BuildPkt(&pkt, PktType("HURU")); });
    if (result == ePktOk)
        name = QString::fromLatin1(CutAtNul(reply));
    return result;
}

// The id decides how the reply is decoded, see DecodeText. On failure value keeps its old content.
int CCmdEngine::GetParamById(uint32_t id, QString& value)
{
    std::string reply;
    const int result = Transact(reply, [this, id](pkt_t& pkt) { mProtocol.BuildPkt(&pkt, PktType("PGID"), id); });
    if (result == ePktOk)
        value = DecodeText(id, reply);
    return result;
}

int CCmdEngine::GetParamString(uint32_t id, QString& value)
{
    std::string reply;
    const int result = Transact(reply, [this, id](pkt_t& pkt) { mProtocol.BuildPkt(&pkt, PktType("PGST"), id); });
    if (result == ePktOk)
        value = QString::fromLatin1(CutAtNul(reply));
    return result;
}

// A reply without a leading number gives 0, and "-1" gives 4294967295, the same bits that
// SetParamById sends for -1.
int CCmdEngine::GetParam32(uint32_t id, unsigned& value)
{
    std::string reply;
    const int result = Transact(reply, [this, id](pkt_t& pkt) { mProtocol.BuildPkt(&pkt, PktType("PG32"), id); });
    // A completion with an unknown status succeeds without a number: the value stays as it was.
    if (result == ePktOk && !reply.empty())
        value = unsigned(std::strtoull(reply.c_str(), nullptr, 10));
    return result;
}

int CCmdEngine::SetParamById(uint32_t id, int value)
{
    std::string reply;
    const uint32_t words[2] = {id, uint32_t(value)};
    return Transact(reply, [this, &words](pkt_t& pkt) { mProtocol.BuildPkt(&pkt, PktType("PSID"), 2u, words); });
}

// The NUL counts as payload: "ä" goes out as 3 bytes for the system name (UTF-8) and as 2 for
// other parameters (Latin-1), an empty text as 1.
int CCmdEngine::SendText(uint32_t id, const QString& value, std::string& reply)
{
    QByteArray bytes = EncodeText(id, value);
    bytes.append('\0');
    return Transact(reply, [this, id, &bytes](pkt_t& pkt) {
        mProtocol.BuildPkt(&pkt, PktType("PSID"), id, unsigned(bytes.size()),
                           reinterpret_cast<const unsigned char*>(bytes.constData()));
    });
}

int CCmdEngine::SetParamString(uint32_t id, const QString& value)
{
    std::string reply;
    return SendText(id, value, reply);
}

int CCmdEngine::SetParamStringReadBack(uint32_t id, const QString& value, QString& reply)
{
    std::string text;
    const int result = SendText(id, value, text);
    if (result == ePktOk)
        reply = QString::fromLatin1(CutAtNul(text));
    return result;
}

// Stops at the first failure: values already written stay on the module. The lock keeps other
// requests out of the whole sequence.
int CCmdEngine::SetNetworkConfig(eNetIf_t netIf, const QString& address, const QString& mask, const QString& gateway)
{
    auto lock = LockTransactions();
    int result = SetStaticIpAddress(netIf, address);
    if (result != ePktOk)
        return result;
    result = SetStaticSubnetMask(netIf, mask);
    if (result != ePktOk)
        return result;
    result = SetStaticGateway(netIf, gateway);
    if (result == ePktOk)
        result = SetIpMode(netIf, kStaticIpMode);
    if (result != ePktOk) {
        qCDebug(lcProtocol) << "Network configuration failed";
        return result;
    }
    // Raised only after address, mask, gateway and mode were accepted, for instance from 7 to 8.
    // Reading and writing it under one lock keeps two callers from storing the same number.
    unsigned applyCount = 0;
    result = GetNetworkApplyCount(netIf, applyCount);
    if (result != ePktOk)
        return result;
    return SetNetworkApplyCount(netIf, int(applyCount + 1));
}

// Sets allowed only when it returns ePktOk. Module types other than eModuleVark are allowed
// without reading the two busy values.
int CCmdEngine::IsUpdateAllowed(bool& allowed)
{
    auto lock = LockTransactions();
    QString name;
    int result = GetModuleName(name);
    if (result != ePktOk)
        return result;
    if (name != ModuleTypeName(eModuleVark)) {
        allowed = true;
        return ePktOk;
    }
    unsigned first = 0;
    unsigned second = 0;
    result = GetParam32(ParamId::VarkBusyFirst, first);
    if (result != ePktOk)
        return result;
    result = GetParam32(ParamId::VarkBusySecond, second);
    if (result != ePktOk)
        return result;
    // Values of 1 and 3 allow the update; 1 and 2 do not.
    const auto idle = [](unsigned v) { return v == 1 || v == 3; };
    allowed = idle(first) && idle(second);
    return ePktOk;
}

bool CCmdEngine::UploadFile(const QString& path)
{
    auto lock = LockTransactions();
    const QByteArray name = TransferFileName(path);
    std::string sent;
    const bool done = mProtocol.SendFile(name.toStdString(), &sent);
    // Remembered even when the transfer failed, and for the latest upload only; SentFileName
    // answers with the local name for other paths.
    mUploadedName = name;
    mSentName = QByteArray::fromStdString(sent);
    return done;
}

QByteArray CCmdEngine::SentFileName(const QString& path)
{
    auto lock = LockTransactions();
    const QByteArray name = TransferFileName(path);
    return name == mUploadedName && !mSentName.isEmpty() ? mSentName : name;
}

QByteArray CCmdEngine::TransferFileName(const QString& path)
{
    return QFile::encodeName(path);
}

// Has to mirror EncodeText, or non-ASCII letters would come back garbled.
QString CCmdEngine::DecodeText(uint32_t id, const std::string& bytes)
{
    const std::string text = CutAtNul(bytes);
    if (id == ParamId::SystemName)
        return QString::fromUtf8(text);
    return QString::fromLatin1(text);
}

QByteArray CCmdEngine::EncodeText(uint32_t id, const QString& text)
{
    if (id == ParamId::SystemName)
        return text.toUtf8();
    return text.toLatin1();
}

// Switching capture off keeps the last texts readable.
void CCmdEngine::SetDebugCapture(bool on)
{
    std::lock_guard lock(mDebugMutex);
    mDebugCapture = on;
}

QString CCmdEngine::GetLastDebugMessage()
{
    std::lock_guard lock(mDebugMutex);
    return mLastDebugMessage;
}

QString CCmdEngine::GetLastDebugText()
{
    std::lock_guard lock(mDebugMutex);
    return mLastDebugText;
}

void CCmdEngine::DebugCommandProtocol(QString message, QString messageTxt)
{
    std::lock_guard lock(mDebugMutex);
    if (!mDebugCapture)
        return;
    mLastDebugMessage = message;
    mLastDebugText = messageTxt;
}

// May return without the lock, so the caller has to check owns_lock(). A waitMs of 0 means one
// try; 25 means up to four, with three pauses of 10 ms between them.
std::unique_lock<std::recursive_mutex> CCmdEngine::TryLockTransactions(int waitMs)
{
    std::unique_lock<std::recursive_mutex> lock(mTransactionMutex, std::try_to_lock);
    for (int waited = 0; !lock.owns_lock() && waited < waitMs; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.try_lock();
    }
    return lock;
}
