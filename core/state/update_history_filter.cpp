/*
 * Sets up a proxy that matches the filter text literally against the serial number column and
 * sorts by the table's sort role, not its shown text.
 */
#include "update_history_filter.h"

#include "update_history_table.h"

CUpdateHistoryFilter::CUpdateHistoryFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setFilterKeyColumn(CUpdateHistoryTable::eSerial);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(CUpdateHistoryTable::kSortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void CUpdateHistoryFilter::SetSerialFilter(const QString& text)
{
    setFilterFixedString(text.trimmed());
}
