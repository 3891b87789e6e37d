/*
 * Runs one command against one module and turns the outcome into output plus an exit code. Run()
 * first tests the arguments, then scans, chooses and connects, and passes control to the handler
 * for the command word. Handlers share mOptions for their arguments and mModule for the module's
 * serial and port, so they depend on the argument checks and the choice having come first.
 * Handlers other than Info() report through Succeed(), ModuleFailed(), Usage() or mOutput.Fail()
 * and hand the resulting exit code back up. Save() and Restore() share TypeName() as the name of
 * the settings group.
 */
#include "cli_commands.h"

#include "address_checks.h"
#include "cli_options.h"
#include "cli_output.h"
#include "dhcp_wait.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "module_reader.h"
#include "pkt_result_text.h"
#include "qlix.h"
#include "qlix_ip.h"
#include "settings_file_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Compared with QString::size(), which counts UTF-16 units: 63 plain letters pass, while 32
// characters that each need a surrogate pair count as 64 and are refused.
constexpr int kMaxNameLength = 63;

} // namespace

// Reports and returns in one expression, so a check can end with "return Usage(...)". Run() takes
// a nonzero code as failure, so what comes back here must differ from eExitOk.
int CCliCommands::Usage(const QString& text)
{
    return mOutput.Fail(eExitUsage, text);
}

// Save() writes its settings under this text and Restore() hands it to the file check, so a change
// to the wording also changes the group name in saved files.
QString CCliCommands::TypeName() const
{
    return ModuleTypeName(Engine()->GetModuleId());
}

// ---------------------------------------------------------------------------------------------
// Argument checks: nothing has been sent yet.

int CCliCommands::CheckInput()
{
    const QString& command = mOptions.command;
    if (command == QLatin1String("info"))
        return mOptions.args.isEmpty() ? eExitOk : Usage(QStringLiteral("info takes no arguments"));
    if (command == QLatin1String("set-name"))
        return CheckSetName();
    if (command == QLatin1String("net"))
        return CheckNet();
    if (command == QLatin1String("upnp"))
        return CheckWord({"on", "off"});
    if (command == QLatin1String("auth"))
        return CheckWord({"disable"});
    if (command == QLatin1String("factory-reset")) {
        if (!mOptions.args.isEmpty())
            return Usage(QStringLiteral("factory-reset takes no arguments"));
        // Stray arguments are refused before the consent test, so "factory-reset now --yes" fails
        // on the argument. FactoryReset() itself does not look at the option again.
        return mOptions.yes ? eExitOk
                            : Usage(QStringLiteral("factory-reset needs --yes: all settings, including "
                                                   "network settings, will be reverted to factory defaults"));
    }
    if (command == QLatin1String("save"))
        return CheckSaveFile();
    // A word matched by no branch above lands here and is checked as a restore, just as Execute()
    // would run it as one. A new command therefore needs a branch in both methods.
    return CheckRestoreFile();
}

int CCliCommands::CheckSetName()
{
    if (mOptions.args.size() != 1)
        return Usage(QStringLiteral("set-name needs exactly one NAME"));
    const QString& name = mOptions.args.first();
    // Trimming serves this test only: the length below is taken from the untrimmed name, and
    // SetName() sends it with its outer spaces.
    if (name.trimmed().isEmpty())
        return Usage(QStringLiteral("the system name must not be blank"));
    if (name.size() > kMaxNameLength)
        return Usage(QStringLiteral("the system name has %1 characters, at most %2 are allowed")
                         .arg(name.size())
                         .arg(kMaxNameLength));
    return eExitOk;
}

int CCliCommands::CheckNet()
{
    const QStringList& args = mOptions.args;
    // The size is tested before args[0] is read, so an empty list is never indexed. "dhcp" with an
    // extra word fails here and gets the general usage text from the next test.
    if (args.size() == 1 && args[0] == QLatin1String("dhcp"))
        return eExitOk;
    if (args.isEmpty() || args[0] != QLatin1String("static"))
        return Usage(QStringLiteral("net needs \"static ADDRESS MASK GATEWAY\" or \"dhcp\""));
    // Four words are "static" itself and its three values. NetStatic() reads args[1] to args[3]
    // without a test of its own and relies on this count.
    if (args.size() != 4)
        return Usage(QStringLiteral("net static needs ADDRESS MASK GATEWAY"));
    if (!CAddressChecks::IsValidIpAddress(args[1]))
        return Usage(QStringLiteral("Invalid IP Address: %1").arg(args[1]));
    if (!CAddressChecks::IsValidSubnetMask(args[2]))
        return Usage(QStringLiteral("Invalid subnet mask: %1").arg(args[2]));
    // With the media option the gateway may be an empty word, but it must still be present to make
    // up the count of four. A blank such as " " is not empty and goes through the address check.
    const bool emptyMediaGateway = mOptions.media && args[3].isEmpty();
    if (!emptyMediaGateway && !CAddressChecks::IsValidIpAddress(args[3]))
        return Usage(QStringLiteral("Invalid gateway address: %1").arg(args[3]));
    return eExitOk;
}

int CCliCommands::CheckWord(const QStringList& words)
{
    // The comparison is exact and case-sensitive, so "ON" is refused. For upnp the message reads
    // "upnp needs one of: on, off".
    if (mOptions.args.size() != 1 || !words.contains(mOptions.args.first()))
        return Usage(QStringLiteral("%1 needs one of: %2").arg(mOptions.command, words.join(QStringLiteral(", "))));
    return eExitOk;
}

int CCliCommands::CheckSaveFile()
{
    if (mOptions.args.size() != 1 || mOptions.args.first().isEmpty())
        return Usage(QStringLiteral("save needs exactly one FILE"));
    const QFileInfo file(mOptions.args.first());
    if (file.isDir())
        return Usage(QStringLiteral("Cannot open file %1: it is a directory.").arg(file.filePath()));
    // An existing file must be writable itself; for a new one, the directory that will hold it
    // must be. A path into a directory that does not exist is refused too, since that directory
    // does not count as writable. This is an early answer only: Save() still tests each write.
    if (file.exists() ? !file.isWritable() : !QFileInfo(file.absolutePath()).isWritable())
        return Usage(QStringLiteral("Cannot open file %1: not writable.").arg(file.filePath()));
    return eExitOk;
}

namespace {
// The largest settings file restored (one module's settings are well under 1 KiB).
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;
} // namespace

int CCliCommands::CheckRestoreFile()
{
    if (mOptions.args.size() != 1 || mOptions.args.first().isEmpty())
        return Usage(QStringLiteral("restore needs exactly one FILE"));
    QFile file(mOptions.args.first());
    // Only access and size are settled here. The contents are judged in Restore(), because that
    // needs the type and current values of the connected module.
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Usage(QStringLiteral("Cannot open file %1: %2.").arg(file.fileName(), file.errorString()));
    // Read no further than the limit: the file may be a device that never ends.
    if (file.read(kMaxSettingsFileBytes + 1).size() > kMaxSettingsFileBytes)
        return Usage(QStringLiteral("Cannot open file %1: it is larger than %2 KiB, the most a settings file may have.")
                         .arg(file.fileName())
                         .arg(kMaxSettingsFileBytes / 1024));
    return eExitOk;
}

// ---------------------------------------------------------------------------------------------
// Running the command on the chosen module.

int CCliCommands::Run()
{
    // Relies on eExitOk being zero: any other code ends the run before a scan is made.
    if (int code = CheckInput())
        return code;
    CModuleChooser chooser(mOptions);
    const QList<CModuleLink::Found> found = chooser.Scan(mLink);
    // Choose() fills mModule, which the connection, the handlers and the result fields below all
    // use. When it fails, the chooser holds the exit code, text and fields to report.
    if (!chooser.Choose(found, mModule, mLink.BusyPorts()))
        return mOutput.Fail(chooser.ExitCode(), chooser.ErrorText(), chooser.ErrorFields());
    if (!mLink.Connect(mModule.index))
        return mOutput.Fail(eExitNoModule,
                            QStringLiteral("could not connect to module %1").arg(CModuleChooser::Describe(mModule)));
    // Handlers return early from many places. Keeping their code here lets each of those returns
    // pass through the single Disconnect() below, so a handler must not disconnect by itself.
    const int code = Execute();
    mLink.Disconnect();
    return code;
}

int CCliCommands::Execute()
{
    // The handlers read mOptions.args without testing its size, which holds only because
    // CheckInput() has settled the arguments for this same command word.
    const QString& command = mOptions.command;
    if (command == QLatin1String("info"))
        return Info();
    if (command == QLatin1String("set-name"))
        return SetName();
    if (command == QLatin1String("net"))
        return Net();
    if (command == QLatin1String("upnp"))
        return Upnp();
    if (command == QLatin1String("auth"))
        return Auth();
    if (command == QLatin1String("factory-reset"))
        return FactoryReset();
    if (command == QLatin1String("save"))
        return Save();
    return Restore();
}

int CCliCommands::ModuleFailed(const QString& what, int result)
{
    // The exit code is the same for any module error; the particular number survives in the
    // "result" field and in the described text.
    return mOutput.Fail(eExitModuleFailed, QStringLiteral("%1: %2").arg(what, CPktResultText::Describe(result)),
                        QJsonObject{{"serial", mModule.serial},
                                    {"port", mModule.path},
                                    {"result", result},
                                    {"resultText", CPktResultText::Text(result)}});
}

int CCliCommands::Succeed(const QString& text, QJsonObject fields)
{
    // The fields are a copy, so the caller's object stays as it was. Inserting replaces an
    // existing key: "ok", "serial" or "port" given by a handler would be overwritten here.
    fields.insert("ok", true);
    fields.insert("serial", mModule.serial);
    fields.insert("port", mModule.path);
    mOutput.Document(fields);
    mOutput.Text(text);
    return eExitOk;
}

int CCliCommands::Info()
{
    // The readable text is made from the same JSON object as the document, so both show one
    // reading of the module.
    const QJsonObject info = CModuleReader(Engine()).Describe(mModule.path, mModule.index);
    mOutput.Document(info);
    mOutput.Text(CModuleReader::DescribeText(info));
    // What could be read has been printed by now, even if some values are missing. An incomplete
    // reading then adds a diagnostic naming the gaps and ends with the module failure code.
    if (info["ok"].toBool())
        return eExitOk;
    QStringList unread;
    for (const QJsonValue& field : info["unread"].toArray())
        unread.append(field.toString());
    mOutput.Diagnostic(QStringLiteral("qlixctl: %1: not read (the module did not answer in time or refused): %2")
                           .arg(CModuleChooser::Describe(mModule), unread.join(QStringLiteral(", "))));
    return eExitModuleFailed;
}

int CCliCommands::SetName()
{
    const QString& name = mOptions.args.first();
    QString reply;
    if (int result = Engine()->SetSystemName(name, reply))
        return ModuleFailed(QStringLiteral("Set Module Name failed with error %1").arg(result), result);
    QString stored;
    // The name is read back so that the result shows what the module stored, not what was asked
    // for. If this read fails, the command fails although the module has already accepted the new
    // name.
    if (int result = Engine()->GetSystemName(stored))
        return ModuleFailed(QStringLiteral("Could not read the system name back"), result);
    // Only the readable line is escaped; the JSON field carries the stored name unchanged.
    return Succeed(QStringLiteral("System name: %1").arg(CCliOutput::EscapeModuleText(stored)),
                   {{"systemName", stored}});
}

int CCliCommands::Net()
{
    const CCmdEngine::eNetIf_t netIf = mOptions.media ? CCmdEngine::eNetIfMedia : CCmdEngine::eNetIfControl;
    // Whether there is a media LAN depends on the module type, known only once connected. That is
    // why this usage error is raised here and not in CheckNet().
    if (mOptions.media && !HasMediaLan(Engine()->GetModuleId()))
        return Usage(QStringLiteral("module %1 (%2) has no media LAN").arg(mModule.serial, TypeName()));
    // CheckNet() let through just "dhcp" and "static", so anything other than "dhcp" means static.
    return mOptions.args.first() == QLatin1String("dhcp") ? NetDhcp(netIf) : NetStatic(netIf);
}

int CCliCommands::NetStatic(CCmdEngine::eNetIf_t netIf)
{
    const QStringList& args = mOptions.args;
    // The checks saw the words as typed; the module and the output get the trimmed text. An empty
    // media gateway stays empty.
    const QString address = args[1].trimmed();
    const QString mask = args[2].trimmed();
    const QString gateway = args[3].trimmed();
    if (int result = Engine()->SetNetworkConfig(netIf, address, mask, gateway))
        return ModuleFailed(QStringLiteral("Set Network Configuration failed"), result);
    const QString lan = netIf == CCmdEngine::eNetIfMedia ? "media" : "control";
    return Succeed(QStringLiteral("%1 LAN: static %2 mask %3 gateway %4")
                       .arg(lan == "media" ? "Media" : "Control", address, mask, gateway),
                   {{"lan", lan}, {"mode", "static"}, {"address", address}, {"mask", mask}, {"gateway", gateway}});
}

int CCliCommands::NetDhcp(CCmdEngine::eNetIf_t netIf)
{
    QString address;
    // RunDhcp() has already reported a failure, so its code is passed on without another message.
    // The address is filled in only on success.
    if (int code = RunDhcp(netIf, address))
        return code;
    const QString lan = netIf == CCmdEngine::eNetIfMedia ? "media" : "control";
    return Succeed(QStringLiteral("%1 LAN: DHCP, address %2").arg(lan == "media" ? "Media" : "Control", address),
                   {{"lan", lan}, {"mode", "dhcp"}, {"address", address}});
}

int CCliCommands::RunDhcp(CCmdEngine::eNetIf_t netIf, QString& address)
{
    mOutput.Diagnostic(QStringLiteral("Obtaining IP Address from DHCP..."));
    CDhcpWait wait(Engine(), netIf);
    // The wait comes first because the two questions after it, the mode result and the offer, are
    // about its outcome.
    const bool offered = wait.WaitForOffer();
    // Tested before the missing offer, so a module that refused the mode change is reported with
    // its own error number and not as a DHCP server that gave no address.
    if (int result = wait.ModeResult())
        return ModuleFailed(QStringLiteral("Set Network Configuration failed"), result);
    if (!offered)
        return mOutput.Fail(eExitModuleFailed, QStringLiteral("Could not obtain IP address from DHCP"),
                            {{"serial", mModule.serial}, {"port", mModule.path}});
    // An offer alone does not finish the job: success is returned, and the caller's address set,
    // only after the offer has been applied.
    if (int result = wait.ApplyOffer())
        return ModuleFailed(QStringLiteral("Set Network Configuration failed"), result);
    address = wait.GetOfferedAddress();
    return eExitOk;
}

int CCliCommands::Upnp()
{
    const bool on = mOptions.args.first() == QLatin1String("on");
    // Acts on the control LAN whatever the media option says. Since CheckWord() admits two words,
    // a word that is not "on" is "off".
    if (int result = Engine()->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, on))
        return ModuleFailed(QStringLiteral("Could not switch the UPnP host"), result);
    return Succeed(QStringLiteral("UPnP host %1").arg(on ? "enabled" : "disabled"), {{"upnp", on}});
}

int CCliCommands::Auth()
{
    bool enabled = false;
    if (int result = Engine()->GetWebAuthEnabled(enabled))
        return ModuleFailed(QStringLiteral("Could not read the web authentication state"), result);
    // Nothing is written in this case, so the web password is left alone as well; "changed" tells
    // the two successful outcomes apart.
    if (!enabled)
        return Succeed(QStringLiteral("Authentication is already disabled."), {{"webAuth", false}, {"changed", false}});
    if (int result = Engine()->SetWebAuthEnabled(false))
        return ModuleFailed(QStringLiteral("Could not disable authentication"), result);
    // By now authentication is off, and a failed reset does not turn it on again. The message
    // names both halves so the user knows which one took effect.
    if (int result = Engine()->ResetWebPassword())
        return ModuleFailed(QStringLiteral("Authentication disabled, but the password reset failed"), result);
    return Succeed(QStringLiteral("Authentication disabled and password reset to factory default."),
                   {{"webAuth", false}, {"changed", true}});
}

int CCliCommands::FactoryReset()
{
    if (int result = Engine()->RevertToFactory())
        return ModuleFailed(QStringLiteral("Factory reset failed"), result);
    return Succeed(QStringLiteral("Settings reverted to factory defaults."), {{"factoryReset", true}});
}

int CCliCommands::Save()
{
    const QString path = mOptions.args.first();
    QStringList unread;
    const std::unique_ptr<CQlix> model = CModuleReader(Engine()).ReadModel(unread);
    // A value not read would be saved as the model's default, and a restore would send it.
    static const QRegularExpression kSaved(QStringLiteral("^(control|media)\\.(mode|address|mask|gateway)$"));
    // Keeps only the names that match in full: "control.mask" or "media.gateway" stops the save,
    // while an unread value outside this pattern is dropped and does not.
    unread = unread.filter(kSaved);
    if (!unread.isEmpty())
        return mOutput.Fail(
            eExitModuleFailed,
            QStringLiteral("%1: could not read %2; nothing was saved to %3")
                .arg(CModuleChooser::Describe(mModule), unread.join(QStringLiteral(", ")), path),
            {{"serial", mModule.serial}, {"port", mModule.path}, {"unread", QJsonArray::fromStringList(unread)}});
    // The settings are made in a scratch file, then replace the chosen file in one step once they
    // are complete: a failure leaves an existing file as it was.
    QTemporaryDir scratch;
    const QString scratchPath = scratch.filePath(QStringLiteral("settings.ini"));
    {
        // The inner block ends the life of the QSettings object before the scratch file is opened
        // for reading.
        QSettings settings(scratchPath, QSettings::IniFormat);
        settings.beginGroup(TypeName());
        model->SaveSettings(&settings);
        settings.endGroup();
        // Forces the write now. QSettings may otherwise delay it, and the status tested next would
        // not yet show a write error.
        settings.sync();
        if (!scratch.isValid() || settings.status() != QSettings::NoError)
            return mOutput.Fail(eExitUsage, QStringLiteral("Cannot write file %1.").arg(path));
    }
    QFile written(scratchPath);
    if (!written.open(QIODevice::ReadOnly))
        return mOutput.Fail(eExitUsage, QStringLiteral("Cannot write file %1: %2.").arg(path, written.errorString()));
    QSaveFile file(path);
    // The steps stop at the first failure. QSaveFile replaces the target only in commit(), so a
    // failed open or write leaves the chosen file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(written.readAll()) < 0 || !file.commit())
        return mOutput.Fail(eExitUsage, QStringLiteral("Cannot write file %1: %2.").arg(path, file.errorString()));
    return Succeed(QStringLiteral("Settings of %1 saved to %2").arg(TypeName(), path),
                   {{"file", path}, {"group", TypeName()}});
}

namespace {

QString LanName(CCmdEngine::eNetIf_t netIf)
{
    return netIf == CCmdEngine::eNetIfMedia ? QStringLiteral("media LAN") : QStringLiteral("control LAN");
}

} // namespace

// The module's LANs now, media first where there is one: they stand in for keys a file lacks.
QList<CSettingsFileCheck::Lan> CCliCommands::CurrentLans(const CQlix& model) const
{
    QList<CSettingsFileCheck::Lan> lans;
    // A model that is not a CQlixIP yields the control LAN alone. For both LANs, mode 1 counts as
    // DHCP and any other value as static.
    if (const auto* media = dynamic_cast<const CQlixIP*>(&model))
        lans.append({CCmdEngine::eNetIfMedia, media->GetMediaIpMode() == 1, media->GetMediaIpAddress(),
                     media->GetMediaSubnetMask(), media->GetMediaGatewayAddress()});
    lans.append({CCmdEngine::eNetIfControl, model.GetIpMode() == 1, model.GetIpAddress(), model.GetSubnetMask(),
                 model.GetGatewayAddress()});
    return lans;
}

int CCliCommands::Restore()
{
    const QString path = mOptions.args.first();
    QStringList unread;
    // Unlike in Save(), the unread names are not filtered here: the whole list goes to the check,
    // since it matters only if the file leaves such a value out.
    const std::unique_ptr<CQlix> model = CModuleReader(Engine()).ReadModel(unread);
    // The module's values stand in for keys the file lacks: the check refuses a file that would
    // fall back on one that could not be read (a module failure, not bad input).
    CSettingsFileCheck check(TypeName(), CurrentLans(*model), unread);
    // The whole file is judged before the first setting is sent, so a bad entry near its end
    // cannot leave the module half restored.
    if (!check.Check(path)) {
        for (const QString& error : check.Errors())
            mOutput.Diagnostic(QStringLiteral("qlixctl: ") + error);
        // Each error has gone out as its own diagnostic; this adds one summary and repeats the
        // full list in the fields for programs that read the output.
        return mOutput.Fail(check.FallsBackOnUnread() ? eExitModuleFailed : eExitUsage,
                            QStringLiteral("%1 cannot be restored to %2; nothing was sent")
                                .arg(path, CModuleChooser::Describe(mModule)),
                            {{"serial", mModule.serial},
                             {"port", mModule.path},
                             {"errors", QJsonArray::fromStringList(check.Errors())}});
    }
    // Every step in order: the static LANs, the UPnP switch, then the DHCP flows.
    QStringList steps;
    // This order must match the sending loops below, because written.size() serves as the index of
    // the current step. With a static media LAN, a UPnP switch and a DHCP control LAN the list is
    // "media LAN network configuration", "UPnP setting", "control LAN DHCP mode".
    for (const CSettingsFileCheck::Lan& lan : check.Lans()) {
        if (!lan.dhcp)
            steps.append(LanName(lan.netIf) + QStringLiteral(" network configuration"));
    }
    if (check.SetsUpnp())
        steps.append(QStringLiteral("UPnP setting"));
    for (const CSettingsFileCheck::Lan& lan : check.Lans()) {
        if (lan.dhcp)
            steps.append(LanName(lan.netIf) + QStringLiteral(" DHCP mode"));
    }
    QStringList written;
    // Captures by reference, so it sees the progress at the moment of the call. With one step
    // written, steps[1] is the refused one, and it also heads the "not written" list. Steps
    // already written are reported, not undone.
    const auto refused = [&](int result) {
        const QString step = steps.at(written.size());
        const QStringList notWritten = steps.mid(written.size());
        QString text = QStringLiteral("Restoring %1 failed: the module refused the %2").arg(path, step);
        text += QStringLiteral("; written: %1; not written: %2")
                    .arg(written.isEmpty() ? QStringLiteral("nothing") : written.join(QStringLiteral(", ")),
                         notWritten.join(QStringLiteral(", ")));
        return mOutput.Fail(eExitModuleFailed, QStringLiteral("%1: %2").arg(text, CPktResultText::Describe(result)),
                            {{"serial", mModule.serial},
                             {"port", mModule.path},
                             {"result", result},
                             {"resultText", CPktResultText::Text(result)},
                             {"written", QJsonArray::fromStringList(written)},
                             {"notWritten", QJsonArray::fromStringList(notWritten)}});
    };
    for (const CSettingsFileCheck::Lan& lan : check.Lans()) {
        if (lan.dhcp)
            continue;
        if (int result = Engine()->SetNetworkConfig(lan.netIf, lan.address, lan.mask, lan.gateway))
            return refused(result);
        // The index is taken before the list grows: with nothing written this appends steps[0],
        // the step that has just succeeded.
        written.append(steps.at(written.size()));
    }
    if (check.SetsUpnp()) {
        if (int result = Engine()->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, check.Upnp()))
            return refused(result);
        written.append(steps.at(written.size()));
    }
    for (const CSettingsFileCheck::Lan& lan : check.Lans()) {
        if (!lan.dhcp)
            continue;
        QString address;
        // RunDhcp() has already reported the failure through mOutput, so going through refused()
        // would report it twice. Only the progress is added, with the failed LAN first among the
        // steps not written.
        if (int code = RunDhcp(lan.netIf, address)) {
            mOutput.Diagnostic(
                QStringLiteral("qlixctl: restoring %1: written: %2; not written: %3")
                    .arg(path, written.isEmpty() ? QStringLiteral("nothing") : written.join(QStringLiteral(", ")),
                         steps.mid(written.size()).join(QStringLiteral(", "))));
            return code;
        }
        written.append(steps.at(written.size()));
    }
    // Reaching this point means every planned step succeeded, so "written" equals the full list in
    // the order sent.
    return Succeed(QStringLiteral("Settings of %1 restored from %2").arg(TypeName(), path),
                   {{"file", path}, {"group", TypeName()}, {"written", QJsonArray::fromStringList(written)}});
}
