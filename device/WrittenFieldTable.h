#pragma once
// Which write sets which bytes of a block the amplifier reports. A block read
// before such a write was answered still carries the old bytes; the executor
// lays the bytes being written over them, so that a reply never undoes what
// the user has just set.
#include <QVector>

struct WrittenField {
    int moduleId;     // the write
    int addressHi;    // the channel byte it goes to (0 for system ids)
    int payloadType;  // a write of another payload kind sets no field here
    int from;         // first byte taken from the write's payload
    int to;           // where they lie in the block
    int length;
    // Values that are not a field value (a preset store), or none for any.
    bool (*accepts)(const QByteArray& payload) = nullptr;
};

class WrittenFieldTable {
public:
    enum Block {
        Heartbeat,     // HeartbeatData
        ChannelNames,  // ChannelNameBlock
        SystemRecord,  // RV279SystemData
        OutputRecord,  // OutputChannelRecord of output 1..12
        InputRecord,   // InputChannelRecord of input 1..17
    };

    // The fields of the block; channel only for the channel records.
    static const QVector<WrittenField>& fieldsOf(Block block, int channel = 0);
};
