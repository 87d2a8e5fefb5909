#pragma once
// What the firmware link tests share: the amplifier's side of an update,
// the faults they put on it, and the update's steps as seen on the wire.
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/TransferFile.h"
#include "DeviceLinkFixture.h"
#include "FirmwareFiles.h"
#include "tests/support/SimulatedTransfers.h"

#include <QStringList>
#include <QtTest>

#include <functional>
#include <memory>

namespace FirmwareLinkSteps {

constexpr quint8 kFirmwareLo = 0x0A;
constexpr quint8 kStatus = 0x33;
constexpr int kBlockSize = 247;

// No connect check and the product's other delays; the heartbeat is stopped
// by the transfer.
inline VirtualDeviceRV278Executor::Timings timings()
{
    VirtualDeviceRV278Executor::Timings t;
    t.connectCheckMs = 600000;
    t.rereadMs = 50;
    return t;
}

inline bool isBlock(const AmplifierFrame& fr)
{
    return fr.addressHi == 0 && fr.addressLo == kFirmwareLo && fr.command == 0xB7
        && fr.payload.size() > 1;
}

inline bool isPoll(const AmplifierFrame& fr)
{
    return fr.addressHi == 0 && fr.addressLo == kFirmwareLo && fr.command == 0xB0;
}

// The amplifier's side of an update of this image, asked for in blocks of
// blockSize and ending with kStatus.
inline std::shared_ptr<SimulatedTransfers> updatable(DeviceLinkFixture& f, const QByteArray& image,
                                                     int blockSize)
{
    auto transfers = SimulatedTransfers::install(*f.amp);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(blockSize);
    transfers->setFirmwareStatus(kStatus);
    return transfers;
}

// Calls act on the amplifier's thread for the first frame pick takes, before
// the amplifier acts on it.
inline void onFirst(SimulatedAmplifier& amp, std::function<bool(const AmplifierFrame&)> pick,
                    std::function<void()> act)
{
    auto done = std::make_shared<bool>(false);
    amp.addFrameHandler([pick, act, done](const AmplifierFrame& fr, QList<QByteArray>*) {
        if (!*done && pick(fr)) {
            *done = true;
            act();
        }
        return false;
    });
}

// "P@0 B@1031 ..." (poll or block, ms from the first) for the log.
inline QString wireLog(const QList<SimulatedAmplifier::Received>& log)
{
    QStringList out;
    qint64 first = -1;
    for (const SimulatedAmplifier::Received& r : log) {
        if (r.frame.addressLo != kFirmwareLo)
            continue;
        if (first < 0)
            first = r.atMs;
        out << QStringLiteral("%1@%2")
                   .arg(isBlock(r.frame)      ? "B"
                            : isPoll(r.frame) ? "P"
                                              : "S")
                   .arg(r.atMs - first);
    }
    return out.join(' ');
}

inline bool isStart(const AmplifierFrame& fr)
{
    return fr.addressHi == 0 && fr.addressLo == kFirmwareLo && fr.command == 0xB7
        && fr.payload == "U";
}

inline bool isMasterVolume(const AmplifierFrame& fr)
{
    return fr.addressHi == 0 && fr.addressLo == 0x0C && fr.command == 0xB7;
}

// A picker for the n-th block frame (from 1) and every one after it.
inline std::function<bool(const AmplifierFrame&)> fromBlock(int n)
{
    auto seen = std::make_shared<int>(0);
    return [seen, n](const AmplifierFrame& fr) { return isBlock(fr) && ++*seen >= n; };
}

// The heartbeat runs again after the transfer: its first read shows that
// nothing of the transfer was still on its way.
inline bool heartbeatAfterTransfer(const QList<SimulatedAmplifier::Received>& log)
{
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log[i].frame.addressLo == kFirmwareLo)
            return false;
        if (log[i].frame.addressLo == 0x15)
            return true;
    }
    return false;
}

// Blocks whose bytes differ from the image at the offset they were stored at.
inline QStringList misplacedBlocks(const QList<SimulatedTransfers::FirmwareBlock>& blocks,
                                   const QByteArray& image)
{
    QStringList out;
    for (const SimulatedTransfers::FirmwareBlock& b : blocks)
        if (b.bytes != image.mid(int(b.offset), b.bytes.size()))
            out << QStringLiteral("%1 bytes at %2").arg(b.bytes.size()).arg(b.offset);
    return out;
}

// An update of image in blocks of 200, each block answered with the next
// request; the last one with the status too where statusOnLast.
inline std::shared_ptr<SimulatedTransfers> directUpdate(DeviceLinkFixture& f,
                                                        const QByteArray& image, bool statusOnLast)
{
    auto transfers = updatable(f, image, 200);
    transfers->answerBlocksWithNextRequest(true);
    transfers->answerLastBlockWithStatus(statusOnLast);
    return transfers;
}

// Starts the update of the image saved at path and waits for its result and
// for the heartbeat after it; log gets the frames from the start on. False
// when no result came.
inline bool runUpdate(DeviceLinkFixture& f, const QString& path, const QByteArray& image,
                      QList<SimulatedAmplifier::Received>* log)
{
    if (!TransferFile::writeFile(path, image))
        return false;
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    if (!QTest::qWaitFor([&f]() { return f.countResults(RESULT_FIRMWARE) > 0; }, 60000))
        return false;
    (void)QTest::qWaitFor([&f, from]() { return heartbeatAfterTransfer(f.receivedSince(from)); },
                          15000);
    *log = f.receivedSince(from);
    return true;
}

// The firmware steps on the wire: S start, P poll, B block, b a block lost
// on the way.
inline QString stepLog(const QList<SimulatedAmplifier::Received>& log)
{
    QStringList out;
    for (const SimulatedAmplifier::Received& r : log) {
        if (r.frame.addressLo != kFirmwareLo)
            continue;
        out << (isBlock(r.frame) ? (r.lost ? "b" : "B") : isPoll(r.frame) ? "P" : "S");
    }
    return out.join(' ');
}

inline QString resultLog(const DeviceLinkFixture& f)
{
    QStringList v;
    for (const DeviceLinkFixture::Result& r : f.results)
        v << QStringLiteral("%1:%2").arg(r.type).arg(r.value);
    return v.join(' ');
}

// Makes the answer to block lateBlock (from 1) come lateMs late, refused
// where refused, and the reply to the first poll after it pollLateMs late;
// where stallMs, the first read that finds nothing from 100 ms before the
// answer is due returns only stallMs later.
inline void answerLate(SimulatedAmplifier* amp, int lateBlock, int lateMs, bool refused,
                       int pollLateMs, int stallMs = 0)
{
    auto seen = std::make_shared<int>(0);
    amp->addFrameHandler([amp, seen, lateBlock, lateMs, refused,
                          stallMs](const AmplifierFrame& fr, QList<QByteArray>* replies) {
        if (!isBlock(fr) || ++*seen != lateBlock)
            return false;
        amp->delayNextReply(lateMs);
        if (stallMs > 0)
            amp->stallEmptyRead(lateMs - 100, stallMs);
        if (!refused)
            return false;
        replies->append(amp->acknowledgement(fr, false));
        return true;
    });
    if (pollLateMs > 0) {
        auto blocks = std::make_shared<int>(0);
        onFirst(
            *amp,
            [blocks, lateBlock](const AmplifierFrame& fr) {
                *blocks += isBlock(fr);
                return *blocks >= lateBlock && isPoll(fr);
            },
            [amp, pollLateMs]() { amp->delayNextReply(pollLateMs); });
    }
}

}  // namespace FirmwareLinkSteps
