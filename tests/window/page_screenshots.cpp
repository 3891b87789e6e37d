// Renders every tab of the page of each module type, connected to a simulated module, and the
// "No Device" state, to PNG files in <build>/screenshots for review without a display.
#include "main_window.h"
#include "page_shots.h"
#include "sim_fixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PageScreenshots, EveryPageOfEveryModuleTypeAndNoDevice)
{
    SimFixture sim({"type=ZORLINK,name=Studio Zor,serial=10000001", "type=VARK,name=Stage VARK,serial=10000002",
                    "type=DRAVENIK,name=ZARN Demo,serial=10000003", "type=DRAVENIK-SDI,name=SDI Demo,serial=10000004",
                    "type=VYK3,name=Mystery,serial=10000005"});
    ASSERT_TRUE(sim.Start()) << sim.Error();

    MainWindow window;
    const QString dir = QLIX_SCREENSHOT_DIR;
    QDir(dir).removeRecursively();
    const QStringList files = SavePageShots(window, dir);

    // Three tabs for one-LAN pages, four for the two ZARN pages, three for "No Device".
    const QStringList expected = {"01-ZorLink-Network",
                                  "01-ZorLink-Update",
                                  "01-ZorLink-Info",
                                  "02-Vark-Network",
                                  "02-Vark-Update",
                                  "02-Vark-Info",
                                  "03-ZarnHdmi-Control_Network",
                                  "03-ZarnHdmi-Media_Network",
                                  "03-ZarnHdmi-Update",
                                  "03-ZarnHdmi-Info",
                                  "04-ZarnSdi-Control_Network",
                                  "04-ZarnSdi-Media_Network",
                                  "04-ZarnSdi-Update",
                                  "04-ZarnSdi-Info",
                                  "05-Unknown-Network",
                                  "05-Unknown-Update",
                                  "05-Unknown-Info",
                                  "99-NoDevice-Network",
                                  "99-NoDevice-Update",
                                  "99-NoDevice-Info"};
    ASSERT_EQ(files.size(), expected.size()) << files.join(' ').toStdString();
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i].endsWith(expected[i] + ".png")) << files[i].toStdString();
        const QImage image(files[i]);
        EXPECT_FALSE(image.isNull()) << files[i].toStdString();
        EXPECT_EQ(image.width(), window.width());
    }
}

int main(int argc, char** argv)
{
    QTemporaryDir config; // the window settings of this run go nowhere else
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
