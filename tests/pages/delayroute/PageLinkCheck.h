#pragma once
// A page wired to the real device link in front of the simulated amplifier:
// what the page emits goes the way the main window forwards it, and the frames
// the amplifier logs are compared with the writes expected, in order.
#include "device/ModuleAddressTable.h"
#include "device/VirtualDeviceManager.h"
#include "tests/device/DeviceLinkFixture.h"
#include "widgets/Widget.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>
#include <cstring>

struct ExpectedWrite {
    int moduleId;
    QByteArray payload;
};

inline QByteArray u8Bytes(int v)
{
    return QByteArray(1, char(v));
}

inline QByteArray u16Bytes(int v)
{
    QByteArray b(2, 0);
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

inline QByteArray u32Bytes(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

inline void forwardToLink(Widget* page, DeviceLinkFixture& link)
{
    QObject::connect(page, &Widget::evt_dataChanged, link.device, &VirtualDeviceManager::evt_dataChanged);
}

// Empty when the amplifier received exactly these writes in this order.
inline QString compareWrites(DeviceLinkFixture& link, const QList<ExpectedWrite>& expected)
{
    if (!link.amp->waitForFrames(expected.size(), 5000))
        return QString("only %1 of %2 frames arrived").arg(link.amp->frameCount()).arg(expected.size());
    QTest::qWait(300);  // a held write leaves 200 ms after it was held
    const QList<AmplifierFrame> frames = link.amp->frames();
    if (frames.size() != expected.size())
        return QString("%1 frames, %2 expected").arg(frames.size()).arg(expected.size());
    for (int i = 0; i < frames.size(); ++i) {
        const ModuleAddress a = ModuleAddressTable::at(expected[i].moduleId);
        const AmplifierFrame& f = frames[i];
        if (f.command != 0xB7 || f.addressHi != a.hi || f.addressLo != a.lo)
            return QString("frame %1 goes to %2 %3, module %4 expected at %5 %6")
                .arg(i).arg(f.addressHi).arg(f.addressLo).arg(expected[i].moduleId).arg(a.hi).arg(a.lo);
        if (!f.payload.startsWith(expected[i].payload) || f.payload.size() < expected[i].payload.size())
            return QString("frame %1 carries %2, %3 expected")
                .arg(i).arg(QString(f.payload.toHex())).arg(QString(expected[i].payload.toHex()));
    }
    return QString();
}
