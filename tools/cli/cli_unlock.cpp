/*
 * Connects to one chosen module, finds out whether its update lock is set and who left it, and
 * releases it if allowed. Connecting can itself clear the lock, so Run reads the lock only
 * afterwards and combines its value with what the link reports. A lock that is still set needs the
 * force option and then Confirm before anything is written. Successful ends go through Done, the
 * others through the output's Fail.
 */
#include "cli_unlock.h"

#include "cli_link.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cmd_engine.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "pending_resets.h"
#include "update_sequence.h"

#include <QJsonObject>

#include <iostream>
#include <string>

namespace {

constexpr unsigned kUnlocked = 0;

} // namespace

// Finding no lock to release is also a success: the exit code is the same, and only the released
// field tells the two cases apart.
int CCliUnlock::Done(const QString& serial, bool released, const QString& text)
{
    mOutput.Text(text);
    mOutput.Document(QJsonObject{{"ok", true}, {"serial", serial}, {"released", released}, {"text", text}});
    return eExitOk;
}

// Only y or yes counts as consent, after trimming and lower-casing: " YES " releases, "yep" or an
// empty line does not. End of input counts as no, so an unattended run needs the yes option.
bool CCliUnlock::Confirm(const QString& question) const
{
    if (mOptions.yes)
        return true;
    std::fputs(CCliOutput::EscapeLine(question).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line))
        return false;
    const QString answer = QString::fromLocal8Bit(line.c_str()).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

int CCliUnlock::Run()
{
    if (!mOptions.args.isEmpty())
        return mOutput.Fail(eExitUsage, QStringLiteral("unlock takes no arguments"));
    CModuleLink scanLink = NewCliLink();
    const QList<CModuleLink::Found> found = scanLink.Scan(mOptions.settle);
    CModuleChooser chooser(mOptions);
    CModuleLink::Found module;
    if (!chooser.Choose(found, module, scanLink.BusyPorts()))
        return mOutput.Fail(chooser.ExitCode(), chooser.ErrorText(), chooser.ErrorFields());
    const QString serial = module.serial;

    const CPendingResets pending;
    CModuleLink link = NewCliLink();
    // Connecting puts back what an update of this host recorded for the module.
    if (!link.ConnectPath(module.path))
        return mOutput.Fail(eExitModuleFailed,
                            QStringLiteral("could not connect to the module %1 on %2").arg(serial, module.path));
    CCmdEngine* engine = link.Engine();
    unsigned lock = 0;
    if (engine->GetUploadLock(lock) != 0)
        return mOutput.Fail(eExitModuleFailed,
                            QStringLiteral("could not read the update lock of the module %1").arg(serial));
    // Must come before the plain unlocked case below, which would otherwise report released as
    // false for a lock that connecting has just cleared.
    if (lock == kUnlocked && link.PutBackOnConnect())
        return Done(serial, true,
                    QStringLiteral("Released the update lock of %1 that an update of this host had left").arg(serial));
    if (lock == kUnlocked)
        return Done(serial, false, QStringLiteral("The module %1 is not locked for updates").arg(serial));

    const QString otherHost = QStringLiteral("The module %1 is locked for updates, and no update of this host left "
                                             "that lock: another host may be updating it")
                                  .arg(serial);
    if (!mOptions.force)
        return mOutput.Fail(eExitModuleFailed, otherHost + QStringLiteral("; unlock --force releases it anyway"));
    if (!Confirm(otherHost + QStringLiteral(".\nReleasing the lock can break that update. Release it? [y/N] ")))
        return mOutput.Fail(eExitModuleFailed, QStringLiteral("the update lock of %1 was left in place").arg(serial));
    // The chain stops at the first failing call. The lock is read back last, so a module that
    // accepts the writes but still reports a nonzero lock counts as a refusal.
    if (engine->SetUpdateState(eUpdateStateAborted) != 0 || engine->SetUploadLock(0) != 0 ||
        engine->GetUploadLock(lock) != 0 || lock != kUnlocked)
        return mOutput.Fail(eExitModuleFailed,
                            QStringLiteral("the module %1 refused to release its update lock").arg(serial));
    // Reached only after the release was read back, so a refused attempt keeps the recorded
    // put-back.
    pending.Remove(serial);
    return Done(serial, true, QStringLiteral("Released the update lock of %1").arg(serial));
}
