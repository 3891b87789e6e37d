#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The firmware update history of the programs run here goes to a scratch folder.
    QTemporaryDir scratch;
    qputenv("XDG_STATE_HOME", scratch.filePath("state").toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
