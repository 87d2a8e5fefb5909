#pragma once
// What the host program looks up in the transports library: the factories of
// the serial, Bluetooth LE and TCP workers, in the order the executor tries
// them (Bluetooth LE before serial, which shares its type and so is kept).
class CommunicationWorkerFactory;

class StreamTransportsEntry {
public:
    // A new factory for index 0, 1, 2; nullptr past the last. Owned by the caller.
    static CommunicationWorkerFactory* factory(int index);
};

// The C name the host resolves; calls StreamTransportsEntry::factory.
extern "C" CommunicationWorkerFactory* dspStreamTransportFactory(int index);
