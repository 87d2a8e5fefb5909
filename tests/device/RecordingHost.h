/*
 * Queues what a transfer hands to its host, in order of arrival, instead of passing it to a
 * device. A test takes the oldest request, builds an answer and gives it to the transfer itself,
 * which may then queue the next request. Results, read-backs and heartbeat calls collect beside
 * the queue until clear empties all four.
 */
#pragma once
// A TransferHost that keeps what the transfers send and report, so a test
// can answer each request the way the amplifier would.

#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/TransferHost.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <memory>
#include <vector>

class RecordingHost : public TransferHost
{
public:
    // Takes ownership of the raw pointer; the request lives until take hands it on or clear frees
    // it.
    void transferRequest(RequestData *request) override { requests.emplace_back(request); }
    void transferResult(SystemData *result) override { results.emplace_back(result); }
    void transferReadBack(bool switchAndPass) override { readBacks.push_back(switchAndPass); }
    void transferHeartbeat(bool run) override { heartbeat.push_back(run); }
    bool transferConnected() const override { return connected; }
    bool transferLinkWanted() const override { return connected || connecting; }

    RequestData &last() { return *requests.back(); }
    // Gives out the oldest request, while last looks at the newest. Both need a non-empty queue.
    std::unique_ptr<RequestData> take()
    {
        std::unique_ptr<RequestData> r = std::move(requests.front());
        requests.erase(requests.begin());
        return r;
    }
    void clear()
    {
        requests.clear();
        results.clear();
        readBacks.clear();
        heartbeat.clear();
    }
    QList<int> resultValues(int type) const
    {
        QList<int> out;
        for (const auto &r : results)
            if (r->type == type)
                out << r->value;
        return out;
    }

    static QByteArray ack() { return QByteArray("\xEE\xBB", 2); }
    static QByteArray refused() { return QByteArray("\xEE\x55", 2); }
    // The pointer is valid only as long as b; a temporary such as ack() lasts to the end of the
    // full call expression.
    static const quint8 *bytes(const QByteArray &b) { return reinterpret_cast<const quint8 *>(b.constData()); }

    bool connected = true;
    bool connecting = false;  // a connect under way, its version check not passed
    std::vector<std::unique_ptr<RequestData>> requests;
    std::vector<std::unique_ptr<SystemData>> results;
    std::vector<bool> readBacks;
    std::vector<bool> heartbeat;
};
