#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// One HID interface as enumerated: what identifies it and the path to open it.
struct HidDeviceInfo {
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    int interfaceNumber = -1;
    // Every top-level collection (usage page << 16 | usage) of the interface;
    // usagePage and usage above are the first of them.
    QVector<quint32> collections;

    bool hasUsage(quint16 page, quint16 id) const
    {
        return collections.contains(quint32(page) << 16 | id)
               || (usagePage == page && usage == id);
    }

    bool matches(quint16 vendor, quint16 product) const
    {
        return (vendor == 0 || vendor == vendorId) && (product == 0 || product == productId);
    }
};

using HidDeviceInfoList = QVector<HidDeviceInfo>;

Q_DECLARE_METATYPE(HidDeviceInfo)
