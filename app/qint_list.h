#pragma once

#include <QList>
#include <QMetaType>

// A list of port indexes, carried by the window's queued and blocking signals under the type name
// "QIntList"; the same type as the discovery scan's port index lists.
using QIntList = QList<int>;

inline void RegisterQIntList()
{
    qRegisterMetaType<QIntList>("QIntList");
}
