// The amplifier's state blocks as a data reply carries them: whatever a
// parser accepts holds only finite floats and the size it promises.
#include "device/protocol/BandMaskBlock.h"
#include "device/protocol/ChannelNameBlock.h"
#include "device/protocol/DeviceInfoBlock.h"
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/KaraokeState.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/RV279SystemData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include <cmath>

// The first input byte modulo 9 picks one parser and the rest is the block handed to it, so byte
// 13 runs case 4. The returned label only says whether the parser took the block; a broken promise
// shows up through FUZZ_CHECK.
const char* fuzzStateBlocks(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t kind = in.byte();
    const QByteArray bytes = in.rest();
    bool accepted = false;
    switch (kind % 9) {
    case 0:
        if (auto r = RV279SystemData::fromBytes(bytes)) {
            FUZZ_CHECK(bytes.size() >= RV279SystemData::kSize);
            FUZZ_CHECK(r->floatsFinite());
            accepted = true;
        }
        break;
    case 1:
        if (auto r = OutputChannelRecord::fromBytes(bytes)) {
            FUZZ_CHECK(bytes.size() >= OutputChannelRecord::kSize);
            FUZZ_CHECK(r->floatsFinite());
            accepted = true;
        }
        break;
    case 2:
        if (auto r = InputChannelRecord::fromBytes(bytes)) {
            FUZZ_CHECK(bytes.size() >= InputChannelRecord::kSize);
            FUZZ_CHECK(r->floatsFinite());
            accepted = true;
        }
        break;
    case 3:
        if (auto r = HeartbeatData::fromBytes(bytes)) {
            FUZZ_CHECK(bytes.size() >= HeartbeatData::kSize);
            FUZZ_CHECK(std::isfinite(r->masterVolume));
            accepted = true;
        }
        break;
    case 4:
        if (ChannelNameBlock::fromBytes(bytes)) {
            FUZZ_CHECK(bytes.size() >= ChannelNameBlock::kSize);
            accepted = true;
        }
        break;
    case 5:
        accepted = DeviceInfoBlock::fromBytes(bytes).has_value();
        break;
    case 6:
    case 7: {
        // Kinds 6 and 7 use the same parser and differ only in how many masks they ask for, which
        // is also the upper limit for count().
        const int masks = kind % 9 == 6 ? BandMaskBlock::kOutputMasks : BandMaskBlock::kInputMasks;
        if (auto r = BandMaskBlock::fromBytes(bytes, masks)) {
            FUZZ_CHECK(r->count() <= masks);
            // Runs one index past the requested masks, so bandOn must also cope with an index that
            // has no mask. The results are dropped; only the access itself is exercised.
            for (int i = 0; i < masks + 1; ++i)
                for (int band = 1; band <= 31; ++band)
                    (void)r->bandOn(i, band);
            accepted = true;
        }
        break;
    }
    case 8: {
        // KaraokeState is shared by the whole process. Without the reset, values from an earlier
        // input would leak into this one and a failure could not be repeated from its input alone.
        KaraokeState::reset();
        // The first block byte picks a code from 0xC0 to 0xC3: 0x06 gives 6 % 4 = 2, so 0xC2. An
        // empty block uses 0xC0 with empty data.
        const int code = 0xC0 + (bytes.isEmpty() ? 0 : quint8(bytes.at(0)) % 4);
        accepted = KaraokeState::recordBlock(code, bytes.mid(1));
        // Checked for refused blocks too, since a refusal must not leave a non-finite volume
        // behind.
        FUZZ_CHECK(std::isfinite(KaraokeState::directVolume()));
        break;
    }
    }
    return accepted ? "accepted" : "refused";
}
