#pragma once

#include "cli_link.h"
#include "cmd_engine.h"
#include "settings_file_check.h"

#include <QJsonObject>
#include <QString>

class CCliOptions;
class CCliOutput;
class CQlix;

// The commands that work on one module: info, set-name, net, upnp, auth, factory-reset, save and
// restore. The arguments are checked before any module is contacted.
class CCliCommands
{
public:
    CCliCommands(const CCliOptions& options, CCliOutput& output) : mOptions(options), mOutput(output) {}
    int Run();

private:
    int CheckInput();
    int CheckSetName();
    int CheckNet();
    int CheckWord(const QStringList& words);
    int CheckSaveFile();
    int CheckRestoreFile();
    int Usage(const QString& text);

    int Execute();
    int Info();
    int SetName();
    int Net();
    int NetStatic(CCmdEngine::eNetIf_t netIf);
    int NetDhcp(CCmdEngine::eNetIf_t netIf);
    // Switches the interface to DHCP, waits for the offer and has the module take it; the exit
    // code (eExitOk with the address, or the reported failure).
    int RunDhcp(CCmdEngine::eNetIf_t netIf, QString& address);
    int Upnp();
    int Auth();
    int FactoryReset();
    int Save();
    int Restore();
    QList<CSettingsFileCheck::Lan> CurrentLans(const CQlix& model) const;

    // "what: result N (text)", exit 1.
    int ModuleFailed(const QString& what, int result);
    // The command's document ("ok": true, the serial number and port, and fields) or text.
    int Succeed(const QString& text, QJsonObject fields = {});
    CCmdEngine* Engine() const { return mLink.Engine(); }
    QString TypeName() const;

    const CCliOptions& mOptions;
    CCliOutput& mOutput;
    CModuleLink mLink = NewCliLink();
    CModuleLink::Found mModule;
};
