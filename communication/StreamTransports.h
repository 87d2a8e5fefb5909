#pragma once
// The serial, Bluetooth LE and TCP transports live in a library of their own
// (communication/streams), loaded the first time one of them is selected.
#include <QVector>

class CommunicationWorkerFactory;

class StreamTransports {
public:
    // New factories of the library's transports, owned by the caller; none
    // when the library cannot be loaded.
    static QVector<CommunicationWorkerFactory*> factories();
    // Where the library is looked for: beside the program, then where it is
    // installed; last the bare name, for the dynamic loader's own search.
    static QStringList candidates();
};
