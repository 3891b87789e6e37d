#include "usb_bench.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!UsbBench::InMockEnvironment()) {
        std::fprintf(stderr, "usb_tests must run under umockdev-wrapper (it emulates the USB devices)\n");
        return 1;
    }
    // Only the emulated USB devices: no simulated port folder.
    unsetenv("QLIX_VIRTUAL_PORT_DIR");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir scratch;
    qputenv("XDG_STATE_HOME", scratch.filePath("state").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", scratch.filePath("config").toLocal8Bit());
    // The update's waits at 0.3 of the real ones: the same steps, in less time.
    qputenv("QLIX_UPDATE_TIMING_SCALE", "0.3");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
