#pragma once

#include <QList>
#include <QMetaType>

// A list of port indexes, carried by queued and blocking signals under the type name "QIntList".
using QIntList = QList<int>;

inline void RegisterQIntList()
{
    qRegisterMetaType<QIntList>("QIntList");
}
