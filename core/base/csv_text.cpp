/*
 * Writes CSV records value by value, guarding against formulas first and quoting second. The
 * apostrophe therefore lands inside the quotes: =A1,B2 becomes "'=A1,B2". UnguardFormula reverses
 * only the guard and expects a cell already freed of its quotes.
 */
#include "csv_text.h"

bool CCsvText::StartsLikeFormula(const QString& value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i] == u'\'')
        ++i;
    return i < value.size() && QStringView(u"=+-@\t\r").contains(value[i]);
}

QString CCsvText::GuardFormula(const QString& value)
{
    return StartsLikeFormula(value) ? u'\'' + value : value;
}

QString CCsvText::UnguardFormula(const QString& cell)
{
    // One apostrophe goes because one came: '=1 is guarded as ''=1 and read back as '=1, while
    // 'abc stays whole.
    return cell.startsWith(u'\'') && StartsLikeFormula(cell) ? cell.mid(1) : cell;
}

QString CCsvText::Cell(const QString& value)
{
    const QString guarded = GuardFormula(value);
    const bool plain = !guarded.contains(u',') && !guarded.contains(u'"') && !guarded.contains(u'\n') &&
                       !guarded.contains(u'\r') && !guarded.contains(u';') && guarded.trimmed() == guarded;
    if (plain)
        return guarded;
    QString escaped = guarded;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(escaped);
}

QString CCsvText::Line(const QStringList& values)
{
    QStringList cells;
    cells.reserve(values.size());
    for (const QString& value : values)
        cells.append(Cell(value));
    return cells.join(u',') + u'\n';
}
