/*
 * Builds, for each block the amplifier reports, the list of writes that set bytes in it, with the
 * place of those bytes in payload and block. Four builder functions fill the lists, using offsets
 * taken from the record structs, so the lists follow a change of layout. fieldsOf() is the one way
 * in: it builds the lists on its first call, keeps them in static storage and hands out
 * references. A write may appear in several lists, as the master volume does for the heartbeat and
 * the system record.
 */
#include "device/WrittenFieldTable.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ChannelNameBlock.h"
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/RV279SystemData.h"
#include <cstddef>

namespace {

// A preset command is a recall of slot 1..6, or a store (0x80 added), which
// leaves the current slot as it is.
bool isRecall(const QByteArray& payload)
{
    // An empty payload counts as slot 0 and is refused. A store to slot 2 arrives as 0x82, or 130,
    // and fails the range test too.
    const int slot = payload.isEmpty() ? 0 : quint8(payload.at(0));
    return slot >= 1 && slot <= 6;
}

// One per-channel function and where the record keeps it; -1: not kept.
struct ChannelField {
    int function;
    int payloadType;
    int output;  // offset in OutputChannelRecord
    int input;   // offset in InputChannelRecord
    // One length serves both records, so a function listed for both must have the same width in
    // each.
    int length;
};

using Out = OutputChannelRecord;
using In = InputChannelRecord;

// The delay link group goes out as 16 bits; the record keeps its low byte.
const ChannelField kChannelFields[] = {
    {CH_ROUTE, PAYLOAD_U32, int(offsetof(Out, routeMask)), -1, 4},
    {CH_MUTE, PAYLOAD_U8, int(offsetof(Out, Channel_Mute)), int(offsetof(In, mute)), 1},
    {CH_PHASE, PAYLOAD_U8, int(offsetof(Out, Channel_Phase)), int(offsetof(In, phase)), 1},
    {CH_DELAY_LINK, PAYLOAD_U16, int(offsetof(Out, Delay_Link)), -1, 1},
    {CH_GAIN, PAYLOAD_FLOAT, int(offsetof(Out, gain)), int(offsetof(In, gain)), 4},
    {CH_DELAY, PAYLOAD_FLOAT, int(offsetof(Out, Channel_Delay)), int(offsetof(In, delay)), 4},
    {CH_HPF, PAYLOAD_CROSSOVER, int(offsetof(Out, hpf)), int(offsetof(In, hpf)), 7},
    {CH_LPF, PAYLOAD_CROSSOVER, int(offsetof(Out, lpf)), int(offsetof(In, lpf)), 7},
    {CH_EQ_BYPASS, PAYLOAD_U8, int(offsetof(Out, eqOn)), int(offsetof(In, eqOn)), 1},
    {CH_FREQ_TYPE, PAYLOAD_U8, -1, int(offsetof(In, FreqType)), 1},
};

// Output records 1..12; the gains of outputs 1..10 also go out in one write.
constexpr int kOutputChannels = 12;
// Also the bound that keeps outputs 11 and 12 from taking a gain out of the shared write.
constexpr int kAllGainsOutputs = 10;

QVector<WrittenField> channelRecordFields(bool input, int channel)
{
    QVector<WrittenField> fields;
    // Output 3 and input 3 share their module ids here; only this byte tells them apart, 0x03
    // against 0x83.
    const int hi = input ? 0x80 + channel : channel;
    for (const ChannelField& c : kChannelFields) {
        const int to = input ? c.input : c.output;
        // A function the record does not keep has offset -1 and must be skipped, or its bytes
        // would be aimed in front of the block. Inputs skip the route this way, outputs the
        // frequency type.
        if (to >= 0)
            fields.append(
                {channelModuleId(channel, c.function), hi, c.payloadType, 0, to, c.length});
    }
    // A band write's first six bytes are the band entry as the record keeps it.
    const int bands = input ? int(offsetof(In, bands)) : int(offsetof(Out, bands));
    for (int n = 0; n < kEqBandCount; ++n)
        fields.append({channelModuleId(channel, CH_EQ_BAND + n), hi, PAYLOAD_EQ_BAND, 0,
                       bands + n * int(sizeof(EqBandEntry)), int(sizeof(EqBandEntry))});
    // The shared write carries four bytes per output from output 1 on, so output 3 takes bytes 8
    // to 11. These outputs then have two entries for the same gain bytes, and whoever applies them
    // must let the newer write win.
    if (!input && channel <= kAllGainsOutputs)
        fields.append({MODULE_ALL_CHANNEL_GAINS, 0, PAYLOAD_ALL_GAINS, 4 * (channel - 1),
                       int(offsetof(Out, gain)), 4});
    return fields;
}

QVector<WrittenField> systemRecordFields()
{
    using S = RV279SystemData;
    const int volumes = int(offsetof(S, sourceVolumes));
    const int switches = int(offsetof(S, sourceSwitches));
    QVector<WrittenField> fields{
        {MODULE_MODE, 0, PAYLOAD_PRESET, 0, int(offsetof(S, currentPreset)), 1, &isRecall},
        {MODULE_POWER_ON_DELAY, 0, PAYLOAD_U16, 0, int(offsetof(S, powerOnDelay)), 1},
        {MODULE_MASTER_VOLUME, 0, PAYLOAD_FLOAT, 0, int(offsetof(S, masterVolume)), 4},
        {MODULE_MASTER_MUTE, 0, PAYLOAD_U8, 0, int(offsetof(S, masterMute)), 1},
        {MODULE_LINK_TABLE, 0, PAYLOAD_RAW, 0, int(offsetof(S, links)), int(sizeof(S::links))},
        // The noise gate's 3 (on) or 0 (off) is the byte the title bar reads.
        {MODULE_NOISE_GATE, 0, PAYLOAD_U8, 0, int(offsetof(S, titleByte)), 1},
        {MODULE_SENSITIVITY, 0, PAYLOAD_U8, 0, int(offsetof(S, sensitivity)), 1},
        {MODULE_BT_PIN, 0, PAYLOAD_RAW, 0, int(offsetof(S, bluetoothPin)),
         int(sizeof(S::bluetoothPin))},
    };
    // Volume and switch of each source, by its index in the record's rows.
    struct Source {
        int index;
        int volumeId;
        int switchId;
    };
    // Row 1 has no entry, so no write is laid over it. The optical source, index 4, has its volume
    // 16 bytes into the volume row and its switch 4 bytes into the switch row.
    const Source sources[] = {
        {0, MODULE_SOURCE_VOLUME_BT, MODULE_SOURCE_ENABLE_BT},
        {2, MODULE_SOURCE_VOLUME_HIGH, MODULE_SOURCE_ENABLE_HIGH},
        {3, MODULE_SOURCE_VOLUME_LOW, MODULE_SOURCE_ENABLE_LOW},
        {4, MODULE_SOURCE_VOLUME_OPTICAL, MODULE_SOURCE_ENABLE_OPTICAL},
        {5, MODULE_SOURCE_VOLUME_USB, MODULE_SOURCE_ENABLE_USB},
    };
    for (const Source& s : sources) {
        fields.append({s.volumeId, 0, PAYLOAD_FLOAT, 0, volumes + 4 * s.index, 4});
        fields.append({s.switchId, 0, PAYLOAD_U8, 0, switches + s.index, 1});
    }
    return fields;
}

QVector<WrittenField> heartbeatFields()
{
    return {
        {MODULE_HIGH_PRIORITY_SOURCE, 0, PAYLOAD_U8, 0,
         int(offsetof(HeartbeatData, highPrioritySource)), 1},
        {MODULE_MASTER_VOLUME, 0, PAYLOAD_FLOAT, 0, int(offsetof(HeartbeatData, masterVolume)), 4},
    };
}

// Names lie back to back from channel 1, so channel 3 fills bytes 40 to 59.
QVector<WrittenField> nameFields()
{
    QVector<WrittenField> fields;
    for (int ch = 1; ch <= ChannelNameBlock::kNameCount; ++ch)
        fields.append({channelModuleId(ch, CH_NAME), ch, PAYLOAD_RAW, 0,
                       (ch - 1) * ChannelNameBlock::kNameSize, ChannelNameBlock::kNameSize});
    return fields;
}

}  // namespace

const QVector<WrittenField>& WrittenFieldTable::fieldsOf(Block block, int channel)
{
    static const QVector<WrittenField> none;
    static const QVector<WrittenField> heartbeat = heartbeatFields();
    static const QVector<WrittenField> names = nameFields();
    static const QVector<WrittenField> system = systemRecordFields();
    // Indexed by channel number directly, hence one element more than there are channels; element
    // 0 stays empty.
    static const QVector<QVector<WrittenField>> outputs = []() {
        QVector<QVector<WrittenField>> t(kOutputChannels + 1);
        for (int c = 1; c <= kOutputChannels; ++c)
            t[c] = channelRecordFields(false, c);
        return t;
    }();
    static const QVector<QVector<WrittenField>> inputs = []() {
        QVector<QVector<WrittenField>> t(kChannelCount + 1);
        for (int c = 1; c <= kChannelCount; ++c)
            t[c] = channelRecordFields(true, c);
        return t;
    }();
    switch (block) {
    case Heartbeat:
        return heartbeat;
    case ChannelNames:
        return names;
    case SystemRecord:
        return system;
    case OutputRecord:
        // The size is 13, so channel 12 is the last one accepted. The default channel 0, or one
        // out of range, gets the empty list instead of an invalid index.
        return channel >= 1 && channel < outputs.size() ? outputs[channel] : none;
    case InputRecord:
        return channel >= 1 && channel < inputs.size() ? inputs[channel] : none;
    }
    return none;
}
