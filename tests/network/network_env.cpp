/*
 * Starts a suite with two simulated modules, then lets tests choose one through the window and
 * read or write simulator parameters directly, without going through the window.
 */
#include "network_env.h"

#include "app_if.h"

#include <QComboBox>

void NetworkWindow::SetUpTestSuite()
{
    gOperatingMode = 0;
    StartSuite({std::string("type=ZORLINK,serial=") + kZorSerial + ",name=" + kZorName,
                std::string("type=DRAVENIK,serial=") + kZarnSerial + ",name=" + kZarnName});
}

bool NetworkWindow::Select(const char* serial)
{
    const int index = EntryOf(serial);
    if (index < 0)
        return false;
    QComboBox* combo = window->GlobalDeviceComboBox();
    // A matching entry alone is not enough: without a live connection the entry is selected again.
    if (combo->currentIndex() != index || !window->CmdEngine()->IsConnected()) {
        if (!WindowDriver::SelectEntry(*window, index))
            return false;
    }
    window->DiscardNetworkEdits();
    WindowDriver::Settle(*window, 1500);
    // Guards against a connection that ended up on another module than the requested one.
    return window->LastConnectedSerialNumber() == serial;
}

QString NetworkWindow::Sim(const char* serial, const char* param)
{
    return QString::fromStdString(sim->GetParam(serial, param));
}

bool NetworkWindow::SetSim(const char* serial, const char* param, const QString& value)
{
    return sim->SetParam(serial, param, value.toStdString());
}

bool NetworkWindow::WaitSim(const char* serial, const char* param, const QString& value, int timeoutMs)
{
    return WindowDriver::WaitFor([&] { return Sim(serial, param) == value; }, timeoutMs);
}
