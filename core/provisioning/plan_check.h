#pragma once

#include "plan_file.h"

#include <QList>
#include <QString>
#include <QStringList>

// The checks of a plan against the modules attached now, made before anything is sent: a name
// longer than a new name may be unless it is the module's own, a media
// LAN planned for a module with one LAN, a static address equal to one an attached module keeps
// (the plan leaves that module's LAN as it is), and, as a warning, a gateway outside its LAN's
// subnet. Also gives the values a LAN is to have once the plan is applied.
class CPlanCheck
{
public:
    // An attached module's current settings (every value read) and whether it has a media LAN.
    struct Attached {
        CPlanFile::Module state;
        bool hasMediaLan = false;
    };

    CPlanCheck(const QList<CPlanFile::Module>& plan, const QList<Attached>& attached) : mPlan(plan), mAttached(attached)
    {
    }

    // False when there are errors; warnings do not count.
    bool Run();
    const QStringList& Errors() const { return mErrors; }
    const QStringList& Warnings() const { return mWarnings; }

    // What the LAN is to be: the current values with the planned ones over them; a LAN going to
    // DHCP keeps only the mode.
    static CPlanFile::Lan Target(const CPlanFile::Lan& planned, const CPlanFile::Lan& current);
    // The gateway lies in the subnet of address and mask (all three dotted IPv4).
    static bool GatewayInSubnet(const QString& address, const QString& mask, const QString& gateway);

private:
    struct KeptAddress {
        QString serial;
        QString lan;
    };

    const Attached* FindAttached(const QString& serial) const;
    void CheckModule(const CPlanFile::Module& planned);
    void CheckTarget(const CPlanFile::Module& planned, const char* lan, const CPlanFile::Lan& target);
    void WarnGateway(const CPlanFile::Module& planned, const char* lan, const CPlanFile::Lan& target);
    void CollectKeptAddresses();
    void CheckAddressConflicts(const CPlanFile::Module& planned);

    const QList<CPlanFile::Module>& mPlan;
    const QList<Attached>& mAttached;
    QList<std::pair<QString, KeptAddress>> mKept; // addresses attached modules keep
    QStringList mErrors;
    QStringList mWarnings;
};
