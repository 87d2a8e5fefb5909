#pragma once
// Takes what a page emits (the page hands the records over, so they are
// owned and freed here) and answers questions about them.
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "eq/CurveDataManager.h"
#include "device/protocol/ModuleId.h"
#include "widgets/Widget.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <cstring>
#include <memory>

class SentRequests : public QObject {
public:
    struct Sent {
        int payloadType;
        int moduleId;
        int command;
        QByteArray payload;  // raw: rawLength bytes; otherwise the first 6
        int rawLength;
    };
    struct System {
        int tag;
        int type;
    };

    explicit SentRequests(Widget* page)
    {
        connect(page, &Widget::evt_dataChanged, this, [this](RequestData* r) {
            const int n = r->rawLength > 0 ? r->rawLength : 6;
            sent.append({r->payloadType, r->moduleId, r->command,
                         QByteArray(reinterpret_cast<const char*>(r->payload), n), r->rawLength});
            order.append(sent.size() - 1);
            delete r;
        });
        connect(page, &Widget::evt_systemFunc, this, [this](SystemData* d, bool) {
            systems.append({d->tag, d->type});
            order.append(-1);
            delete d;
        });
    }

    QList<Sent> sent;
    QList<System> systems;
    QList<int> order;  // index into sent, or -1 for a system request, in arrival order

    void clear()
    {
        sent.clear();
        systems.clear();
        order.clear();
    }
    QList<int> modules() const
    {
        QList<int> out;
        for (const Sent& s : sent)
            out << s.moduleId;
        return out;
    }
    // (module id, first payload byte) of every write, in order.
    QList<QPair<int, int>> bytes() const
    {
        QList<QPair<int, int>> out;
        for (const Sent& s : sent)
            out << qMakePair(s.moduleId, int(quint8(s.payload.at(0))));
        return out;
    }
    float floatAt(int i) const
    {
        float f;
        std::memcpy(&f, sent.at(i).payload.constData(), 4);
        return f;
    }
};

// Channel models 1..17 with a fresh link state, as the EQ pages leave them.
inline void resetCurveChannels(int currentChannel = 1)
{
    CurveDataManager* m = CurveDataManager::instance();
    for (int c = 1; c <= kChannelCount; ++c)
        m->createChannelCurveData(c);
    m->clearLinkGroups();
    m->setCurrentChannel(currentChannel);
}

inline QByteArray le16(std::initializer_list<quint16> masks, int entries = 16)
{
    QByteArray out(2 * entries, 0);
    int i = 0;
    for (quint16 m : masks) {
        out[2 * i] = char(m & 0xFF);
        out[2 * i + 1] = char(m >> 8);
        ++i;
    }
    return out;
}
