/*
 * Holds one frame and its reply in two fixed buffers of RECORD_BUFFER_SIZE bytes, each with its
 * own length that decides how many bytes are copied out. The frame bytes are written straight into
 * the buffer and setFrameLength then says how many of them count, while setReply sets bytes and
 * length together. The context is a bare pointer that only deleteWithContext frees.
 */
#include "communication/records/SystemRequest.h"

#include "communication/records/RequestData.h"

#include <cstring>

SystemRequest::SystemRequest()
{
    clear();
}

void SystemRequest::deleteWithContext(SystemRequest* request)
{
    if (!request)
        return;
    delete request->m_context;
    delete request;
}

// Drops the context pointer without deleting it, so a caller that still owns the RequestData must
// keep its own pointer to it.
void SystemRequest::clear()
{
    m_delayMs = 0;
    m_sendCount = 0;
    m_context = nullptr;
    std::memset(m_reply, 0, sizeof m_reply);
    std::memset(m_frame, 0, sizeof m_frame);
    m_replyLen = 0;
    m_frameLen = 0;
    m_status = 0;
    m_expectation = ReplyExpectation();
    m_expectationSet = false;
    m_step = Step::None;
    m_closesLink = false;
    m_linkRequest = 0;
    m_owedAhead = 0;
    m_withdrawal.reset();
}

void SystemRequest::setFrameLength(int n)
{
    // The frame area bounds every later copy of the frame.
    m_frameLen = qBound(0, n, RECORD_BUFFER_SIZE);
}

void SystemRequest::copyFrame(quint8* destination, int* length) const
{
    if (destination && m_frameLen > 0)
        std::memcpy(destination, m_frame, size_t(m_frameLen));
    if (length)
        *length = m_frameLen;
}

void SystemRequest::setReply(const quint8* source, int n)
{
    // A refused call leaves the old reply bytes and length as they were. A length of 0 is accepted
    // even with a null source and empties the reply.
    if (n < 0 || n > RECORD_BUFFER_SIZE || (n > 0 && !source))
        return;
    if (n > 0)
        std::memcpy(m_reply, source, size_t(n));
    m_replyLen = n;
}

void SystemRequest::copyReply(quint8* destination, int* length) const
{
    if (destination && m_replyLen > 0)
        std::memcpy(destination, m_reply, size_t(m_replyLen));
    if (length)
        *length = m_replyLen;
}

void SystemRequest::expectReply(const ReplyExpectation& expectation)
{
    m_expectation = expectation;
    m_expectationSet = true;
}

ReplyExpectation SystemRequest::expectation() const
{
    // Without an explicit expectation it is worked out from the frame at each call, so the frame
    // and its length must be set before asking.
    return m_expectationSet ? m_expectation : ReplyExpectation::forFrame(m_frame, m_frameLen);
}
