#pragma once

#include "communication/records/RecordSizes.h"
#include "communication/records/ReplyExpectation.h"

#include <QMetaType>
#include <QtGlobal>

#include <atomic>
#include <memory>

struct RequestData;

// One frame on its way to the amplifier and back. The RequestData it wraps
// (context) belongs to whoever holds this record; deleting the SystemRequest
// alone leaves the context alive (see deleteWithContext).
class SystemRequest {
public:
    SystemRequest();

    // Deletes the request together with its RequestData.
    static void deleteWithContext(SystemRequest* request);

    void clear();

    void setDelayMs(int ms) { m_delayMs = ms; }
    int delayMs() const { return m_delayMs; }

    void setContext(RequestData* data) { m_context = data; }
    RequestData* context() const { return m_context; }

    quint8* frameBuffer() { return m_frame; }
    const quint8* frameData() const { return m_frame; }
    void setFrameLength(int n);
    int frameLength() const { return m_frameLen; }
    // Copies frameLen bytes of the frame to destination (room for
    // RECORD_BUFFER_SIZE bytes) and stores frameLen in *length.
    void copyFrame(quint8* destination, int* length) const;

    // Stores n bytes as the reply; above RECORD_BUFFER_SIZE (or negative)
    // nothing is stored and the reply length is kept.
    void setReply(const quint8* source, int n);
    void copyReply(quint8* destination, int* length) const;
    const quint8* replyData() const { return m_reply; }
    int replyLength() const { return m_replyLen; }

    void setStatus(int status) { m_status = status; }
    int status() const { return m_status; }

    // The re-target of the link this request was made under: one made before
    // the latest re-target is flushed back, however late it reaches the worker.
    void setLinkRequest(int request) { m_linkRequest = request; }
    int linkRequest() const { return m_linkRequest; }

    // Answers the link still owed for earlier writes when it took this
    // request's reply: 0, the reply is this request's own; n, it may be an
    // answer to one of the n writes before, come late.
    void setOwedAhead(int n) { m_owedAhead = n; }
    int owedAhead() const { return m_owedAhead; }

    void countSend() { ++m_sendCount; }
    int sendCount() const { return m_sendCount; }

    // What may answer this request; by default what its frame's command
    // byte asks for.
    void expectReply(const ReplyExpectation& expectation);
    ReplyExpectation expectation() const;

    // How a transfer step goes out. A step takes only its own reply: its
    // first write waits until no earlier write is counted at all.
    //   Once:   written once, with a long window: the amplifier must not get
    //           it twice (it appends each mode-file chunk it gets, and stores
    //           a firmware block wherever it asks by then).
    //   Spaced: written up to four times a second apart, so that a slow
    //           amplifier is ridden out (the firmware start and polls).
    enum class Step { None, Once, Spaced };
    void setTransferStep(Step step) { m_step = step; }
    Step transferStep() const { return m_step; }
    void setWriteOnce(bool once) { m_step = once ? Step::Once : Step::None; }
    bool writeOnce() const { return m_step == Step::Once; }

    // The link closes on its answer (the user's disconnect): it need not
    // wait for a transfer step's late replies, which it may take harmlessly.
    void setClosesLink(bool closes) { m_closesLink = closes; }
    bool closesLink() const { return m_closesLink; }

    // Raised by the sender once the request is no longer wanted (its
    // transfer was cut): it is not written again and comes back flushed.
    void setWithdrawal(std::shared_ptr<const std::atomic<bool>> flag) { m_withdrawal = std::move(flag); }
    bool withdrawn() const { return m_withdrawal && m_withdrawal->load(); }

private:
    qint32 m_delayMs;
    qint32 m_sendCount;
    RequestData* m_context;
    quint8 m_reply[RECORD_BUFFER_SIZE];
    quint8 m_frame[RECORD_BUFFER_SIZE];
    qint32 m_replyLen;
    qint32 m_frameLen;
    qint32 m_status;
    ReplyExpectation m_expectation;
    bool m_expectationSet;
    Step m_step;
    bool m_closesLink;
    qint32 m_linkRequest;
    qint32 m_owedAhead;
    std::shared_ptr<const std::atomic<bool>> m_withdrawal;
};

Q_DECLARE_METATYPE(SystemRequest*)
