#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// The rows of a CUpdateHistoryTable that are shown: those whose serial number holds the filter
// text (ignoring case and the spaces around the text; every row when it is empty), sorted by the
// table's sort keys.
class CUpdateHistoryFilter : public QSortFilterProxyModel
{
public:
    explicit CUpdateHistoryFilter(QObject* parent = nullptr);

    void SetSerialFilter(const QString& text);
};
