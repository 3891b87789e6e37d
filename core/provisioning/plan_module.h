#pragma once

#include "cmd_engine.h"
#include "module_link.h"
#include "plan_file.h"
#include "serial_if.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CErrorReportIF;

// One attached module of a plan's export or application, on its own link: reads its settings
// (every read checked), tells what differs from its plan entry, writes only that with the flows of
// the single commands (net, DHCP wait, set-name, upnp, auth) and reads everything back.
class CPlanModule
{
public:
    // A setting whose value differs from the plan (column name, current and planned value).
    struct Difference {
        QString setting;
        QString current;
        QString planned;
    };
    // A group of settings (name, control, media, upnp, web_auth) that could not be applied.
    struct Failure {
        QString setting;
        QString reason;
    };

    // serial: the port of the module's own link; report: told of ports it may not open (may be null).
    CPlanModule(const CModuleLink::Found& found, std::unique_ptr<CSerialIF> serial, CErrorReportIF* report);

    // A set flag stops the work between steps: a module not yet read is not read, a setting not
    // yet written is not written (each named as a failure). Null: never stopped.
    void SetCancel(const std::atomic<bool>* cancel) { mCancel = cancel; }

    const CModuleLink::Found& Found() const { return mFound; }
    // Connects and reads the settings; false with Error() set.
    bool ConnectAndRead();
    void Disconnect() { mLink.Disconnect(); }
    bool IsRead() const { return mRead; }
    QString Error() const { return mError; }

    const CPlanFile::Module& State() const { return mState; }
    bool HasMediaLan() const { return mHasMediaLan; }
    QString TypeName() const { return mType; }
    // The state as an export writes it: a DHCP LAN without its addresses, no media LAN on a
    // one-LAN module.
    CPlanFile::Module AsPlan() const;

    QList<Difference> Differences(const CPlanFile::Module& plan) const;
    // Writes what differs from the plan and reads back. Needs ConnectAndRead() first.
    void Apply(const CPlanFile::Module& plan);
    // What differed when Apply() started.
    const QList<Difference>& Applied() const { return mApplied; }
    const QStringList& Changed() const { return mChanged; }
    const QList<Failure>& Failures() const { return mFailures; }

private:
    bool ReadState(CPlanFile::Module& state);
    bool ReadLan(CCmdEngine::eNetIf_t netIf, CPlanFile::Lan& lan);
    bool ReadFailed(const QString& what, int result);
    QStringList DifferingGroups(const CPlanFile::Module& plan) const;
    bool Write(const QString& group, const CPlanFile::Module& plan);
    bool WriteName(const QString& name);
    bool WriteWebAuth(const QString& planned);
    bool WriteLan(const QString& group, CCmdEngine::eNetIf_t netIf, const CPlanFile::Lan& target);
    void ReadBack(const CPlanFile::Module& plan, const QStringList& written);
    bool Fail(const QString& group, const QString& reason);
    CCmdEngine* Engine() const { return mLink.Engine(); }
    bool Cancelled() const { return mCancel != nullptr && mCancel->load(); }

    CModuleLink::Found mFound;
    CModuleLink mLink;
    const std::atomic<bool>* mCancel = nullptr;
    CPlanFile::Module mState;
    bool mHasMediaLan = false;
    bool mRead = false;
    QString mType;
    QString mError;
    QList<Difference> mApplied;
    QStringList mChanged;
    QList<Failure> mFailures;
};
