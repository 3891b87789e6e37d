/*
 * Carries one module's update between the update process and the user. Each message is emitted
 * twice, first as a JSON event tagged with the serial number and then as a line on the shared
 * display. Confirmations are answered through the same display, so a question and a progress bar
 * do not mix on the terminal. After the reboot, polling goes through the module's link. Only
 * progress messages are remembered for LastMessage(); status texts and the reboot notice leave it
 * alone.
 */
#include "cli_update_listener.h"

#include "cli_output.h"
#include "cmd_engine.h"
#include "module_link.h"
#include "progress_display.h"

#include <QJsonObject>

CCliUpdateListener::CCliUpdateListener(const QString& serial, const QString& firmwareFile, bool assumeYes,
                                       CModuleLink& link, CCliOutput& output, CProgressDisplay& display)
    : mSerial(serial), mFirmwareFile(firmwareFile), mAssumeYes(assumeYes), mLink(link), mOutput(output),
      mDisplay(display)
{
}

void CCliUpdateListener::Event(const char* kind, const QString& text)
{
    mOutput.JsonLine(QJsonObject{{"event", QString::fromLatin1(kind)}, {"serial", mSerial}, {"text", text}});
}

void CCliUpdateListener::UpdateStatusMessage(const QString& message)
{
    Event("status", message);
    mDisplay.Message(mSerial, message);
}

void CCliUpdateListener::UpdateProgressMessage(const QString& message)
{
    // The reconnect wait grows its message by one full stop a second: a terminal gets it once.
    const bool waitTick =
        !mLastMessage.isEmpty() && message.startsWith(mLastMessage) &&
        message.mid(mLastMessage.size()).count(QLatin1Char('.')) == message.size() - mLastMessage.size();
    // Stored on every tick, so each message is compared with the one just before it: "Wait.."
    // after "Wait." adds one character, one full stop, and is not displayed again. An exact repeat
    // adds nothing (0 == 0) and is held back too. The JSON event is still sent each time.
    mLastMessage = message;
    Event("message", message);
    if (!waitTick)
        mDisplay.Message(mSerial, message);
}

QString CCliUpdateListener::LastMessage() const
{
    return mLastMessage;
}

void CCliUpdateListener::ResetUpdateProgress(int progressMode)
{
    // A new phase starts from nothing: the engine's fraction still holds the last phase's value.
    mLink.Engine()->SetProgress(0.0f);
    // Must follow the engine's reset: with the old fraction of 1.0 still in place, the sampling
    // thread could raise the new phase to 100 at once, and the shown value never falls.
    mDisplay.Reset(mSerial, progressMode);
}

bool CCliUpdateListener::Confirm(const QString& title, const QString& message)
{
    if (mAssumeYes)
        return true;
    // The three-argument arg() fills all places in one pass, so a "%2" inside the serial number
    // stays as it is.
    const QString answer = mDisplay
                               .Ask(QStringLiteral("[%1] %2\n%3\nConfirm? [y/N] ")
                                        .arg(CCliOutput::EscapeModuleText(mSerial), title, message))
                               .trimmed()
                               .toLower();
    // Anything but y or yes is a refusal, including an empty line and the end of the input, for
    // which Ask() returns an empty string.
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

bool CCliUpdateListener::ConfirmUpdate(const QString& title, const QString& message)
{
    return Confirm(title, message);
}

bool CCliUpdateListener::ConfirmCommit(const QString& title, const QString& message)
{
    return Confirm(title, message);
}

void CCliUpdateListener::AnnounceReboot(const QString& title, const QString& message)
{
    (void)title;
    Event("status", message);
    mDisplay.Message(mSerial, message);
}

bool CCliUpdateListener::PollModuleReturn(const QString& serialNumber)
{
    // Without a serial number from the caller, the module this listener was created for is looked
    // for.
    return mLink.Reconnect(serialNumber.isEmpty() ? mSerial : serialNumber);
}

QStringList CCliUpdateListener::ReturnConflictPorts() const
{
    return mLink.ConflictPorts();
}
