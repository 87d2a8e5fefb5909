#pragma once

#include "communication/records/RecordSizes.h"
#include "communication/records/ReplyExpectation.h"

#include <QMetaType>
#include <QtGlobal>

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

    void countSend() { ++m_sendCount; }
    int sendCount() const { return m_sendCount; }

    // What may answer this request; by default what its frame's command
    // byte asks for.
    void expectReply(const ReplyExpectation& expectation);
    ReplyExpectation expectation() const;

    // Written once and given a long window: a transfer step, which the
    // amplifier must not receive twice (a mode-file chunk names no offset)
    // and which must take no earlier write's reply.
    void setWriteOnce(bool once) { m_writeOnce = once; }
    bool writeOnce() const { return m_writeOnce; }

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
    bool m_writeOnce;
    qint32 m_linkRequest;
};

Q_DECLARE_METATYPE(SystemRequest*)
