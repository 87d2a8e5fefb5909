/*
 * Maps an index to a new transport factory and offers the same lookup under a plain C name.
 */
#include "communication/streams/StreamTransportsEntry.h"

#include "communication/streams/CommunicationBleFactory.h"
#include "communication/streams/CommunicationComFactory.h"
#include "communication/streams/CommunicationTcpFactory.h"

#include <QtGlobal>

CommunicationWorkerFactory* StreamTransportsEntry::factory(int index)
{
    switch (index) {
    case 0:
        return new CommunicationBleFactory;
    case 1:
        return new CommunicationComFactory;
    case 2:
        return new CommunicationTcpFactory;
    // The null result marks the end, so a caller can count up from 0 until it gets one.
    default:
        return nullptr;
    }
}

// C linkage keeps the name unmangled, so it can be looked up in the library by this exact text.
extern "C" Q_DECL_EXPORT CommunicationWorkerFactory* dspStreamTransportFactory(int index)
{
    return StreamTransportsEntry::factory(index);
}
