// Mode files loaded one after another, the second while the first is still
// uploading: through the real device link against the simulated amplifier.
#include "DeviceLinkFixture.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/TransferFile.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModeFile.h"
#include "tests/support/SimulatedTransfers.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <memory>

namespace {
VirtualDeviceRV278Executor::Timings fast()
{
    VirtualDeviceRV278Executor::Timings t;
    t.coalesceMs = 5;
    t.rereadMs = 50;
    return t;
}

const char *const kDefaultModeFile = ":/res/tr/Default_HLPF_data.dat";

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The built-in file with names and a master volume of its own.
QByteArray otherModeFile()
{
    QByteArray b = fileBytes(kDefaultModeFile);
    if (b.size() != ModeFile::kSize)
        return QByteArray();
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        const QByteArray n = ("Other " + QByteArray::number(ch)).leftJustified(ModeFile::kNameSize, '\0');
        b.replace(ModeFile::nameOffset(ch), n.size(), n);
    }
    const float volume = -6.5f;
    memcpy(b.data() + 9, &volume, sizeof volume);
    return b;
}

// What each load of a mode file came to, in order: "sent <path>",
// "failed <path>" or "not sent <path>".
QStringList modeFileOutcomes(const DeviceLinkFixture &f)
{
    QStringList out;
    for (const DeviceLinkFixture::Result &r : f.results) {
        if (r.type == RESULT_MODE_FILE_SENT)
            out << "sent " + r.path;
        else if (r.type == RESULT_MODE_FILE_UPLOAD_FAILED)
            out << "failed " + r.path;
        else if (r.type == RESULT_MODE_FILE_NOT_SENT)
            out << "not sent " + r.path;
    }
    return out;
}

// The mode-file writes the amplifier took, answered or not: "S" a size
// word, "c" a chunk, "C" the last chunk.
QString modeSteps(const DeviceLinkFixture &f)
{
    QString out;
    for (const AmplifierFrame &step : f.framesTo(0x00, 0x05))
        out += step.payload.size() == 4 && step.payload.at(0) != 0 && step.payload.at(0) != 1
            ? 'S' : step.payload.at(0) == 1 ? 'C' : 'c';
    return out;
}

// The channel names are read after the last mode-file write.
bool readBackAfterTheLastStep(const DeviceLinkFixture &f)
{
    const QList<SimulatedAmplifier::Received> log = f.receivedSince(0);
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log[i].frame.addressHi != 0)
            continue;
        if (log[i].frame.addressLo == 0x05)
            return false;
        if (log[i].frame.addressLo == 0x65)
            return true;
    }
    return false;
}

}  // namespace

class TestModeFileLoads : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void twoLoadsLeaveOneWholeFile_data();
    void twoLoadsLeaveOneWholeFile();
    void secondLoadStillReportsItsFailure();
    void queuedLoadWhoseFileIsGone();
    void loadWhoseFileIsGoneBeforeItsUpload();
};

// Nothing uploads, and the file of a load is deleted once its values reached
// the pages, before the upload reads it again: nothing of it goes out, and
// it is reported not sent. The next load uploads whole.
void TestModeFileLoads::loadWhoseFileIsGoneBeforeItsUpload()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead(30000));
    const QString gone = m_dir.filePath("gone before upload.dat");
    QVERIFY(TransferFile::writeFile(gone, otherModeFile()));
    // The last of the load's results is emitted in the device thread, and the
    // upload follows it there at once: the file goes in between. This thread
    // takes no event until then, so no result the slot reads is deleted under it.
    QSemaphore removed;
    auto done = std::make_shared<std::atomic<bool>>(false);
    QObject watcher;
    connect(f.device->executor(), &VirtualDeviceExecutor::evt_systemResult, &watcher,
            [gone, done, &removed](SystemData* r) {
                if (*done || r->type != RESULT_CHANNEL_NAME || r->index != ModeFile::kChannelCount)
                    return;
                *done = true;
                QFile::remove(gone);
                removed.release();
            },
            Qt::DirectConnection);
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, gone);
    const bool inTime = removed.tryAcquire(1, 10000);
    *done = true;
    QVERIFY(inTime);
    QVERIFY(!QFile::exists(gone));

    QTRY_VERIFY_WITH_TIMEOUT(!modeFileOutcomes(f).isEmpty(), 10000);
    QCOMPARE(modeFileOutcomes(f), QStringList() << "not sent " + gone);
    QCOMPARE(f.countResults(RESULT_CHANNEL_NAME), ModeFile::kChannelCount);
    // Behind any write of the gone file, the next load's.
    const QString next = QString::fromLatin1(kDefaultModeFile);
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, next);
    QTRY_VERIFY_WITH_TIMEOUT(modeFileOutcomes(f).size() >= 2, 30000);
    QCOMPARE(modeFileOutcomes(f), QStringList() << "not sent " + gone << "sent " + next);
    QCOMPARE(transfers->modeWrites(), "S" + QString(18, 'c') + "C");
    QCOMPARE(transfers->modeFile().toHex(), fileBytes(next).toHex());
}

// A load waits behind an upload and its file is deleted meanwhile: when its
// turn comes nothing of it goes out, and it is reported not sent.
void TestModeFileLoads::queuedLoadWhoseFileIsGone()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead(30000));
    f.amp->setReplyDelayMs(150);  // the first upload takes seconds
    const QString first = QString::fromLatin1(kDefaultModeFile);
    const QString second = m_dir.filePath("gone.dat");
    QVERIFY(TransferFile::writeFile(second, otherModeFile()));
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, first);
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, second);
    // Both files reached the pages; the second waits for the first's upload.
    QTRY_COMPARE_WITH_TIMEOUT(f.countResults(RESULT_CHANNEL_NAME), 2 * ModeFile::kChannelCount, 10000);
    QVERIFY(QFile::remove(second));

    QTRY_VERIFY_WITH_TIMEOUT(modeFileOutcomes(f).size() >= 2, 60000);
    QCOMPARE(modeFileOutcomes(f), QStringList() << "sent " + first << "not sent " + second);
    QCOMPARE(transfers->modeWrites(), "S" + QString(18, 'c') + "C");
    QCOMPARE(transfers->modeFile().toHex(), fileBytes(first).toHex());
}

// Two loads 60 ms apart, the amplifier refusing every last chunk: the
// second waits for the first's refusal, each upload goes out whole and its
// refusal is reported, once per load, and the pages are read again.
void TestModeFileLoads::secondLoadStillReportsItsFailure()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    SimulatedAmplifier* raw = f.amp.get();
    f.amp->addFrameHandler([raw](const AmplifierFrame& fr, QList<QByteArray>* replies) {
        const bool lastChunk = fr.command == 0xB7 && fr.addressLo == 0x05 && fr.payload.size() > 4
            && fr.payload.at(0) == 1;
        if (lastChunk)
            replies->append(raw->acknowledgement(fr, false));
        return lastChunk;
    });
    QVERIFY(f.connectAndRead());
    const QString path = QStringLiteral(":/res/tr/Default_HLPF_data.dat");
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, path);
    QTest::qWait(60);
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, path);
    QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED) >= 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(readBackAfterTheLastStep(f), 10000);
    QCOMPARE(modeFileOutcomes(f), QStringList() << "failed " + path << "failed " + path);
    QCOMPARE(f.resultValues(RESULT_MODE_FILE_UPLOAD_FAILED).size(), 2);
    for (const DeviceLinkFixture::Result& r : f.results)
        if (r.type == RESULT_MODE_FILE_UPLOAD_FAILED)
            QCOMPARE(r.flag, 1);  // read back
    // Both uploads went out whole, one after the other (the refused last
    // chunks never reach the simulated transfers: the handler above takes them).
    const QString upload = "S" + QString(18, 'c') + "C";
    QCOMPARE(modeSteps(f), upload + upload);
}

void TestModeFileLoads::twoLoadsLeaveOneWholeFile_data()
{
    QTest::addColumn<int>("apartMs");
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<QString>("firstSize");  // what the amplifier does with the first's size word
    for (int apart : {0, 60, 400}) {
        const QByteArray at = QByteArray::number(apart) + " ms apart";
        QTest::newRow(at) << apart << 0 << "acknowledged";
        QTest::newRow(at + ", every reply 150 ms late") << apart << 150 << "acknowledged";
        QTest::newRow(at + ", the first's size word refused") << apart << 0 << "refused";
        QTest::newRow(at + ", the first's size word unanswered") << apart << 0 << "unanswered";
    }
}

// A second load while the first is uploading (or just after): it waits for
// the first to end and then replaces it. The amplifier holds the second file
// byte for byte, nothing of one goes out among the other's writes, and each
// load reports what became of it, in order.
void TestModeFileLoads::twoLoadsLeaveOneWholeFile()
{
    QFETCH(int, apartMs);
    QFETCH(int, latencyMs);
    QFETCH(QString, firstSize);
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    if (firstSize == "refused")
        transfers->refuseModeWrite(1);
    else if (firstSize == "unanswered")
        transfers->silenceModeWrite(1);
    QVERIFY(f.connectAndRead(30000));
    f.amp->setReplyDelayMs(latencyMs);
    const QString first = QString::fromLatin1(kDefaultModeFile);
    const QString second = m_dir.filePath("other.dat");
    const QByteArray secondBytes = otherModeFile();
    QVERIFY(!secondBytes.isEmpty());
    QVERIFY(TransferFile::writeFile(second, secondBytes));

    f.systemFunc(SYSTEM_LOAD_MODE_FILE, first);
    if (apartMs > 0)
        QTest::qWait(apartMs);
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, second);
    QTRY_VERIFY_WITH_TIMEOUT(modeFileOutcomes(f).size() >= 2, 60000);

    const bool firstWhole = firstSize == "acknowledged";
    QCOMPARE(modeFileOutcomes(f), QStringList() << (firstWhole ? "sent " : "failed ") + first
                                                << "sent " + second);
    QCOMPARE(transfers->announcedModeSize(), quint32(secondBytes.size()));
    QCOMPARE(transfers->modeFile().toHex(), secondBytes.toHex());
    const QString upload = "S" + QString(18, 'c') + "C";
    QCOMPARE(transfers->modeWrites(), (firstWhole ? upload : QString("S")) + upload);
    // Both files reached the pages, the first's first.
    QCOMPARE(f.countResults(RESULT_CHANNEL_NAME), 2 * ModeFile::kChannelCount);

    // The read-back after the second upload: no later result about either.
    QTRY_VERIFY_WITH_TIMEOUT(readBackAfterTheLastStep(f), 20000);
    QCOMPARE(modeFileOutcomes(f).size(), 2);
    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

QTEST_GUILESS_MAIN(TestModeFileLoads)
#include "test_mode_file_loads.moc"
