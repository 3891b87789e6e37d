#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The firmware update history of the programs run here goes to a scratch folder.
    QTemporaryDir scratch;
    qputenv("XDG_STATE_HOME", scratch.filePath("state").toLocal8Bit());
    // The update's waits at 0.3 of the real ones: the same steps, in less time.
    qputenv("QLIX_UPDATE_TIMING_SCALE", "0.3");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
