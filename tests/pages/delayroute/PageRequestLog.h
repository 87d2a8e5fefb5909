/*
 * Collects the RequestData records a page emits through evt_dataChanged, in the order of emission,
 * and takes ownership of each pointer, so no other receiver may delete it. A test clears the log
 * after its set-up, performs one action, then counts the records and decodes their payloads with
 * the static readers.
 */
#pragma once
// Takes the records a page emits and owns them, with readers for the payloads.
#include "communication/records/RequestData.h"
#include "widgets/Widget.h"

#include <QObject>
#include <cstring>
#include <memory>
#include <vector>

class PageRequestLog : public QObject {
public:
    explicit PageRequestLog(Widget* page)
    {
        connect(page, &Widget::evt_dataChanged, this,
                [this](RequestData* d) { m_records.emplace_back(d); });
    }

    int size() const { return int(m_records.size()); }
    const RequestData& at(int i) const { return *m_records.at(size_t(i)); }
    // Needs a non-empty log: back() on an empty vector is undefined, while at() throws on a bad
    // index.
    const RequestData& last() const { return *m_records.back(); }
    void clear() { m_records.clear(); }

    static float floatOf(const RequestData& d)
    {
        float v;
        std::memcpy(&v, d.payload, 4);
        return v;
    }
    static int u16Of(const RequestData& d) { return d.payload[0] | (d.payload[1] << 8); }
    static quint32 u32Of(const RequestData& d)
    {
        return quint32(d.payload[0]) | (quint32(d.payload[1]) << 8) | (quint32(d.payload[2]) << 16) |
               (quint32(d.payload[3]) << 24);
    }

private:
    std::vector<std::unique_ptr<RequestData>> m_records;
};
