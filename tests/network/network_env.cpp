#include "network_env.h"

#include "app_if.h"

#include <QComboBox>

SimFixture* NetworkWindow::sim = nullptr;
MainWindow* NetworkWindow::window = nullptr;

void NetworkWindow::SetUpTestSuite()
{
    sim = new SimFixture({std::string("type=ZORLINK,serial=") + kZorSerial + ",name=" + kZorName,
                          std::string("type=DRAVENIK,serial=") + kZarnSerial + ",name=" + kZarnName});
    ASSERT_TRUE(sim->Start()) << sim->Error();
    gOperatingMode = 0;
    window = new MainWindow();
    ASSERT_TRUE(WindowDriver::WaitShown(*window)) << "the first discovery did not end";
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
}

void NetworkWindow::TearDownTestSuite()
{
    delete window;
    window = nullptr;
    delete sim;
    sim = nullptr;
}

void NetworkWindow::SetUp()
{
    if (!window || !window->isVisible())
        GTEST_SKIP() << "the window did not start";
}

bool NetworkWindow::Select(const char* serial)
{
    QComboBox* combo = window->GlobalDeviceComboBox();
    int index = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(serial))
            index = i;
    if (index < 0)
        return false;
    if (combo->currentIndex() != index || !window->CmdEngine()->IsConnected()) {
        if (!WindowDriver::SelectEntry(*window, index))
            return false;
    }
    window->DiscardNetworkEdits();
    WindowDriver::Settle(*window, 1500);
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
