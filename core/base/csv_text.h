#pragma once

#include <QString>
#include <QStringList>

// Cells and lines of CSV text as spreadsheets read it. A cell that holds a separator (comma or
// semicolon), a double quote, a line break or spaces at either end is written in double quotes,
// its quotes doubled. A cell that a spreadsheet would run as a formula (starting with =, +, -, @,
// a tab or a carriage return) is written behind an apostrophe, which the spreadsheet shows as text
// and drops when it saves the cell again; so that this stays exact, a value of apostrophes
// followed by such a start gets one apostrophe more as well.
class CCsvText
{
public:
    static bool StartsLikeFormula(const QString& value);
    // The value behind the apostrophe when it starts like a formula, else the value itself.
    static QString GuardFormula(const QString& value);
    // The value of a cell GuardFormula wrote (or a spreadsheet saved): one leading apostrophe
    // before a formula start is dropped; any other cell is its value.
    static QString UnguardFormula(const QString& cell);
    // One cell, guarded and quoted where it needs to be.
    static QString Cell(const QString& value);
    // One record: the cells, comma-separated, with a line break at the end.
    static QString Line(const QStringList& values);
};
