// The plan file's reading and writing, and the values a LAN is to have, without modules.

#include "plan_check.h"
#include "plan_file.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanFile, WhatExportWritesReadsBackTheSameInBothFormats)
{
    CPlanFile::Module odd;
    odd.serial = "1";
    odd.name = " Hall \"B\", left;\nrow 2 ";
    odd.control = {"static", "10.0.0.5", "255.255.255.0", "10.0.0.1"};
    odd.media = {"dhcp", "", "", ""};
    odd.upnp = "off";
    odd.webAuth = "on";
    CPlanFile::Module plain;
    plain.serial = "2";
    plain.name = "Desk";
    plain.control = {"dhcp", "", "", ""};
    const QList<CPlanFile::Module> modules = {odd, plain};

    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "csv");
        CPlanFile plan;
        ASSERT_TRUE(json ? plan.ParseJson(CPlanFile::ToJson(modules)) : plan.ParseCsv(CPlanFile::ToCsv(modules)))
            << plan.Errors().join('\n').toStdString();
        ASSERT_EQ(plan.Modules().size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(plan.Modules()[i].serial, modules[i].serial);
            EXPECT_EQ(plan.Modules()[i].name, modules[i].name);
            EXPECT_EQ(plan.Modules()[i].control, modules[i].control);
            EXPECT_EQ(plan.Modules()[i].media, modules[i].media);
            EXPECT_EQ(plan.Modules()[i].upnp, modules[i].upnp);
            EXPECT_EQ(plan.Modules()[i].webAuth, modules[i].webAuth);
        }
    }
}

// A name a spreadsheet would run as a formula is exported behind an apostrophe (as spreadsheets
// expect for text), and reads back as the same name; a name with an apostrophe of its own too.
TEST(PlanFile, FormulaLikeNamesAreExportedAsTextAndReadBackUnchanged)
{
    struct Case {
        QString name;
        QString cell; // the name's cell as exported (after CSV quoting)
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"'=already", "''=already"},
        {"'plain", "'plain"},
        {"A=B-C", "A=B-C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CPlanFile::Module module;
        module.serial = "1";
        module.name = c.name;
        const QByteArray csv = CPlanFile::ToCsv({module});
        EXPECT_TRUE(csv.contains("\n1," + c.cell.toUtf8() + ",")) << csv.toStdString();
        CPlanFile plan;
        ASSERT_TRUE(plan.ParseCsv(csv)) << plan.Errors().join('\n').toStdString();
        ASSERT_EQ(plan.Modules().size(), 1);
        EXPECT_EQ(plan.Modules()[0].name, c.name);
    }
    // As a spreadsheet saves the cell again: the apostrophe kept, quotes only where needed.
    CPlanFile saved;
    ASSERT_TRUE(saved.ParseCsv("serial;name\r\n1;'=1+2\r\n"));
    EXPECT_EQ(saved.Modules()[0].name, "=1+2");
}

TEST(PlanFile, ReadsWhatSpreadsheetsWrite)
{
    // Byte-order mark, semicolons, CRLF, capitals, blank lines, columns in any order or left out.
    CPlanFile plan;
    ASSERT_TRUE(plan.ParseCsv("\xef\xbb\xbfSerial;UPNP;Control_Mode\r\n\r\n 7 ;ON;DHCP\r\n8;;\r\n;;\r\n"))
        << plan.Errors().join('\n').toStdString();
    ASSERT_EQ(plan.Modules().size(), 2);
    EXPECT_EQ(plan.Modules()[0].serial, "7");
    EXPECT_EQ(plan.Modules()[0].upnp, "on");
    EXPECT_TRUE(plan.Modules()[0].control.SetsDhcp());
    EXPECT_EQ(plan.Modules()[0].line, 3);
    EXPECT_TRUE(plan.Modules()[1].control.IsEmpty());
    EXPECT_TRUE(plan.Modules()[1].name.isEmpty());
}

TEST(PlanFile, ErrorsNameTheLineOrEntry)
{
    CPlanFile csv;
    EXPECT_FALSE(csv.ParseCsv("serial,name\n1,\"two\nlines\"\n2,ok\n3,\"   \"\n"));
    EXPECT_EQ(csv.Errors(), QStringList({"line 5: the system name must not be blank"}));
    CPlanFile json;
    EXPECT_FALSE(json.ParseJson(R"([{"serial": "1"}, 5, {"serial": "3", "control_address": "1.2.3"}])"));
    EXPECT_EQ(json.Errors(),
              QStringList({"entry 2: not an object", "entry 3: control_address: Invalid IP Address: 1.2.3"}));
    CPlanFile empty;
    EXPECT_FALSE(empty.ParseCsv("\n\n"));
    EXPECT_FALSE(empty.ParseJson(""));
}

TEST(PlanCheck, TargetAndGateway)
{
    const CPlanFile::Lan current{"dhcp", "192.168.0.40", "255.255.255.0", "192.168.0.1"};
    // An address alone makes the LAN static and keeps the other values.
    EXPECT_EQ(CPlanCheck::Target({"", "192.168.0.9", "", ""}, current),
              CPlanFile::Lan({"static", "192.168.0.9", "255.255.255.0", "192.168.0.1"}));
    EXPECT_EQ(CPlanCheck::Target({"dhcp", "", "", ""}, {"static", "1.2.3.4", "255.0.0.0", ""}),
              CPlanFile::Lan({"dhcp", "", "", ""}));
    EXPECT_EQ(CPlanCheck::Target({}, current), current);

    EXPECT_TRUE(CPlanCheck::GatewayInSubnet("10.1.2.3", "255.255.0.0", "10.1.200.1"));
    EXPECT_FALSE(CPlanCheck::GatewayInSubnet("10.1.2.3", "255.255.0.0", "10.2.0.1"));
    EXPECT_FALSE(CPlanCheck::GatewayInSubnet("10.1.2.3", "255.255.255.254", "10.1.2.1"));
}

TEST(PlanCheck, AnAddressMayMoveBetweenModulesThePlanChanges)
{
    // 1 takes the address 2 gives up: no conflict. 3 is left alone and keeps its address.
    CPlanFile plan;
    ASSERT_TRUE(plan.ParseCsv("serial,control_address\n1,10.0.0.2\n2,10.0.0.9\n"));
    const auto attached = [](const char* serial, const char* address) {
        CPlanCheck::Attached module;
        module.state.serial = serial;
        module.state.control = {"static", address, "255.255.255.0", "10.0.0.254"};
        return module;
    };
    const QList<CPlanCheck::Attached> modules = {attached("1", "10.0.0.1"), attached("2", "10.0.0.2"),
                                                 attached("3", "10.0.0.3")};
    CPlanCheck moves(plan.Modules(), modules);
    EXPECT_TRUE(moves.Run()) << moves.Errors().join('\n').toStdString();

    ASSERT_TRUE(plan.ParseCsv("serial,control_address\n1,10.0.0.3\n"));
    CPlanCheck taken(plan.Modules(), modules);
    EXPECT_FALSE(taken.Run());
    ASSERT_EQ(taken.Errors().size(), 1);
    EXPECT_TRUE(taken.Errors()[0].contains("attached module 3")) << taken.Errors()[0].toStdString();
}

} // namespace
