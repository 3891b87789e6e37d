// qlixctl through the real Linux platform layer: modules on emulated USB serial devices, found by
// libudev, opened as ttys, answering through the simulator.

#include "cli_runner.h"
#include "linux_serial_if.h"
#include "usb_bench.h"
#include "ylos_image.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

std::string OtherId(unsigned id)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", (id + 1) & 0xffff);
    return text;
}

std::string BuildId(unsigned id)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

QString WriteImage(const QTemporaryDir& dir, const std::string& version)
{
    std::vector<uint8_t> payload(64 * 1024);
    std::mt19937 random(7);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath(QString::fromStdString("fw-" + version + ".ylos"));
    return WriteYlosImage(path.toStdString(), version, payload) ? path : QString();
}

QStringList Column(const QJsonObject& list, const char* key)
{
    QStringList values;
    for (const auto& row : list["modules"].toArray())
        values.append(row.toObject()[key].toVariant().toString());
    return values;
}

} // namespace

// Two modules, listed by USB port (1-2 before 1-4) whatever their tty numbers and the order they
// were attached in, next to devices that are no modules: another vendor's, another product of the
// modules' vendor (upper-case ids for the module on 1-4, as some systems write them), and a tty
// without a USB parent.
class UsbCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBench.AddModule({"type=DRAVENIK,serial=12345678" + kQuick, "ttyACM0", "1-4", 0,
                          QString::fromStdString(BuildId(QLIX_USB_VENDOR_ID)).toUpper().toStdString(), "", true, ""});
        mBench.AddModule({"type=ZORLINK,serial=10000001" + kQuick, "ttyACM3", "1-2", 2, "", "", true, ""});
        mBench.AddOtherUsbTty("1-1", OtherId(QLIX_USB_VENDOR_ID), BuildId(QLIX_USB_PRODUCT_ID), "ttyACM1");
        mBench.AddOtherUsbTty("1-3", BuildId(QLIX_USB_VENDOR_ID), OtherId(QLIX_USB_PRODUCT_ID), "ttyACM2");
        mBench.AddPlainTty("ttyS0");
        ASSERT_TRUE(mBench.Start()) << mBench.Error();
    }

    UsbBench mBench;
};

TEST_F(UsbCli, ListAndInfoFindTheModulesByUsbIdsInPortOrder)
{
    const CliRun list = RunCli({"--json", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonObject doc = list.Document();
    EXPECT_EQ(Column(doc, "port"), QStringList({"/dev/ttyACM3", "/dev/ttyACM0"})) << list.out.toStdString();
    EXPECT_EQ(Column(doc, "serial"), QStringList({"10000001", "12345678"}));
    EXPECT_EQ(Column(doc, "type"), QStringList({"ZORLINK", "DRAVENIK"}));
    EXPECT_EQ(Column(doc, "busy"), QStringList({"false", "false"}));

    const CliRun info = RunCli({"--json", "--serial", "12345678", "info"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_EQ(info.Document()["port"].toString(), "/dev/ttyACM0");
    EXPECT_EQ(info.Document()["index"].toInt(), 1);
    EXPECT_EQ(info.Document()["serial"].toString(), "12345678");

    // By port index, in the same order as the list.
    const CliRun first = RunCli({"--json", "--port", "0", "info"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.Document()["serial"].toString(), "10000001");
}

TEST_F(UsbCli, UpdateFindsTheModuleAgainUnderItsNewTtyAfterTheReboot)
{
    QTemporaryDir dir;
    const QString image = WriteImage(dir, "3.0.0");
    ASSERT_FALSE(image.isEmpty());

    const CliRun run = RunCli({"--serial", "12345678", "update", image, "--yes"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Firmware now 3.0.0")) << run.out.toStdString();
    EXPECT_EQ(mBench.PlugCount("12345678"), 2);
    const std::string tty = mBench.TtyName("12345678");
    EXPECT_NE(tty, "ttyACM0");
    EXPECT_EQ(mBench.Command("get 12345678 fw"), "OK 3.0.0");

    const CliRun list = RunCli({"--json", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(Column(list.Document(), "port"), QStringList({"/dev/ttyACM3", QString::fromStdString("/dev/" + tty)}));
    EXPECT_EQ(Column(list.Document(), "firmware"), QStringList({"2.1.0", "3.0.0"}));
}

// The USB device disappears in the middle of the Kermit transfer (its tty hung up, as when the
// cable is pulled) and returns on another tty two seconds later.
TEST_F(UsbCli, RemovalDuringTheTransferEndsAsACablePull)
{
    QTemporaryDir dir;
    const QString image = WriteImage(dir, "3.0.0");
    ASSERT_FALSE(image.isEmpty());
    ASSERT_EQ(mBench.Command("fault 10000001 unplug=transfer:2000"), "OK");

    const CliRun run = RunCli({"--json", "--serial", "10000001", "update", image, "--yes"});
    ASSERT_FALSE(run.Lines().isEmpty()) << run.err.toStdString();
    const QJsonObject result = run.Lines().last();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(result["result"].toInt(), 3) << run.err.toStdString();
    EXPECT_EQ(result["reason"].toString(), "the module was disconnected during transfer");
    EXPECT_EQ(mBench.Command("get 10000001 fw"), "OK 2.1.0");

    ASSERT_TRUE(mBench.WaitPlugCount("10000001", 2, 10000));
    EXPECT_NE(mBench.TtyName("10000001"), "ttyACM3");
    const CliRun again = RunCli({"--serial", "10000001", "update", image, "--yes"});
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_EQ(mBench.Command("get 10000001 fw"), "OK 3.0.0");
}

// The USB serial number attribute plays no part in finding a module: the module is listed with
// the serial number it reports, whatever the attribute holds or when it is missing.
struct SerialAttributeCase {
    const char* name;
    bool present;
    std::string text;
};

class UsbSerialAttribute : public ::testing::TestWithParam<SerialAttributeCase>
{
};

TEST_P(UsbSerialAttribute, ModuleIsListedWithTheSerialItReports)
{
    const SerialAttributeCase& c = GetParam();
    UsbBench bench;
    bench.AddModule({"type=VARK,serial=55667788", "ttyACM0", "2-1", 0, "", "", c.present, c.text});
    ASSERT_TRUE(bench.Start()) << bench.Error();

    const CliRun list = RunCli({"--json", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(Column(list.Document(), "serial"), QStringList({"55667788"})) << list.out.toStdString();
    const CliRun info = RunCli({"--json", "--serial", "55667788", "info"});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_EQ(info.Document()["port"].toString(), "/dev/ttyACM0");
}

INSTANTIATE_TEST_SUITE_P(Cases, UsbSerialAttribute,
                         ::testing::Values(SerialAttributeCase{"Missing", false, ""},
                                           SerialAttributeCase{"OtherModules", true, "10000001"},
                                           SerialAttributeCase{"Blank", true, "   "},
                                           SerialAttributeCase{"NotText", true, "\xff\xfe\x01"},
                                           SerialAttributeCase{"Long", true, std::string(300, '7')}),
                         [](const ::testing::TestParamInfo<SerialAttributeCase>& info) { return info.param.name; });

// The Linux serial port on an emulated USB tty whose device is removed while the port is open:
// the hang-up closes the port at the next read or write, as a pulled cable does, and the port is
// no longer listed.
struct RemovalCase {
    const char* name;
    bool (*use)(CLinuxSerialIF& port); // true when the operation reported success
};

class UsbPortRemoval : public ::testing::TestWithParam<RemovalCase>
{
};

TEST_P(UsbPortRemoval, ClosesTheOpenPort)
{
    UsbBench bench;
    UsbModulePlace place;
    place.spec = "type=ZORLINK,serial=20000001";
    place.ttyName = "ttyACM0";
    place.busPort = "3-1";
    bench.AddModule(place);
    ASSERT_TRUE(bench.Start()) << bench.Error();
    CLinuxSerialIF port;
    port.Enumerate();
    ASSERT_EQ(port.GetPortCount(), 1);
    EXPECT_EQ(port.GetPortPath(0), "/dev/ttyACM0");
    ASSERT_TRUE(port.Open(0)) << "open error " << port.GetLastOpenError();

    ASSERT_TRUE(bench.Unplug("20000001"));
    EXPECT_FALSE(GetParam().use(port));
    EXPECT_FALSE(port.IsOpen());
    port.Enumerate();
    EXPECT_EQ(port.GetPortCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, UsbPortRemoval,
                         ::testing::Values(RemovalCase{"ReadAvailable",
                                                       [](CLinuxSerialIF& port) {
                                                           unsigned char buffer[16];
                                                           return port.ReadAvailable(buffer, sizeof buffer, 10000) > 0;
                                                       }},
                                           RemovalCase{"Read",
                                                       [](CLinuxSerialIF& port) {
                                                           unsigned char buffer[4];
                                                           return port.Read(buffer, sizeof buffer) > 0;
                                                       }},
                                           RemovalCase{"Write",
                                                       [](CLinuxSerialIF& port) {
                                                           const unsigned char hello[] = "HWDY";
                                                           return port.Write(hello, 4, nullptr);
                                                       }}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });
