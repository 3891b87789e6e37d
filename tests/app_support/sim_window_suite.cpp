/*
 * Keeps one simulator, image folder and window alive for a whole test suite in static members and
 * offers the steps that drive them. StartSuite has to come first, because the selection, waiting
 * and reset helpers dereference window or sim without a check.
 */
#include "sim_window_suite.h"

#include "window_driver.h"

#include <QComboBox>

const char kQuickModuleTimings[] = ",verifyms=300,commitms=1200,rebootms=1500";

SimFixture* SimWindowSuite::sim = nullptr;
QTemporaryDir* SimWindowSuite::images = nullptr;
QString SimWindowSuite::image;
MainWindow* SimWindowSuite::window = nullptr;

void SimWindowSuite::StartSuite(const std::vector<std::string>& specs)
{
    sim = new SimFixture(specs);
    ASSERT_TRUE(sim->Start()) << sim->Error();
    images = new QTemporaryDir;
    window = new MainWindow;
    ASSERT_TRUE(WindowDriver::WaitShown(*window));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
}

void SimWindowSuite::StopSuite()
{
    // The window goes before the simulator, so it does not outlive the modules it is connected to.
    // The null pointers let SetUp tell that nothing is running.
    delete window;
    window = nullptr;
    delete images;
    images = nullptr;
    delete sim;
    sim = nullptr;
}

void SimWindowSuite::SetUp()
{
    if (!window || !window->isVisible())
        GTEST_SKIP() << "the window did not start";
}

int SimWindowSuite::EntryOf(const char* serial)
{
    QComboBox* combo = window->GlobalDeviceComboBox();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(serial))
            return i;
    return -1;
}

bool SimWindowSuite::Select(const char* serial)
{
    // As a user does: a module is chosen once the scan that lists it has ended (a module that has
    // just come back from an update is listed again by such a scan).
    if (!WindowDriver::WaitIdle(*window))
        return false;
    const int index = EntryOf(serial);
    // Choosing the entry is not enough: the serial number last connected must match too, so a
    // connection to another module counts as a failure.
    return index >= 0 && WindowDriver::SelectEntry(*window, index) && window->LastConnectedSerialNumber() == serial;
}

bool SimWindowSuite::WaitUpdateOver(int timeoutMs)
{
    return WindowDriver::WaitFor([] { return !window->HasUpdateWorkers() && !window->IsUpdating(); }, timeoutMs);
}

void SimWindowSuite::ResetUpdateState(const char* serial)
{
    sim->SetParam(serial, "updatestate", "0");
    sim->SetParam(serial, "lock", "0");
}
