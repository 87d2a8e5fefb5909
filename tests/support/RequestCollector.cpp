/*
 * Holds the requests that arrive through on_recvMessage() until clear() or the destructor deletes
 * them with their contexts, and builds new requests from raw frames.
 */
#include "tests/support/RequestCollector.h"

#include "communication/records/RequestData.h"

#include <QTest>

#include <cstring>

RequestCollector::~RequestCollector()
{
    clear();
}

bool RequestCollector::waitFor(int n, int timeoutMs) const
{
    // Requests already held count towards n, so clear() has to come first when only new ones
    // matter.
    return QTest::qWaitFor([&] { return m_requests.size() >= n; }, timeoutMs);
}

void RequestCollector::clear()
{
    for (SystemRequest* r : qAsConst(m_requests))
        SystemRequest::deleteWithContext(r);
    m_requests.clear();
}

SystemRequest* RequestCollector::makeRequest(const QByteArray& frame, int delayMs)
{
    auto* data = new RequestData;
    // Bytes 4 to 6 must exist before they are read; a shorter frame leaves the RequestData's
    // fields as constructed.
    if (frame.size() > 6) {
        data->command = quint8(frame[4]);
        data->addressHi = quint8(frame[5]);
        data->addressLo = quint8(frame[6]);
    }
    auto* request = new SystemRequest;
    request->setContext(data);
    request->setDelayMs(delayMs);
    // A frame longer than the buffer is cut, and the stored length is that of the cut frame.
    const int n = qMin(frame.size(), RECORD_BUFFER_SIZE);
    std::memcpy(request->frameBuffer(), frame.constData(), size_t(n));
    request->setFrameLength(n);
    return request;
}

void RequestCollector::on_recvMessage(SystemRequest* request)
{
    if (request)
        m_requests.append(request);
}
