// main of the test programs that drive the window.
#include "scratch_window_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ScratchWindowEnvironment environment;
    QApplication app(argc, argv);
    ScratchWindowEnvironment::ConfigureApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
