// CSV cells as spreadsheets read them: quoting of separators, quotes and line breaks, and the
// apostrophe that keeps a cell from running as a formula.
#include "csv_text.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    const char* name;
    QString value;
    QString cell;
};

} // namespace

TEST(CsvText, CellsAreQuotedAndGuardedWhereSpreadsheetsNeedIt)
{
    const CellCase cases[] = {
        {"plain", "10000001", "10000001"},
        {"empty", "", ""},
        {"comma", "a,b", "\"a,b\""},
        {"semicolon", "a;b", "\"a;b\""},
        {"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line feed", "two\nlines", "\"two\nlines\""},
        {"carriage return", "two\r\nlines", "\"two\r\nlines\""},
        {"spaces around", " padded ", "\" padded \""},
        {"equals", "=1+2", "'=1+2"},
        {"plus", "+49 30", "'+49 30"},
        {"minus", "-1", "'-1"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"tab first", "\t=1", "'\t=1"},
        {"formula with comma", "=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"apostrophe then formula", "'=1", "''=1"},
        {"apostrophe in text", "it's", "it's"},
        {"minus inside", "v1.2-rc", "v1.2-rc"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CCsvText::Cell(c.value), c.cell);
        // What a spreadsheet gives back after dropping the apostrophe is the value itself.
        EXPECT_EQ(CCsvText::UnguardFormula(CCsvText::GuardFormula(c.value)), c.value);
    }
}

TEST(CsvText, LineJoinsCellsWithCommasAndEndsTheRecord)
{
    EXPECT_EQ(CCsvText::Line({"a", "b,c", "=d", ""}), "a,\"b,c\",'=d,\n");
    EXPECT_EQ(CCsvText::Line({}), "\n");
}
