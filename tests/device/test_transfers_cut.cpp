// Archive and firmware transfers, and a mode-file load's read-back, cut by
// the link (a disconnect, a connect again, an unplug) through the real
// device link against the simulated amplifier: each is reported failed once,
// nothing of it follows the cut on the wire, and an import's mute does not
// stay on the amplifier. A transfer
// asked once the link has ended (a disconnect, a lost link) is what it is
// before any connect: nothing goes out, and the next connect meets nothing
// of it. A page's full read asked while a connect is under way is left to
// the connect's own.
#include "ArchiveFiles.h"
#include "DeviceLinkFixture.h"
#include "FirmwareFiles.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/FirmwareTransfer.h"
#include "device/TransferFile.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "tests/support/SimulatedTransfers.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
enum Cut { Disconnect, ConnectAgain, Unplug };

constexpr quint8 kArchiveLo = 0xF1;
constexpr quint8 kFirmwareLo = 0x0A;
constexpr quint8 kMuteLo = 0x0D;
constexpr quint8 kLinkLo = 0x03;
constexpr quint8 kModeFileLo = 0x05;
constexpr int kMuteByte = 30;  // in the system record

// The product's merge window: archive chunks wait in it, so a cut finds one held.
VirtualDeviceRV278Executor::Timings timings()
{
    VirtualDeviceRV278Executor::Timings t;
    t.rereadMs = 50;
    return t;
}

bool isLinkCommand(const AmplifierFrame& fr, quint8 byte)
{
    return fr.addressHi == 0 && fr.addressLo == kLinkLo && fr.command == 0xB7 && !fr.payload.isEmpty()
        && quint8(fr.payload.at(0)) == byte;
}

// The frames the amplifier took, as "lo:payload-byte" words, for the log.
QString describe(const QList<AmplifierFrame>& frames)
{
    QStringList words;
    for (const AmplifierFrame& fr : frames)
        words << QString("%1%2:%3")
                     .arg(fr.command == 0xB0 ? "r" : "w")
                     .arg(fr.addressLo, 2, 16, QChar('0'))
                     .arg(fr.payload.isEmpty() ? 0 : quint8(fr.payload.at(0)), 2, 16, QChar('0'));
    return words.join(' ');
}
}  // namespace

class TestTransfersCut : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Cuts the link and waits until it is down or up again. An unplugged
    // amplifier (still powered) is plugged in again once the loss is known,
    // and connected as the window's reconnect does.
    static bool cut(DeviceLinkFixture& f, int how, int lossResult, int lossValue)
    {
        switch (how) {
        case Disconnect:
            f.systemFunc(SYSTEM_DISCONNECT, 0);
            return f.waitResult(RESULT_DISCONNECTED, -1, 15000);
        case ConnectAgain:
            f.systemFunc(SYSTEM_CONNECT, 0);
            return QTest::qWaitFor([&f]() { return f.countResults(RESULT_CONNECTION, CONNECT_OK) == 2; },
                                   15000);
        default:
            f.hid->unplug(f.amp);
            if (!f.waitResult(lossResult, lossValue, 30000)
                || !f.waitResult(RESULT_CONNECTION, CONNECT_NO_REPLY, 30000))
                return false;
            f.hid->plug(f.amp, 0x5555, 0x1234);
            f.systemFunc(SYSTEM_CONNECT, 0);
            return QTest::qWaitFor([&f]() { return f.countResults(RESULT_CONNECTION, CONNECT_OK) == 2; },
                                   15000);
        }
    }

    // The frames from the link command that follows the cut on: the
    // disconnect command, or the new link's connect command.
    static QList<AmplifierFrame> afterTheLinkCommand(const DeviceLinkFixture& f, int from, int how)
    {
        const QList<AmplifierFrame> frames = f.amp->frames();
        const quint8 byte = how == Disconnect ? 0xAA : 0x11;
        for (int i = from; i < frames.size(); ++i)
            if (isLinkCommand(frames[i], byte))
                return frames.mid(i);
        return {};
    }

    // Milliseconds from the cut to the first result of this type and value.
    static qint64 reportedAfter(const DeviceLinkFixture& f, qint64 cutAt, int type, int value)
    {
        for (const DeviceLinkFixture::Result& r : f.results)
            if (r.type == type && r.value == value)
                return r.atMs - cutAt;
        return -1;
    }

    static int count(const QList<AmplifierFrame>& frames, quint8 lo)
    {
        int n = 0;
        for (const AmplifierFrame& fr : frames)
            n += fr.addressHi == 0 && fr.addressLo == lo;
        return n;
    }

    static const char* cutName(int how)
    {
        return how == Disconnect ? "disconnect" : how == ConnectAgain ? "connect again" : "unplug";
    }

    // The first payload byte of each read of this address answered among the
    // requests handed back after the first from.
    static QList<int> answered(const DeviceLinkFixture& f, int from, quint8 lo)
    {
        QList<int> bytes;
        for (const DeviceLinkFixture::Returned& r : f.returned().mid(from))
            if (r.status == COMMUNICATION_OK && r.frame.command == 0xB0 && r.frame.addressHi == 0
                && r.frame.addressLo == lo)
                bytes << (r.frame.payload.isEmpty() ? -1 : quint8(r.frame.payload.at(0)));
        return bytes;
    }

    // The codes of the channel reads among the frames before the version read.
    static QStringList channelsBeforeVersion(const QList<AmplifierFrame>& frames)
    {
        QStringList codes;
        for (const AmplifierFrame& fr : frames) {
            if (fr.command == 0xB0 && fr.addressHi == 0 && fr.addressLo == 0x09)
                break;
            if (fr.command == 0xB0 && fr.addressHi == 0 && fr.addressLo == 0x04)
                codes << QString::number(quint8(fr.payload.isEmpty() ? 0 : fr.payload.at(0)));
        }
        return codes;
    }

    // The channel records handed to the window among its updates from..to.
    static QStringList recordsHanded(const DeviceLinkFixture& f, int from, int to)
    {
        QStringList channels;
        for (int i = from; i < to; ++i)
            if (f.updates[i].data->moduleId == MODULE_CHANNEL_DATA)
                channels << QString::number(f.updates[i].data->payload[0]);
        return channels;
    }

private slots:
    void archiveCutByTheLink_data();
    void archiveCutByTheLink();
    void firmwareCutByTheLink_data();
    void firmwareCutByTheLink();
    void transferAskedOnceTheLinkEnded_data();
    void transferAskedOnceTheLinkEnded();
    void readBackCutByTheLink_data();
    void readBackCutByTheLink();
    void fullReadAskedDuringAConnect_data();
    void fullReadAskedDuringAConnect();
};

void TestTransfersCut::archiveCutByTheLink_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<int>("how");
    for (bool import : {true, false})
        for (int how : {Disconnect, ConnectAgain, Unplug})
            QTest::addRow("%s, %s", import ? "import" : "export", cutName(how)) << import << how;
}

void TestTransfersCut::archiveCutByTheLink()
{
    QFETCH(bool, import);
    QFETCH(int, how);
    DeviceLinkFixture f(timings());
    auto transfers = SimulatedTransfers::install(*f.amp);
    const QByteArray archive = ArchiveFiles::patterned();
    transfers->setArchive(archive);
    QVERIFY(f.connectAndRead());

    const int progressType = import ? RESULT_IMPORT_PROGRESS : RESULT_EXPORT_PROGRESS;
    const QString path = m_dir.filePath(import ? "in.bin" : "out.bin");
    if (import)
        QVERIFY(TransferFile::writeFile(path, archive));
    f.systemFunc(import ? SYSTEM_IMPORT_ARCHIVE : SYSTEM_EXPORT_ARCHIVE, path);
    QTRY_VERIFY_WITH_TIMEOUT(count(f.amp->frames(), kArchiveLo) >= 4, 20000);
    const int atCut = f.amp->frameCount();
    const qint64 cutAt = f.nowMs();
    const int chunksAtCut = count(f.amp->frames(), kArchiveLo);
    QVERIFY(cut(f, how, progressType, -2));
    const auto muteOnTheAmplifier = [&f]() {
        QMutexLocker lock(&f.amp->lock());
        return int(quint8(f.amp->state().system.at(kMuteByte)));
    };
    QTRY_COMPARE_WITH_TIMEOUT(muteOnTheAmplifier(), 0, 15000);
    // Whatever of the transfer was still on its way has been written or
    // dropped well within this.
    QTest::qWait(1500);

    const QList<AmplifierFrame> since = f.amp->frames().mid(atCut);
    const QList<AmplifierFrame> after = afterTheLinkCommand(f, atCut, how);
    const int mute = muteOnTheAmplifier();
    const QList<AmplifierFrame> mutes = [&f]() {
        QList<AmplifierFrame> out;
        for (const AmplifierFrame& fr : f.amp->frames())
            if (fr.addressHi == 0 && fr.addressLo == kMuteLo)
                out << fr;
        return out;
    }();
    QStringList progress;
    for (int v : f.resultValues(progressType))
        progress << QString::number(v);
    qInfo("%d chunks before the cut; after it: %s; progress %s (-2 %lld ms after the cut); "
          "mute writes %s, amplifier mute %d",
          chunksAtCut, qPrintable(describe(since)), qPrintable(progress.join(',')),
          reportedAfter(f, cutAt, progressType, -2), qPrintable(describe(mutes)), mute);

    QCOMPARE(f.resultValues(progressType).count(-2), 1);
    QVERIFY(!f.resultValues(progressType).contains(-1));
    QVERIFY(!after.isEmpty());
    QCOMPARE(count(after, kArchiveLo), 0);
    // At most the step already handed to the link when the cut came.
    QVERIFY2(count(since, kArchiveLo) <= 1, qPrintable(describe(since)));
    QCOMPARE(mute, 0);
    if (import) {
        QVERIFY(mutes.size() >= 2);
        QCOMPARE(mutes.first().payload, QByteArray(1, '\1'));
        QCOMPARE(mutes.last().payload, QByteArray(1, '\0'));
    } else {
        QVERIFY(mutes.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
}

void TestTransfersCut::firmwareCutByTheLink_data()
{
    QTest::addColumn<int>("how");
    for (int how : {Disconnect, ConnectAgain, Unplug})
        QTest::addRow("%s", cutName(how)) << how;
}

void TestTransfersCut::firmwareCutByTheLink()
{
    QFETCH(int, how);
    DeviceLinkFixture f(timings());
    auto transfers = SimulatedTransfers::install(*f.amp);
    // Long enough never to end within the test: a poll a second.
    const QByteArray image = FirmwareFiles::actImage(40000);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(247);
    QVERIFY(f.connectAndRead());
    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    // Two polls: the first block has gone and been acknowledged.
    QTRY_VERIFY_WITH_TIMEOUT(transfers->firmwarePolls() >= 2, 20000);
    const int atCut = f.amp->frameCount();
    const qint64 cutAt = f.nowMs();
    QVERIFY(cut(f, how, RESULT_FIRMWARE, FirmwareTransfer::kResultLinkCut));
    if (how != Disconnect)  // the new link's heartbeat runs
        QTRY_VERIFY_WITH_TIMEOUT(count(afterTheLinkCommand(f, atCut, how), 0x15) > 0, 10000);
    // A poll on its way has been written or dropped well within this.
    QTest::qWait(2500);

    const QList<AmplifierFrame> since = f.amp->frames().mid(atCut);
    const QList<AmplifierFrame> after = afterTheLinkCommand(f, atCut, how);
    qInfo("%d firmware frames before the cut; after it: %s; firmware results %d (%lld ms after the cut)",
          count(f.amp->frames().mid(0, atCut), kFirmwareLo), qPrintable(describe(since)),
          f.countResults(RESULT_FIRMWARE),
          reportedAfter(f, cutAt, RESULT_FIRMWARE, FirmwareTransfer::kResultLinkCut));
    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{FirmwareTransfer::kResultLinkCut});
    QVERIFY(!after.isEmpty());
    QCOMPARE(count(after, kFirmwareLo), 0);
    // At most the step that was on the wire when the cut came: a poll still
    // waiting out its send delay is withdrawn (or flushed by the re-target).
    QVERIFY2(count(since, kFirmwareLo) <= 1, qPrintable(describe(since)));
}

void TestTransfersCut::transferAskedOnceTheLinkEnded_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("how");
    const struct {
        int function;
        const char* name;
    } asked[] = {{SYSTEM_IMPORT_ARCHIVE, "archive import"},
                 {SYSTEM_EXPORT_ARCHIVE, "archive export"},
                 {SYSTEM_FIRMWARE_UPGRADE, "firmware"},
                 {SYSTEM_LOAD_MODE_FILE, "mode file"}};
    for (const auto& a : asked)
        for (int how : {Disconnect, Unplug})
            QTest::addRow("%s after %s", a.name, how == Disconnect ? "a disconnect" : "a lost link (unplug)")
                << a.function << how;
}

void TestTransfersCut::transferAskedOnceTheLinkEnded()
{
    QFETCH(int, function);
    QFETCH(int, how);
    DeviceLinkFixture f(timings());
    auto transfers = SimulatedTransfers::install(*f.amp);
    const QByteArray archive = ArchiveFiles::patterned();
    transfers->setArchive(archive);
    const QByteArray image = FirmwareFiles::actImage(40000);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(247);
    const QString path = function == SYSTEM_IMPORT_ARCHIVE ? m_dir.filePath("in.bin")
        : function == SYSTEM_EXPORT_ARCHIVE                ? m_dir.filePath("out.bin")
        : function == SYSTEM_FIRMWARE_UPGRADE              ? m_dir.filePath("image.bin")
                                                           : m_dir.filePath("mode.dat");
    QVERIFY(TransferFile::writeFile(m_dir.filePath("mode.dat"), ModeFile().image()));
    QFile::remove(m_dir.filePath("out.bin"));
    QVERIFY(TransferFile::writeFile(m_dir.filePath("in.bin"), archive));
    QVERIFY(TransferFile::writeFile(m_dir.filePath("image.bin"), image));
    QVERIFY(f.connectAndRead());

    if (how == Disconnect) {
        f.systemFunc(SYSTEM_DISCONNECT, 0);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 15000));
    } else {
        f.hid->unplug(f.amp);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_NO_REPLY, 30000));
    }
    const int atAsk = f.amp->frameCount();
    const int resultsAtAsk = f.results.size();
    f.systemFunc(function, path);
    // A save that cannot be written, behind it: once its failure is in, the
    // transfer asked before it has been handled.
    auto* save = new SystemData;
    save->type = SYSTEM_SAVE_MODE_FILE;
    save->setPath(m_dir.filePath("no such folder/saved.dat"));
    const QByteArray saved = ModeFile().image();
    save->setData(saved.constData(), saved.size());
    emit f.device->evt_systemFunc(save, false);
    QTRY_COMPARE_WITH_TIMEOUT(f.countResults(RESULT_MODE_FILE_SAVE_FAILED), 1, 10000);
    const QList<DeviceLinkFixture::Result> asked = f.results.mid(resultsAtAsk);
    const int notSent = function == SYSTEM_LOAD_MODE_FILE ? 1 : 0;
    int notSentAtOnce = 0;
    for (const DeviceLinkFixture::Result& r : asked)
        notSentAtOnce += r.type == RESULT_MODE_FILE_NOT_SENT;
    QCOMPARE(notSentAtOnce, notSent);

    // The next connect, and its full read through.
    if (how == Unplug)
        f.hid->plug(f.amp, 0x5555, 0x1234);
    const int updatesAtConnect = f.updates.size();
    f.systemFunc(SYSTEM_CONNECT, 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.countResults(RESULT_CONNECTION, CONNECT_OK), 2, 15000);
    const auto systemRecordRead = [&f, updatesAtConnect]() {
        for (int i = updatesAtConnect; i < f.updates.size(); ++i)
            if (f.updates[i].data->moduleId == 4 && f.updates[i].data->payload[0] == 0)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(systemRecordRead(), 15000);

    const QList<AmplifierFrame> since = f.amp->frames().mid(atAsk);
    QStringList outcome;
    for (const DeviceLinkFixture::Result& r : f.results.mid(resultsAtAsk))
        outcome << QString("%1:%2").arg(r.type).arg(r.value);
    qInfo("after the ask: frames %s; results %s", qPrintable(describe(since)), qPrintable(outcome.join(' ')));

    for (quint8 lo : {kModeFileLo, kArchiveLo, kFirmwareLo, kMuteLo})
        QVERIFY2(count(since, lo) == 0, qPrintable(describe(since)));
    // The outcome of "not connected", given at once, and nothing later: the
    // archives fail, the firmware says nothing, the mode file is not sent.
    QList<int> progress;
    for (const DeviceLinkFixture::Result& r : asked)
        if (r.type == RESULT_IMPORT_PROGRESS || r.type == RESULT_EXPORT_PROGRESS)
            progress << r.value;
    const bool isArchive = function == SYSTEM_IMPORT_ARCHIVE || function == SYSTEM_EXPORT_ARCHIVE;
    QCOMPARE(progress, isArchive ? QList<int>{-2} : QList<int>{});
    QCOMPARE(f.countResults(RESULT_IMPORT_PROGRESS) + f.countResults(RESULT_EXPORT_PROGRESS), progress.size());
    QCOMPARE(f.countResults(RESULT_FIRMWARE), 0);
    QCOMPARE(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED), 0);
    QCOMPARE(f.countResults(RESULT_MODE_FILE_NOT_SENT), notSent);
    QVERIFY(!QFile::exists(m_dir.filePath("out.bin")));
}

void TestTransfersCut::readBackCutByTheLink_data()
{
    QTest::addColumn<QString>("step");  // what of the upload arms the read-back
    // Unplug: plugged in again 0.1 s later; Disconnect: then a connect.
    QTest::addColumn<int>("how");
    QTest::newRow("last chunk answered 1.9 s late, re-plugged") << "late last" << int(Unplug);
    QTest::newRow("last chunk, disconnect and connect") << "last" << int(Disconnect);
    QTest::newRow("a chunk refused, re-plugged") << "refused" << int(Unplug);
    QTest::newRow("a chunk unanswered, re-plugged") << "unanswered" << int(Unplug);
    // Its first read (the channel names) waits out the merge window.
    QTest::newRow("read-back under way, re-plugged") << "under way" << int(Unplug);
    // No load: the full read a connect or a page arms.
    QTest::newRow("the connect's full read, re-plugged") << "connect" << int(Unplug);
    QTest::newRow("the connect's full read, disconnect and connect") << "connect" << int(Disconnect);
    QTest::newRow("a page's full read, re-plugged") << "page" << int(Unplug);
}

// A mode-file load arms the amplifier's read-back (sent its last chunk, or
// met a refusal or no answer), or a connect or a page arms its full read,
// and the link ends before it is due, or while it is being sent; the window
// connects again at once. The read ends with its link: the new link starts
// with the connect command, reads no channel before the version check and
// hands the window no channel record before CONNECT_OK; its names and
// channels are read once, by the new connect's own full read.
void TestTransfersCut::readBackCutByTheLink()
{
    QFETCH(QString, step);
    QFETCH(int, how);
    // No heartbeat; the product's read-back delay, which the cut comes within.
    DeviceLinkFixture f({600000, 1900, 200, 500});
    auto transfers = SimulatedTransfers::install(*f.amp);
    const auto isLastChunk = [](const AmplifierFrame& fr) {
        return fr.command == 0xB7 && fr.addressHi == 0 && fr.addressLo == kModeFileLo
            && fr.payload.size() > 4 && fr.payload.at(0) == 1;
    };
    if (step == "late last") {
        SimulatedAmplifier* amp = f.amp.get();
        f.amp->addFrameHandler([amp, isLastChunk](const AmplifierFrame& fr, QList<QByteArray>*) {
            if (isLastChunk(fr))
                amp->delayNextReply(1900);
            return false;
        });
    } else if (step == "refused") {
        transfers->refuseModeWrite(5);
    } else if (step == "unanswered") {
        transfers->silenceModeWrite(5);
    }
    const bool load = step != "connect" && step != "page";
    const QString path = m_dir.filePath("mode.dat");
    QVERIFY(TransferFile::writeFile(path, ModeFile().image()));
    if (step == "connect") {
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 15000));
    } else {
        QVERIFY(f.connectAndRead());
    }
    if (step == "page")
        f.systemFunc(SYSTEM_READ_ALL_MODULES, 0);
    if (load)
        f.systemFunc(SYSTEM_LOAD_MODE_FILE, path);
    const auto stepUnanswered = [&f]() {
        for (const DeviceLinkFixture::Returned& r : f.returned())
            if (r.frame.addressLo == kModeFileLo && r.status == COMMUNICATION_ERROR_TIMEOUT)
                return true;
        return false;
    };
    if (step == "refused")
        QVERIFY(f.waitResult(RESULT_MODE_FILE_UPLOAD_FAILED, -1, 15000));
    else if (step == "unanswered")
        QVERIFY(QTest::qWaitFor(stepUnanswered, 15000));
    else if (load)
        QVERIFY(QTest::qWaitFor([&]() { return transfers->modeWrites().endsWith('C'); }, 15000));
    if (step == "under way") {
        // Its channel reads are on the wire: the names' read is still held.
        const int from = f.amp->frameCount();
        QVERIFY(QTest::qWaitFor([&]() { return count(f.amp->frames().mid(from), 0x04) > 0; },
                                15000));
    }

    if (how == Unplug) {
        if (load && step != "under way")
            QTest::qWait(100);
        f.hid->unplug(f.amp);
        QTest::qWait(100);
        f.hid->plug(f.amp, 0x5555, 0x1234);
    } else {
        f.systemFunc(SYSTEM_DISCONNECT, 0);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 15000));
    }
    const int newLink = f.amp->frameCount();
    const int returnedAtConnect = f.returned().size();
    const int updatesAtAsk = f.updates.size();
    f.systemFunc(SYSTEM_CONNECT, 0);
    QVERIFY(QTest::qWaitFor([&f]() { return f.countResults(RESULT_CONNECTION) == 2; }, 15000));
    QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_OK, CONNECT_OK}));
    int updatesAtConnect = 0;
    for (const DeviceLinkFixture::Result& r : f.results)
        if (r.type == RESULT_CONNECTION)
            updatesAtConnect = r.updatesBefore;
    // Only the connect's full read and a read-back of the output view read
    // the output channels.
    const auto outputsRead = [&f, returnedAtConnect]() {
        QStringList codes;
        for (int code : answered(f, returnedAtConnect, 0x04))
            if (code >= 1 && code <= 12)
                codes << QString::number(code);
        return codes;
    };
    // Reads armed now with the same delay come behind the connect's full
    // read, and behind a read-back armed before the cut: once their last
    // record (input channel 17) is in, both have been answered.
    f.systemFunc(SYSTEM_READ_PASS_SETTING, 0);
    const auto markerRead = [&f, updatesAtConnect]() {
        for (int i = updatesAtConnect; i < f.updates.size(); ++i)
            if (f.updates[i].data->moduleId == MODULE_CHANNEL_DATA
                && f.updates[i].data->payload[0] == 17)
                return true;
        return false;
    };
    QVERIFY(QTest::qWaitFor([&]() { return markerRead() && outputsRead().size() >= 6; }, 15000));

    const QList<AmplifierFrame> frames = f.amp->frames().mid(newLink);
    const QStringList beforeVersion = channelsBeforeVersion(frames);
    const QStringList handed = recordsHanded(f, updatesAtAsk, updatesAtConnect);
    qInfo("new link: %s; channels read before the version: %s; output channels read on it: %s; "
          "records before CONNECT_OK: %s",
          qPrintable(describe(frames)), qPrintable(beforeVersion.join(',')),
          qPrintable(outputsRead().join(',')), qPrintable(handed.join(',')));

    QVERIFY(!frames.isEmpty());
    QVERIFY2(isLinkCommand(frames.first(), 0x11), qPrintable(describe(frames)));
    QVERIFY2(beforeVersion.isEmpty(), qPrintable(describe(frames)));
    QVERIFY2(handed.isEmpty(), qPrintable(handed.join(',')));
    QCOMPARE(outputsRead().join(','), QString("1,2,3,4,5,6"));
    QCOMPARE(answered(f, returnedAtConnect, 0x65).size(), 1);
    QCOMPARE(count(frames, kModeFileLo), 0);
    // The load came to one outcome.
    QCOMPARE(f.countResults(RESULT_MODE_FILE_SENT) + f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED)
                 + f.countResults(RESULT_MODE_FILE_NOT_SENT),
             load ? 1 : 0);
}

void TestTransfersCut::fullReadAskedDuringAConnect_data()
{
    QTest::addColumn<int>("lateMs");  // the gain write's answer
    QTest::addColumn<bool>("inputView");
    for (int late : {800, 1500})
        for (bool input : {false, true})
            QTest::addRow("gain answered %d ms late, %s", late,
                          input ? "input view" : "output view")
                << late << input;
}

// Connected, the window connects again while a gain write's answer is owed
// late, and a page asks the full read of its view at once. The old link
// closes only once that answer is in or no longer awaited, after the read
// is due; the read is left to the connect's own, after CONNECT_OK. The new
// link starts with its connect command, hands the window no channel record
// before CONNECT_OK, and reads the view's channels once.
void TestTransfersCut::fullReadAskedDuringAConnect()
{
    QFETCH(int, lateMs);
    QFETCH(bool, inputView);
    // No heartbeat; the product's connect check and read delay.
    DeviceLinkFixture f({600000, 1900, 200, 500});
    f.inputView = inputView;
    QVERIFY(f.connectAndRead());
    const auto isGainWrite = [](const AmplifierFrame& fr) {
        return fr.command == 0xB7 && fr.addressHi != 0;
    };
    SimulatedAmplifier* amp = f.amp.get();
    f.amp->addFrameHandler(
        [amp, isGainWrite, lateMs](const AmplifierFrame& fr, QList<QByteArray>*) {
            if (isGainWrite(fr))
                amp->delayNextReply(lateMs);
            return false;
        });
    const int atWrite = f.amp->frameCount();
    f.send(f.write(channelModuleId(1, CH_GAIN), PAYLOAD_FLOAT,
                   DeviceLinkFixture::floatBytes(-5.0f)));
    QVERIFY(f.amp->waitForFrames(atWrite + 1));
    const int returnedAtConnect = f.returned().size();
    const int updatesAtAsk = f.updates.size();
    f.systemFunc(SYSTEM_CONNECT, 0);
    f.systemFunc(inputView ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES, 0);
    QVERIFY(QTest::qWaitFor([&f]() { return f.countResults(RESULT_CONNECTION) == 2; }, 15000));
    QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_OK, CONNECT_OK}));
    const int updatesAtConnect = f.results.last().updatesBefore;

    // The other view's full read, asked now, comes behind the connect's own:
    // once its last channel is in, so is every read of the connect.
    f.systemFunc(inputView ? SYSTEM_READ_ALL_MODULES : SYSTEM_READ_PASS_SETTING, 0);
    const auto markerRead = [&f, returnedAtConnect, inputView]() {
        const QList<int> codes = answered(f, returnedAtConnect, 0x04);
        if (inputView)
            return codes.contains(6) && codes.indexOf(0, codes.indexOf(6)) > 0;
        return codes.contains(0x91);
    };
    QVERIFY(QTest::qWaitFor(markerRead, 15000));

    // The new link's frames: those after the old link's gain writes.
    QList<AmplifierFrame> frames = f.amp->frames().mid(atWrite);
    while (!frames.isEmpty() && isGainWrite(frames.first()))
        frames.removeFirst();
    const QStringList beforeVersion = channelsBeforeVersion(frames);
    const QStringList handed = recordsHanded(f, updatesAtAsk, updatesAtConnect);
    // The view's channels, and its names (output view) or band masks (input view).
    QStringList channels;
    for (int code : answered(f, returnedAtConnect, 0x04))
        if (inputView ? code >= 0x81 : code >= 1 && code <= 12)
            channels << QString::number(code, 16);
    QStringList expected;
    for (int c = inputView ? 0x81 : 1; c <= (inputView ? 0x91 : 6); ++c)
        expected << QString::number(c, 16);
    const quint8 blockLo = inputView ? 0x38 : 0x65;
    qInfo("new link: %s; channels read before the version: %s; records before CONNECT_OK: %s",
          qPrintable(describe(frames)), qPrintable(beforeVersion.join(',')),
          qPrintable(handed.join(',')));

    QVERIFY(!frames.isEmpty());
    QVERIFY2(isLinkCommand(frames.first(), 0x11), qPrintable(describe(frames)));
    QVERIFY2(beforeVersion.isEmpty(), qPrintable(describe(frames)));
    QVERIFY2(handed.isEmpty(), qPrintable(handed.join(',')));
    QCOMPARE(channels.join(','), expected.join(','));
    QCOMPARE(answered(f, returnedAtConnect, blockLo).size(), 1);
}

QTEST_GUILESS_MAIN(TestTransfersCut)
#include "test_transfers_cut.moc"
