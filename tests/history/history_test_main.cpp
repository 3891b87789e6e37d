// main of the history tests: an application object for the translators, and a time zone whose
// offset from UTC is not whole hours, so that local times and their offsets are seen to be used.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char** argv)
{
    qputenv("TZ", "America/St_Johns");
    tzset();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
