// Transfer timings against the simulated amplifier answering at once: a
// mode-file upload (size word and 19 chunks), an archive import (222 writes),
// an archive export (222 reads) and firmware updates of 30,000 bytes in
// blocks of 200, each block answered with the next ask (in order, every 5th
// block asked for again once, back one block after every 10th), through
// the whole device link with the product's timings (heartbeat included).
// Run on demand: build-rel/bench/device/bench_transfers
#include "communication/CommunicationManager.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/RecordMetaTypes.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceEnvironment.h"
#include "device/TransferFile.h"
#include "device/VirtualDeviceManager.h"
#include "bench/device/BenchLoop.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "tests/support/SimulatedTransfers.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <functional>

using BenchLoop::sleepInLoop;
using BenchLoop::waitUntil;

namespace {

// These flags are set in the evt_systemResult handler and polled by main. That handler is
// connected without a context object, so Qt runs it in whichever thread emits the signal, hence
// the atomics.
std::atomic<int> g_connected{0};
// For import and export alike, 0 means still running and a negative value ends the transfer; -1 is
// the one counted as success.
std::atomic<int> g_import{0};
std::atomic<int> g_export{0};
// Not reset between rounds, so one failed upload also marks the later rounds as not completed.
std::atomic<int> g_modeFailed{0};
std::atomic<int> g_firmware{0};  // the update's result, 0 while none

// The emit merely starts the work. The outcome arrives later through evt_systemResult or as frames
// at the simulated amplifier, so main polls for it after the call.
void systemFunc(VirtualDeviceManager* device, int type, const QString& path = QString())
{
    auto* d = new SystemData;
    d->type = type;
    if (!path.isEmpty())
        d->setPath(path);
    emit device->evt_systemFunc(d, false);
}

// Takes one time per round and the steps of a single round. Times of 900, 1000 and 1100 ms with 20
// steps print a mean of 1000 and 50.0 ms each. An empty list prints zeros, since value(0) falls
// back to 0.
void line(const char* what, const QList<double>& ms, int steps, bool ok)
{
    double min = ms.value(0), max = ms.value(0), sum = 0;
    for (double v : ms) {
        min = qMin(min, v);
        max = qMax(max, v);
        sum += v;
    }
    const double mean = ms.isEmpty() ? 0 : sum / ms.size();
    std::printf("%s: %.0f ms mean (min %.0f, max %.0f) for %d steps, %.1f ms each%s\n", what, mean, min,
                max, steps, mean / steps, ok ? "" : "; NOT ALL COMPLETED");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops Qt's log messages, so that writing them neither mixes with the results nor adds to the
    // timings.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Needed before the queued connections below: Qt can queue a signal's argument only when its
    // type is known to the meta-type system.
    registerRecordMetaTypes();
    DeviceEnvironment::setInputViewSource([]() { return false; });
    DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });

    auto hid = SimulatedHidBackend::install();
    auto amp = hid->plugAmplifier();
    amp->setFirmwareVersion("ZQ-6DSP-V1.0");
    QByteArray info(45, 0);
    info[3] = 2;
    const float limits[] = {20, 20000, 2200, 1000, 300, 2200, 300, 600, 1600};
    // Nine floats of 4 bytes from offset 9 end exactly at byte 45, the size of info; another limit
    // would need a larger array.
    memcpy(info.data() + 9, limits, sizeof limits);
    amp->state().deviceInfo = info;
    auto transfers = SimulatedTransfers::install(*amp);

    CommunicationManager* comm = CommunicationManager::instance();
    comm->selectCommunication(COMMUNICATION_TYPE_USB_HID);
    VirtualDeviceManager* device = VirtualDeviceManager::instance();
    // Both directions are queued, so a message moves on only when the receiving object's thread
    // runs its event loop. A blocking wait in that thread would stall the link.
    QObject::connect(comm, SIGNAL(evt_recvMessage(SystemRequest*)), device, SIGNAL(evt_recvMsg(SystemRequest*)),
                     Qt::QueuedConnection);
    QObject::connect(device, SIGNAL(evt_sendMsg(void*)), comm, SIGNAL(evt_sendPacket(void*)), Qt::QueuedConnection);
    // The bench has no window to take these records, so they are freed here.
    QObject::connect(device, &VirtualDeviceManager::evt_updateUi, [](RequestData* d) { delete d; });
    QObject::connect(device, &VirtualDeviceManager::evt_systemResult, [](SystemData* d) {
        if (d->type == RESULT_CONNECTION && d->value == CONNECT_OK)
            g_connected = 1;
        // Progress values of 0 and above are ignored; the waits below end on the first negative
        // one.
        if (d->type == RESULT_IMPORT_PROGRESS && d->value < 0)
            g_import = d->value;
        if (d->type == RESULT_EXPORT_PROGRESS && d->value < 0)
            g_export = d->value;
        if (d->type == RESULT_MODE_FILE_UPLOAD_FAILED)
            ++g_modeFailed;
        if (d->type == RESULT_FIRMWARE)
            g_firmware = d->value == 0 ? 1000 : d->value;
        delete d;
    });

    systemFunc(device, SYSTEM_CONNECT);
    waitUntil([]() { return g_connected.load() == 1; }, 10000);
    if (!g_connected) {
        std::printf("no connection\n");
        return 1;
    }
    sleepInLoop(3000);  // the full read after the match

    QByteArray archive(52904, '\0');
    // The i / 97 term keeps the pattern from repeating every 256 bytes, so swapped or shifted
    // blocks show up in the comparison. Byte 128 is 896 + 1 = 897, stored as 0x81. The first 128
    // bytes stay zero and are left out of that comparison.
    for (int i = 128; i < archive.size(); ++i)
        archive[i] = char((i * 7 + i / 97) & 0xFF);
    const QString dir = QDir::tempPath() + "/bench_transfers";
    QDir().mkpath(dir);
    const QString in = dir + "/import.bin";
    TransferFile::writeFile(in, archive);

    const int rounds = 3;
    QList<double> mode, imported, exported;
    bool modeOk = true, importOk = true, exportOk = true;
    for (int i = 0; i < rounds; ++i) {
        // Taken before the command goes out, so the search below skips the frames of earlier
        // rounds.
        const int modeFrames = amp->frameCount();
        QElapsedTimer t;
        t.start();
        systemFunc(device, SYSTEM_LOAD_MODE_FILE, QStringLiteral(":/res/tr/Default_HLPF_data.dat"));
        // Done when the last chunk is in and its acknowledgement taken: the
        // read-back that follows is a read of the channel names.
        waitUntil([&]() {
            if (!transfers->modeChunkFlags().contains(1))
                return false;
            for (const SimulatedAmplifier::Received& r : amp->received().mid(modeFrames))
                if (r.frame.command == 0xB0 && r.frame.addressLo == 0x65)
                    return true;
            return false;
        }, 60000);
        mode << double(t.elapsed());
        modeOk = modeOk && transfers->modeChunkFlags().contains(1) && g_modeFailed == 0;
        sleepInLoop(1500);

        // Cleared before the command: the previous round's -1 would otherwise end the wait at
        // once.
        g_import = 0;
        t.restart();
        systemFunc(device, SYSTEM_IMPORT_ARCHIVE, in);
        waitUntil([]() { return g_import.load() != 0; }, 120000);
        imported << double(t.elapsed());
        // A timeout leaves the flag at 0 and so fails here too, as does an archive that differs
        // beyond its first 128 bytes.
        importOk = importOk && g_import == -1 && transfers->archive().mid(128) == archive.mid(128);
        sleepInLoop(1500);

        g_export = 0;
        t.restart();
        systemFunc(device, SYSTEM_EXPORT_ARCHIVE, dir + "/export.bin");
        waitUntil([]() { return g_export.load() != 0; }, 120000);
        exported << double(t.elapsed());
        exportOk = exportOk && g_export == -1;
        sleepInLoop(1500);
    }
    // The mode-file line ends at the read-back's first frame, which waits
    // the product's 500 ms re-read delay.
    line("mode-file upload (to the read-back's first frame)", mode, 20, modeOk);
    line("archive import", imported, 222, importOk);
    line("archive export", exported, 222, exportOk);

    // Firmware: what the amplifier asks out of order costs no poll while no
    // answer is owed.
    QByteArray image(30000, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 13 + i / 251) & 0xFF);
    // Eight bytes replace eight, so the image keeps its 30,000 bytes, or 150 blocks of 200.
    image.replace(0, 8, "ACTTEST0");
    const QString fw = dir + "/firmware.bin";
    TransferFile::writeFile(fw, image);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(200);
    // The same 51 is what a completed update must report in the check further down.
    transfers->setFirmwareStatus(51);
    transfers->answerBlocksWithNextRequest(true);
    // The values also index names below, so both must keep the same order.
    enum { InOrder, AskedAgain, GoneBack };
    int asking = InOrder;
    // What the amplifier asked for last, the next block it has not had, and
    // the blocks it asked for again (once each).
    quint32 ask = 0, fresh = 0;
    QSet<quint32> again;
    SimulatedTransfers* sim = transfers.get();
    // Follows the update one block frame at a time; ask holds the offset of the block now
    // arriving. With AskedAgain, block 5 arrives at 800, fresh moves to 1000 and 800 is asked for
    // once more; its second arrival moves on to 1000. With GoneBack, block 10 at 1800 sends the
    // amplifier back to 1600, and after that to 2000.
    amp->addFrameHandler([&](const AmplifierFrame& fr, QList<QByteArray>*) {
        if (fr.addressLo != 0x0A || fr.command != 0xB7 || fr.payload.size() < 2)
            return false;
        const quint32 at = ask;
        // A repeated block lies below fresh and must not advance it, or a block would be skipped.
        if (at == fresh)
            fresh += 200;
        const quint32 n = at / 200 + 1;
        const bool repeat = asking == AskedAgain && n % 5 == 0;
        const bool back = asking == GoneBack && n % 10 == 0;
        ask = fresh;
        // Without the again set, a repeated block would meet the same condition on its return and
        // be asked for forever. Going back cannot drop below 0, as the first such block is at
        // 1800.
        if ((repeat || back) && !again.contains(at)) {
            again.insert(at);
            ask = repeat ? at : at - 200;
            sim->askFirmwareBlock(ask, 200);
        }
        return false;
    });
    const char* names[] = {"firmware update, asked in order",
                           "firmware update, every 5th block asked again",
                           "firmware update, back one block after every 10th"};
    for (int kind : {InOrder, AskedAgain, GoneBack}) {
        QList<double> ms;
        bool ok = true;
        int steps = 0;
        for (int i = 0; i < rounds; ++i) {
            asking = kind;
            // The handler holds these variables by reference, so they must be back at the start
            // before the next update sends its first block.
            ask = fresh = 0;
            again.clear();
            g_firmware = 0;
            const int from = amp->frameCount();
            QElapsedTimer t;
            t.start();
            systemFunc(device, SYSTEM_FIRMWARE_UPGRADE, fw);
            waitUntil([]() { return g_firmware.load() != 0; }, 240000);
            ms << double(t.elapsed());
            // Needs both the expected status and an identical image, so a block lost or misplaced
            // by the repeats fails the round.
            ok = ok && g_firmware == 51 && transfers->firmwareReceived() == image;
            // Restarted in each round, so the printed time per step divides by the last round's
            // frames. Repeats count as well: 150 blocks give 30 extra frames when every 5th is
            // asked again, and 15 when going back.
            steps = 0;
            for (const SimulatedAmplifier::Received& r : amp->received().mid(from))
                steps += r.frame.addressLo == 0x0A;
            sleepInLoop(2500);
        }
        line(names[kind], ms, steps, ok);
    }

    // The device thread is stopped before the objects it works with are deleted.
    device->stopDeviceThread();
    delete comm;
    delete device;
    SimulatedHidBackend::uninstall();
    return 0;
}
