#pragma once

#include "cmd_engine.h"
#include "mailbox.h"
#include "module_requests.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class CDhcpWait;
class LinkOwner;
class QTimer;

// Switches module interfaces to DHCP, one after the other, and waits on the link's owner thread for
// the module to be offered an address on each (CDhcpWait: up to 60 polls, 500 ms apart, each poll a
// call of its own, so that other calls run between them); the module takes each offer there, and
// OfferTaken() tells the window. Finished() ends every wait. A module that refuses the mode ends the
// waits at once with "Set Network Configuration failed".
class DhcpRun : public QObject
{
    Q_OBJECT
public:
    struct Offer {
        CCmdEngine::eNetIf_t netIf = CCmdEngine::eNetIfControl;
        CModuleRequests::DhcpOffer taken;
    };

    explicit DhcpRun(LinkOwner* owner, QObject* parent = nullptr);
    ~DhcpRun() override;

    void SetEngine(CCmdEngine* engine) { mEngine = engine; }
    // The interfaces the next wait switches, in this order.
    void SetNetIfs(const QList<CCmdEngine::eNetIf_t>& netIfs);
    QList<CCmdEngine::eNetIf_t> NetIfs() const;

    // Starts a wait for the interfaces set with SetNetIfs (window's thread).
    void StartWait();
    // Ends a running wait at its next poll, without a report (the window goes away, or the module
    // it was started on is disconnected). Any thread.
    void RequestStop() { mStop = true; }
    // From StartWait() until the waits have ended (any thread).
    bool IsRunning() const { return mRunning.load(); }
    // The offer announced by OfferTaken() (window's thread).
    std::optional<Offer> TakeOffer() { return mOffers.Take(); }

signals:
    void PostAppStatusMessage(QString message);
    void OfferTaken();
    void Finished();

private:
    // On the owner's thread.
    void Begin(int index);
    void Step();
    void Finish();

    LinkOwner* mOwner;
    std::atomic<CCmdEngine*> mEngine{nullptr};
    QTimer* mTimer = nullptr; // lives on the owner's thread
    mutable std::mutex mNetIfsMutex;
    QList<CCmdEngine::eNetIf_t> mNetIfs{CCmdEngine::eNetIfControl}; // guarded by mNetIfsMutex
    std::atomic<bool> mStop{false};
    std::atomic<bool> mRunning{false};
    Mailbox<Offer> mOffers;
    // The running wait, on the owner's thread only.
    QList<CCmdEngine::eNetIf_t> mRunNetIfs;
    int mIndex = 0;
    int mAttempts = 0;
    std::unique_ptr<CDhcpWait> mWait;
};
