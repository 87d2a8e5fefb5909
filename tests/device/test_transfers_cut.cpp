// Archive and firmware transfers cut by the link (a disconnect, a connect
// again, an unplug) through the real device link against the simulated
// amplifier: each is reported failed once, nothing of it follows the cut on
// the wire, and an import's mute does not stay on the amplifier.
#include "ArchiveFiles.h"
#include "DeviceLinkFixture.h"
#include "FirmwareFiles.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/FirmwareTransfer.h"
#include "device/TransferFile.h"
#include "tests/support/SimulatedTransfers.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
enum Cut { Disconnect, ConnectAgain, Unplug };

constexpr quint8 kArchiveLo = 0xF1;
constexpr quint8 kFirmwareLo = 0x0A;
constexpr quint8 kMuteLo = 0x0D;
constexpr quint8 kLinkLo = 0x03;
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

private slots:
    void archiveCutByTheLink_data();
    void archiveCutByTheLink();
    void firmwareCutByTheLink_data();
    void firmwareCutByTheLink();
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

QTEST_GUILESS_MAIN(TestTransfersCut)
#include "test_transfers_cut.moc"
