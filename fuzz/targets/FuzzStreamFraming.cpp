// The serial, Bluetooth LE and TCP transports' framing (their shared stream
// step): queued frames are written head first, at most four times each, and
// whatever one read delivers answers the head whole or not at all; the
// keep-alive of Bluetooth LE and TCP answers nothing. Each request comes back
// once.
#include "communication/CommunicationStreamWorker.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemRequestStatus.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "tests/support/RequestCollector.h"

#include <QSet>

#include <algorithm>

namespace {

// A transport without a device: it is permanently connected and ready, and keeps written frames in
// a list instead of sending them. Its public wrappers let the fuzz loop drive the base class's
// reply and timer steps directly.
class StreamPeer : public CommunicationStreamWorker {
public:
    explicit StreamPeer(bool keepAlive) : m_keepAlive(keepAlive) {}
    // Requests still queued when the input ends have not come back, so the delete loop of the fuzz
    // function does not reach them.
    ~StreamPeer() override { deleteQueue(); }

    bool isConnected() override { return true; }
    void on_startThread() override {}
    void on_changeCommunicationInfo(void*) override {}

    void deliver(const QByteArray& bytes) { handleReply(bytes); }
    void tick() { on_timeout(); }
    int queued() const { return sendQueue.size(); }
    SystemRequest* head() const { return sendQueue.isEmpty() ? nullptr : sendQueue.first(); }

    QList<QByteArray> written;

protected:
    bool isReady() const override { return true; }
    void writeFrame(const QByteArray& bytes) override { written << bytes; }
    bool ignoresKeepAlive() const override { return m_keepAlive; }

private:
    bool m_keepAlive;
};

}  // namespace

// The low bit of the first byte sets the keep-alive rule. After that, each step reads an operation
// byte modulo 3: 0 queues a frame, 1 delivers bytes as one read, 2 fires the timer.
const char* fuzzStreamFraming(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool keepAliveIgnored = in.byte() & 1;
    StreamPeer peer(keepAliveIgnored);
    QList<SystemRequest*> back;
    // A connection without a receiver object calls the lambda directly during the emit, so back is
    // already up to date when the peer call returns.
    QObject::connect(&peer, &CommunicationWorker::evt_recvMessage,
                     [&back](SystemRequest* r) { back << r; });
    // Requests handed over and not yet returned. Removing one as it comes back makes a second
    // return of the same request fail the check.
    QSet<SystemRequest*> sent;
    int steps = 0;
    while (!in.atEnd() && steps++ < 2000) {
        const uint8_t op = in.byte() % 3;
        const int before = back.size();
        if (op == 0) {
            const QByteArray frame = in.piece();
            // A frame under 7 bytes gets seven zero bytes appended, so 3 bytes become 10.
            SystemRequest* r = RequestCollector::makeRequest(frame.size() >= 7 ? frame : frame + QByteArray(7, '\0'));
            sent.insert(r);
            const int writes = peer.written.size();
            peer.on_sendPacket(r);
            // A frame joining an empty queue goes out at once, cut to the room.
            if (peer.queued() == 1)
                FUZZ_CHECK(peer.written.size() == writes + 1
                           && peer.written.last() == QByteArray(reinterpret_cast<const char*>(r->frameData()),
                                                                qMin(r->frameLength(), int(StreamPeer::FRAME_ROOM))));
        } else if (op == 1) {
            const QByteArray bytes = in.piece();
            // Read before the delivery, because an answer takes the head off the queue. The
            // pointer stays usable afterwards, as returned requests are deleted only at the end.
            SystemRequest* head = peer.head();
            peer.deliver(bytes);
            // Only a read made up of exactly these four bytes counts as the keep-alive; with more
            // bytes around them it is an ordinary answer.
            const bool keepAlive = keepAliveIgnored && bytes == QByteArray::fromHex("BE702200");
            if (!head || keepAlive) {
                FUZZ_CHECK(back.size() == before);
            } else {
                FUZZ_CHECK(back.size() == before + 1 && back.last() == head);
                FUZZ_CHECK(head->status() == COMMUNICATION_OK);
                FUZZ_CHECK(head->replyLength() == bytes.size()
                           && QByteArray(reinterpret_cast<const char*>(head->replyData()), bytes.size()) == bytes);
            }
        } else {
            peer.tick();
        }
        // Covers what came back in this step, whichever operation caused it. A timeout may be
        // reported only after all the allowed sends have been used.
        for (int i = before; i < back.size(); ++i) {
            FUZZ_CHECK(sent.remove(back[i]));
            FUZZ_CHECK(back[i]->sendCount() <= StreamPeer::MAX_SENDS);
            if (back[i]->status() == COMMUNICATION_ERROR_TIMEOUT)
                FUZZ_CHECK(back[i]->sendCount() == StreamPeer::MAX_SENDS);
        }
    }
    // The statuses must be read before the loop below deletes the requests.
    const bool answered = std::any_of(back.begin(), back.end(),
                                      [](SystemRequest* r) { return r->status() == COMMUNICATION_OK; });
    for (SystemRequest* r : back)
        SystemRequest::deleteWithContext(r);
    return answered ? "answered" : "unanswered";
}
