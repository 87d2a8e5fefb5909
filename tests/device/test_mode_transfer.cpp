// Mode file save, parse into results and upload through module 5.
#include "RecordingHost.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceTransfers.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/TransferFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {
// A file of signature and pattern; no byte has its top bit set, so every
// float in it is a finite number.
QByteArray patterned(int size)
{
    // Only the first five bytes, the signature, come from a real image. The pattern starts at
    // index 5 so that the file is still recognised as a mode file.
    ModeFile f;
    QByteArray b = f.image().left(5);
    // The mask keeps each pattern byte at 127 or below: i = 5 gives 16, i = 42 gives 127, i = 43
    // gives 130 and so 2. An infinite or NaN float needs all eight exponent bits set, and the
    // lowest of these is the top bit of the float's third byte, which stays clear here.
    for (int i = 5; i < size; ++i)
        b.append(char((i * 3 + 1) & 0x7F));
    return b.left(size);
}

SystemData *loadRequest(const QString &path)
{
    // The caller owns the request and wraps it in a unique_ptr, because handling a request does
    // not delete it. The flag keeps its initial value, with which a load both fills the pages and
    // uploads; a test that needs another mode sets the flag itself.
    auto *d = new SystemData;
    d->type = SYSTEM_LOAD_MODE_FILE;
    d->setPath(path);
    return d;
}

// Answers every request with an acknowledgement; returns the chunks sent.
std::vector<std::unique_ptr<RequestData>> ackAll(RecordingHost &host, DeviceTransfers &transfers)
{
    std::vector<std::unique_ptr<RequestData>> sent;
    // Handling an acknowledgement may queue the next step, so the loop runs until a reply queues
    // nothing more. The request is taken out first, so whatever is in the queue afterwards was put
    // there by this reply.
    while (!host.requests.empty()) {
        std::unique_ptr<RequestData> r = host.take();
        transfers.handleReply(*r, RecordingHost::bytes(RecordingHost::ack()), 2);
        sent.push_back(std::move(r));
    }
    return sent;
}
}

// Drives DeviceTransfers by direct calls, with no link, thread or timer. RecordingHost collects
// what the transfers emit: results for the pages, requests for the amplifier and read-backs. Each
// test plays the amplifier by taking a request and handing back an acknowledgement, a refusal, a
// timeout or a flush. One step is outstanding at a time, so the order of these calls decides the
// whole course of an upload.
class TestModeTransfer : public QObject
{
    Q_OBJECT
private slots:
    void loadEmitsResultsInOrder();
    void uploadChunks_data();
    void uploadChunks();
    void badFilesSendNothing_data();
    void badFilesSendNothing();
    void nonFiniteValuesRefused_data();
    void nonFiniteValuesRefused();
    void loadSendsOnlyToAConnectedAmplifier_data();
    void loadSendsOnlyToAConnectedAmplifier();
    void failureSaysWhetherAReadBackFollows_data();
    void failureSaysWhetherAReadBackFollows();
    void strayAcknowledgementIgnored();
    void newLoadRestartsUpload();
    void loadDuringAnUploadWaitsForIt_data();
    void loadDuringAnUploadWaitsForIt();
    void saveWritesImage();
    void failedSaveIsReported();
};

void TestModeTransfer::loadEmitsResultsInOrder()
{
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(":/res/tr/Default_HLPF_data.dat"));
    QVERIFY(transfers.handleSystemFunction(req.get()));
    // Reads the file separately from the transfers, so the records below are compared with the raw
    // bytes and not with what ModeFile made of them.
    const QByteArray file = [] {
        QFile f(":/res/tr/Default_HLPF_data.dat");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // 27 results: 8 channel records, 6 source volumes, 5 source switches and 8 channel names. The
    // index arithmetic below relies on this order: records at 0 to 7, volumes at 8 to 13, switches
    // at 14 to 18, names at 19 to 26.
    QCOMPARE(int(host.results.size()), 27);
    for (int ch = 1; ch <= 8; ++ch) {
        const SystemData &r = *host.results[size_t(ch - 1)];
        QCOMPARE(r.type, int(RESULT_CHANNEL_DATA));
        QCOMPARE(int(r.index), ch);
        // Records lie back to back, 216 bytes each from byte 235: channel 1 starts at 235, channel
        // 8 at 235 + 216 * 7 = 1747 and ends at 1963. The offsets are written out here so that a
        // changed layout in ModeFile makes the test fail.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(r.item), r.itemSize), file.mid(235 + 216 * (ch - 1), 216));
    }
    for (int i = 0; i < 6; ++i) {
        const SystemData &r = *host.results[size_t(8 + i)];
        QCOMPARE(r.type, int(RESULT_SOURCE_VOLUME));
        QCOMPARE(r.value, i);
        QCOMPARE(r.value2.f, 0.0f);
    }
    // Index 1 is missing because it is the master volume: it has a volume result above but no
    // switch result.
    const int switches[5] = {0, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
        const SystemData &r = *host.results[size_t(14 + k)];
        QCOMPARE(r.type, int(RESULT_SOURCE_SWITCH));
        QCOMPARE(r.value, switches[k]);
        // In the built-in file source 2 alone is switched on.
        QCOMPARE(int(r.flag), switches[k] == 2 ? 1 : 0);
    }
    for (int ch = 1; ch <= 8; ++ch) {
        // Channels count from 1, so channel 1's name is result 19 and channel 8's is result 26.
        const SystemData &r = *host.results[size_t(18 + ch)];
        QCOMPARE(r.type, int(RESULT_CHANNEL_NAME));
        QCOMPARE(int(r.index), ch);
        QCOMPARE(r.itemSize, 20);
    }
    // The item is a 20-byte field; building the QByteArray from a bare pointer stops at the first
    // zero byte, which drops the padding behind the name.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(host.results[19]->item)), QByteArray("Front L High"));
    // The upload starts with the size.
    QCOMPARE(int(host.requests.size()), 1);
    QCOMPARE(host.last().moduleId, 5);
    QCOMPARE(host.last().payloadType, int(PAYLOAD_U32));
    QCOMPARE(int(host.last().command), int(CMD_WRITE));
    // The size travels low byte first: 2397 is 0x095D, so the payload begins 5D 09 00 00. Reading
    // it with qFromLittleEndian keeps the check independent of the machine's own byte order.
    QCOMPARE(qFromLittleEndian<quint32>(host.last().payload), 2397u);
}

void TestModeTransfer::uploadChunks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("fullChunks");
    QTest::addColumn<int>("lastChunk");
    // A chunk carries up to 128 file bytes: 18 * 128 = 2304, and the remaining 93 go in the last
    // chunk.
    QTest::newRow("2397") << 2397 << 18 << 93;
    QTest::newRow("2309") << 2309 << 18 << 5;
    // An exact multiple of 128 must not end with an empty chunk: 2304 is 18 * 128, sent as 17
    // ordinary chunks and a full one that is marked as the last.
    QTest::newRow("2304") << 2304 << 17 << 128;
    QTest::newRow("129") << 129 << 1 << 1;
    // A file below one chunk has no ordinary chunk at all; its first chunk is also its last.
    QTest::newRow("100") << 100 << 0 << 100;
}

void TestModeTransfer::uploadChunks()
{
    QFETCH(int, size);
    QFETCH(int, fullChunks);
    QFETCH(int, lastChunk);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.dat");
    const QByteArray bytes = patterned(size);
    QVERIFY(TransferFile::writeFile(path, bytes));
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(path));
    transfers.handleSystemFunction(req.get());
    QCOMPARE(int(host.results.size()), 27); // short files are applied with zeros
    std::vector<std::unique_ptr<RequestData>> sent = ackAll(host, transfers);

    // One size word, the full chunks and the last chunk: for 2397 bytes that is 1 + 18 + 1 = 20
    // steps.
    QCOMPARE(int(sent.size()), 1 + fullChunks + 1);
    // A short file is announced with its own length, not with the full size its values were padded
    // to for the pages.
    QCOMPARE(qFromLittleEndian<quint32>(sent[0]->payload), quint32(size));
    QByteArray uploaded;
    for (size_t i = 1; i < sent.size(); ++i) {
        const RequestData &c = *sent[i];
        QCOMPARE(c.moduleId, 5);
        QCOMPARE(c.payloadType, int(PAYLOAD_MODE_CHUNK));
        const bool last = i == sent.size() - 1;
        // The first payload byte marks the last chunk with 1 and the others with 0. The file bytes
        // follow from payload + 1, and blockLength counts them without the marker.
        QCOMPARE(int(c.payload[0]), last ? 1 : 0);
        QCOMPARE(c.blockLength, last ? lastChunk : 128);
        uploaded.append(reinterpret_cast<const char *>(c.payload + 1), c.blockLength);
    }
    QCOMPARE(uploaded, bytes);
    // A one-element list: a completed upload asks for exactly one read-back, recorded as false.
    QCOMPARE(host.readBacks, std::vector<bool>{false});
    QVERIFY(!transfers.modeFile().uploadActive());
}

void TestModeTransfer::badFilesSendNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    // Three bytes cannot hold the five-byte signature, so this is refused although uploadChunks
    // shows that a 100-byte file is accepted.
    QTest::newRow("short") << QByteArray("DSP") << true;
    // One byte over the full size of 2397; a file may be shorter than that, but not longer.
    QTest::newRow("long") << patterned(2398) << true;
    // The right length with one signature byte changed, so the signature alone can be the reason
    // for the refusal.
    QByteArray wrong = patterned(2397);
    wrong[1] = 'x';
    QTest::newRow("wrong signature") << wrong << true;
}

void TestModeTransfer::badFilesSendNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.dat");
    if (exists)
        QVERIFY(TransferFile::writeFile(path, content));
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(path));
    transfers.handleSystemFunction(req.get());
    // These files produce no result at all, not even RESULT_MODE_FILE_REFUSED, which
    // nonFiniteValuesRefused expects for a well-formed file with a bad value.
    QVERIFY(host.results.empty());
    QVERIFY(host.requests.empty());
    QVERIFY(!transfers.modeFile().uploadActive());
}

void TestModeTransfer::nonFiniteValuesRefused_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<float>("value");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int record3 = ModeFile::recordOffset(3);
    QTest::newRow("Bluetooth volume NaN") << ModeFile::volumeOffset(0) << nan;
    QTest::newRow("master volume +inf") << ModeFile::volumeOffset(1) << inf;
    QTest::newRow("USB volume -inf") << ModeFile::volumeOffset(5) << -inf;
    // offsetof works as a file offset within the record because the file holds each record in the
    // memory layout of OutputChannelRecord. A field moved in the struct moves these rows with it.
    QTest::newRow("channel 3 gain NaN") << record3 + int(offsetof(OutputChannelRecord, gain)) << nan;
    QTest::newRow("channel 3 delay inf")
        << record3 + int(offsetof(OutputChannelRecord, Channel_Delay)) << inf;
    QTest::newRow("channel 3 high-pass frequency NaN")
        << record3 + int(offsetof(OutputChannelRecord, hpf)) << nan;
    // 180 bytes into the bands of the last channel: the check has to reach the end of the records
    // and not only their leading fields.
    QTest::newRow("channel 8 last band frequency -inf")
        << ModeFile::recordOffset(8) + int(offsetof(OutputChannelRecord, bands)) + 30 * 6 << -inf;
}

// A file holding a NaN or an infinity is refused as a whole: one clear
// result, nothing applied to the pages, nothing sent to the amplifier.
void TestModeTransfer::nonFiniteValuesRefused()
{
    QFETCH(int, offset);
    QFETCH(float, value);
    QFile def(":/res/tr/Default_HLPF_data.dat");
    QVERIFY(def.open(QIODevice::ReadOnly));
    QByteArray content = def.readAll();
    // Copied bytewise because the offset need not be a multiple of four. The rest of the content
    // is the valid built-in file, so the planted value is the only cause for a refusal.
    std::memcpy(content.data() + offset, &value, 4);
    QTemporaryDir dir;
    const QString path = dir.filePath("nan.dat");
    QVERIFY(TransferFile::writeFile(path, content));
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(path));
    // Must stand before the call that logs. It also acts as a check: Qt Test fails the test when
    // an announced message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a finite number"));
    transfers.handleSystemFunction(req.get());
    QCOMPARE(int(host.results.size()), 1);
    QCOMPARE(host.results[0]->type, int(RESULT_MODE_FILE_REFUSED));
    QCOMPARE(host.results[0]->pathText(), path);
    QVERIFY(host.requests.empty());
    QVERIFY(!transfers.modeFile().uploadActive());
}

// A user's file goes to a connected amplifier only; without one it is shown
// and reported unsent. The built-in file is shown only while no amplifier is
// connected: in the handshake too, which may fail (should it succeed, its
// full read brings the amplifier's values after the file's).
void TestModeTransfer::loadSendsOnlyToAConnectedAmplifier_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("connecting");
    QTest::addColumn<int>("pageResults");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("notSent");
    const int user = MODE_FILE_SHOW_AND_SEND;
    const int builtIn = MODE_FILE_SHOW_ONLY;
    QTest::newRow("user's file, connected") << user << true << false << 27 << true << false;
    QTest::newRow("user's file, no amplifier") << user << false << false << 27 << false << true;
    QTest::newRow("user's file, in the handshake") << user << false << true << 27 << false << true;
    QTest::newRow("built-in file, no amplifier") << builtIn << false << false << 27 << false << false;
    QTest::newRow("built-in file, in the handshake") << builtIn << false << true << 27 << false << false;
    // The one row in which nothing happens: with an amplifier connected, the built-in file neither
    // reaches the pages nor is sent, and no result says so.
    QTest::newRow("built-in file, connected") << builtIn << true << false << 0 << false << false;
}

void TestModeTransfer::loadSendsOnlyToAConnectedAmplifier()
{
    QFETCH(int, flag);
    QFETCH(bool, connected);
    QFETCH(bool, connecting);
    QFETCH(int, pageResults);
    QFETCH(bool, sent);
    QFETCH(bool, notSent);
    RecordingHost host;
    host.connected = connected;
    host.connecting = connecting;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(":/res/tr/Default_HLPF_data.dat"));
    req->flag = quint8(flag);
    transfers.handleSystemFunction(req.get());
    // A load that is sent queues its size word only; the chunks wait for acknowledgements, hence
    // one request and not twenty.
    QCOMPARE(int(host.requests.size()), sent ? 1 : 0);
    QCOMPARE(transfers.modeFile().uploadActive(), sent);
    // The not-sent report comes on top of the page results and behind them: a user's file without
    // an amplifier gives 27 + 1 = 28 results.
    QCOMPARE(int(host.results.size()), pageResults + (notSent ? 1 : 0));
    if (notSent) {
        QCOMPARE(host.results.back()->type, int(RESULT_MODE_FILE_NOT_SENT));
        QCOMPARE(host.results.back()->pathText(), QString(":/res/tr/Default_HLPF_data.dat"));
    }
    // Nothing is left for a connect.
    host.clear();
    // Had the load been kept for a later connection, the end of the link would bring it out here
    // as a result. Only a load that was sent may still report something, since its upload is cut
    // off by this call.
    transfers.linkEnding();
    QVERIFY(host.results.empty() || sent);
    QVERIFY(host.requests.empty());
}

// The failure's flag says whether the pages are read again: after a refused
// step (read at once, or already armed by the last chunk), and after an
// unanswered one only once a later request is answered (an unplugged
// amplifier answers nothing more); not when the link ends or the step is
// flushed.
void TestModeTransfer::failureSaysWhetherAReadBackFollows_data()
{
    QTest::addColumn<int>("acknowledged");  // steps acknowledged before the end
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("next");  // the next request back, after an unanswered step
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("readBacks");
    QTest::newRow("fifth step refused") << 4 << "refused" << "" << 1 << 1;
    // 19 acknowledged steps are the size word and the 18 full chunks, which leaves the last chunk
    // to be refused.
    QTest::newRow("last chunk refused") << 19 << "refused" << "" << 1 << 1;
    QTest::newRow("fifth step unanswered, the next request answered") << 4 << "timeout" << "answered" << 1 << 1;
    // A read-back is asked for after a timeout in any case, but the flag is 0 when the next
    // request is unanswered too, since the pages then cannot be read again.
    QTest::newRow("fifth step unanswered, the next one neither") << 4 << "timeout" << "unanswered" << 0 << 1;
    QTest::newRow("last chunk unanswered, the next one neither") << 19 << "timeout" << "unanswered" << 0 << 1;
    QTest::newRow("fifth step unanswered, then the link ends") << 4 << "timeout" << "link" << 0 << 1;
    QTest::newRow("link ends at the fifth step") << 4 << "link" << "" << 0 << 0;
    QTest::newRow("fifth step flushed") << 4 << "flushed" << "" << 0 << 0;
}

void TestModeTransfer::failureSaysWhetherAReadBackFollows()
{
    QFETCH(int, acknowledged);
    QFETCH(QString, end);
    QFETCH(QString, next);
    QFETCH(int, flag);
    QFETCH(int, readBacks);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(":/res/tr/Default_HLPF_data.dat"));
    transfers.handleSystemFunction(req.get());
    // Drops the 27 page results so that only the report of the failure is counted below.
    host.results.clear();
    for (int i = 0; i < acknowledged; ++i) {
        std::unique_ptr<RequestData> step = host.take();
        // The argument says whether the amplifier answered the request.
        transfers.requestBack(true);
        transfers.handleReply(*step, RecordingHost::bytes(RecordingHost::ack()), 2);
    }
    // As the executor does: each request back is told first, then handled.
    std::unique_ptr<RequestData> step = host.take();
    // A refusal counts as an answer, so only that case passes true; it shows that the amplifier is
    // still there.
    transfers.requestBack(end == "refused");
    if (end == "refused")
        transfers.handleReply(*step, RecordingHost::bytes(RecordingHost::refused()), 2);
    else if (end == "timeout")
        transfers.handleTimeout(*step);
    else if (end == "flushed")
        transfers.handleFlushed(*step);
    else
        transfers.linkEnding();
    if (!next.isEmpty()) {
        // Not known yet whether the amplifier is still there.
        QVERIFY(host.results.empty());
        // The failure held back after the timeout is settled by whichever comes first: the next
        // request back, answered or not, or the end of the link.
        if (next == "link")
            transfers.linkEnding();
        else
            transfers.requestBack(next == "answered");
        // Reported once.
        transfers.requestBack(true);
        // Neither this call nor the one before it may report the failure a second time; the single
        // result expected below would become two or three.
        transfers.linkEnding();
    }
    QCOMPARE(host.results.size(), size_t(1));
    QCOMPARE(host.results[0]->type, int(RESULT_MODE_FILE_UPLOAD_FAILED));
    QCOMPARE(host.results[0]->pathText(), QString(":/res/tr/Default_HLPF_data.dat"));
    QCOMPARE(int(host.results[0]->flag), flag);
    QCOMPARE(int(host.readBacks.size()), readBacks);
    QVERIFY(host.requests.empty());
}

void TestModeTransfer::strayAcknowledgementIgnored()
{
    RecordingHost host;
    DeviceTransfers transfers(&host);
    RequestData ack;
    ack.moduleId = 5;
    // The reply is claimed as handled by its module number even though no upload is running; it
    // just leads to no further step.
    QVERIFY(transfers.handleReply(ack, RecordingHost::bytes(RecordingHost::ack()), 2));
    QVERIFY(host.requests.empty());

    // After a whole upload a late acknowledgement sends nothing either.
    std::unique_ptr<SystemData> req(loadRequest(":/res/tr/Default_HLPF_data.dat"));
    transfers.handleSystemFunction(req.get());
    ackAll(host, transfers);
    host.clear();
    transfers.handleReply(ack, RecordingHost::bytes(RecordingHost::ack()), 2);
    QVERIFY(host.requests.empty());
    QVERIFY(host.readBacks.empty());
}

void TestModeTransfer::newLoadRestartsUpload()
{
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(loadRequest(":/res/tr/Default_HLPF_data.dat"));
    transfers.handleSystemFunction(req.get());
    // A refusal ends the upload: the amplifier does not hold the file whole.
    std::unique_ptr<RequestData> size = host.take();
    // This acknowledgement of the size word releases the first chunk, which is refused below.
    transfers.handleReply(*size, RecordingHost::bytes(RecordingHost::ack()), 2);
    std::unique_ptr<RequestData> chunk = host.take();
    host.clear();
    transfers.handleReply(*chunk, RecordingHost::bytes(RecordingHost::refused()), 2);
    QVERIFY(host.requests.empty());
    QVERIFY(!transfers.modeFile().uploadActive());
    QCOMPARE(host.results.size(), size_t(1));
    QCOMPARE(host.results[0]->type, int(RESULT_MODE_FILE_UPLOAD_FAILED));
    QCOMPARE(host.results[0]->pathText(), QString(":/res/tr/Default_HLPF_data.dat"));
    // After the refusal the pages are to be read again, since they show the file's values while
    // the amplifier did not take the file.
    QCOMPARE(host.readBacks.size(), size_t(1));
    // A late acknowledgement after it sends nothing.
    transfers.handleReply(*chunk, RecordingHost::bytes(RecordingHost::ack()), 2);
    QVERIFY(host.requests.empty());
    host.clear();
    std::unique_ptr<SystemData> again(loadRequest(":/res/tr/Default_HLPF_data.dat"));
    transfers.handleSystemFunction(again.get());
    QCOMPARE(host.last().payloadType, int(PAYLOAD_U32));
    // The new load starts from the beginning: position 0 while its size word is outstanding, not
    // where the refused upload stopped. The next line confirms it with the full 1 + 19 steps.
    QCOMPARE(transfers.modeFile().uploadPosition(), 0);
    QCOMPARE(int(ackAll(host, transfers).size()), 1 + 19);
}

void TestModeTransfer::loadDuringAnUploadWaitsForIt_data()
{
    QTest::addColumn<QString>("end");  // how the first upload ends, at its fifth step
    QTest::addColumn<bool>("connected");  // when it ends
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<bool>("secondSent");
    QTest::newRow("first whole") << "whole" << true << QStringList{"sent first"} << true;
    QTest::newRow("first refused") << "refused" << true << QStringList{"failed first"} << true;
    // No outcome is listed because the failure of an unanswered step is held back until the next
    // request returns. The second load starts all the same, and its first step is that request.
    QTest::newRow("first unanswered") << "timeout" << true << QStringList() << true;
    QTest::newRow("link ends") << "link" << true << QStringList{"failed first", "not sent second"} << false;
    QTest::newRow("step flushed") << "flushed" << true << QStringList{"failed first", "not sent second"} << false;
    // The connection is looked at again when the waiting load's turn comes. Having been connected
    // when the load was requested is not enough.
    QTest::newRow("first whole, the link gone since")
        << "whole" << false << QStringList{"sent first", "not sent second"} << false;
}

// A file loaded while another uploads is shown at once, sends nothing until
// that upload has ended, and then goes whole; when the link ends first, it is
// reported not sent. Each load is reported once.
void TestModeTransfer::loadDuringAnUploadWaitsForIt()
{
    QFETCH(QString, end);
    QFETCH(bool, connected);
    QFETCH(QStringList, outcomes);
    QFETCH(bool, secondSent);
    QTemporaryDir dir;
    const QString first = dir.filePath("first.dat");
    const QString second = dir.filePath("second.dat");
    // Smaller than the first file, so that the announced size alone tells whose upload has
    // started.
    const QByteArray secondBytes = patterned(1000);
    QVERIFY(TransferFile::writeFile(first, patterned(ModeFile::kSize)));
    QVERIFY(TransferFile::writeFile(second, secondBytes));
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> a(loadRequest(first));
    std::unique_ptr<SystemData> b(loadRequest(second));
    transfers.handleSystemFunction(a.get());
    // Acknowledges the size word and three chunks, which leaves the fourth chunk, the fifth step,
    // outstanding.
    for (int i = 0; i < 4; ++i)
        transfers.handleReply(*host.take(), RecordingHost::bytes(RecordingHost::ack()), 2);
    host.results.clear();
    transfers.handleSystemFunction(b.get());
    QCOMPARE(int(host.results.size()), 27);  // shown
    QCOMPARE(int(host.requests.size()), 1);  // the first's fifth step alone
    host.results.clear();
    // Changed only after the second load was accepted, so what is tested is the state at the end
    // of the first upload.
    host.connected = connected;
    std::unique_ptr<RequestData> step = host.take();
    if (end == "whole") {
        transfers.handleReply(*step, RecordingHost::bytes(RecordingHost::ack()), 2);
        // Acknowledges chunks only. The second file's size word has another payload type, so the
        // loop stops there and leaves it queued for the checks below.
        while (!host.requests.empty() && host.last().payloadType == int(PAYLOAD_MODE_CHUNK))
            transfers.handleReply(*host.take(), RecordingHost::bytes(RecordingHost::ack()), 2);
    } else if (end == "refused") {
        transfers.handleReply(*step, RecordingHost::bytes(RecordingHost::refused()), 2);
    } else if (end == "timeout") {
        transfers.handleTimeout(*step);
    } else if (end == "flushed") {
        transfers.handleFlushed(*step);
    } else {
        transfers.linkEnding();
    }
    // Paths are turned into "first" and "second" because the data rows cannot know the temporary
    // directory. A result of any other type is added as its number and so makes the comparison
    // fail.
    QStringList reported;
    for (const auto& r : host.results) {
        const QString which = r->pathText() == first ? "first" : r->pathText() == second ? "second" : r->pathText();
        if (r->type == RESULT_MODE_FILE_SENT)
            reported << "sent " + which;
        else if (r->type == RESULT_MODE_FILE_UPLOAD_FAILED)
            reported << "failed " + which;
        else if (r->type == RESULT_MODE_FILE_NOT_SENT)
            reported << "not sent " + which;
        else
            reported << QString::number(r->type);
    }
    QCOMPARE(reported, outcomes);
    QCOMPARE(transfers.modeFile().uploadActive(), secondSent);
    if (!secondSent) {
        QVERIFY(host.requests.empty());
        return;
    }
    // The second's size word, then its chunks, once each is acknowledged.
    QCOMPARE(int(host.requests.size()), 1);
    QCOMPARE(host.last().payloadType, int(PAYLOAD_U32));
    QCOMPARE(qFromLittleEndian<quint32>(host.last().payload), quint32(secondBytes.size()));
    host.results.clear();
    // As the executor does: each request back is told first, then handled.
    std::vector<std::unique_ptr<RequestData>> sent;
    while (!host.requests.empty()) {
        sent.push_back(host.take());
        // After a timeout the first of these calls releases the held failure of the first file,
        // which therefore comes before the second's success.
        transfers.requestBack(true);
        transfers.handleReply(*sent.back(), RecordingHost::bytes(RecordingHost::ack()), 2);
    }
    // 1000 bytes are 7 * 128 = 896 and a last chunk of 104, so 8 chunks behind the size word.
    QCOMPARE(int(sent.size()), 1 + 8);
    QByteArray uploaded;
    for (size_t i = 1; i < sent.size(); ++i)
        uploaded.append(reinterpret_cast<const char*>(sent[i]->payload + 1), sent[i]->blockLength);
    // Equal bytes show that no chunk of the first file was mixed into the second upload.
    QCOMPARE(uploaded, secondBytes);
    // An unanswered step's failure waits for the next request back.
    QCOMPARE(host.results.size(), size_t(end == "timeout" ? 2 : 1));
    if (end == "timeout") {
        QCOMPARE(host.results.front()->type, int(RESULT_MODE_FILE_UPLOAD_FAILED));
        QCOMPARE(host.results.front()->pathText(), first);
    }
    QCOMPARE(host.results.back()->type, int(RESULT_MODE_FILE_SENT));
    QCOMPARE(host.results.back()->pathText(), second);
}

void TestModeTransfer::saveWritesImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.dat");
    ModeFile image;
    image.setChannelName(3, "Mid");
    RecordingHost host;
    DeviceTransfers transfers(&host);
    // Held by a plain pointer because the handler frees the data but not the request itself, which
    // the test must still read and then delete.
    auto *req = new SystemData;
    req->type = SYSTEM_SAVE_MODE_FILE;
    req->setPath(path);
    req->setData(image.image().constData(), image.image().size());
    QVERIFY(transfers.handleSystemFunction(req));
    QVERIFY(!req->data); // freed once written
    delete req;
    // A successful save is silent; only a failed one produces a result.
    QVERIFY(host.results.empty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), image.image());
}

void TestModeTransfer::failedSaveIsReported()
{
    QTemporaryDir dir;
    // The folder "missing" does not exist inside the temporary directory, so the file cannot be
    // created there.
    const QString path = dir.filePath("missing/s.dat");
    RecordingHost host;
    DeviceTransfers transfers(&host);
    SystemData req;
    req.type = SYSTEM_SAVE_MODE_FILE;
    req.setPath(path);
    req.setData(ModeFile().image().constData(), ModeFile::kSize);
    // Two warnings are expected, one from writing the file and one from the save itself; if either
    // is not logged, the test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writeFile"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("save mode file failed"));
    transfers.handleSystemFunction(&req);
    QCOMPARE(int(host.results.size()), 1);
    QCOMPARE(host.results[0]->type, int(RESULT_MODE_FILE_SAVE_FAILED));
    // The result names the path, so that the user can be told which file was not saved.
    QCOMPARE(host.results[0]->pathText(), path);
}

// Runs with a QCoreApplication, so the tests need no display; nothing here uses a window.
QTEST_GUILESS_MAIN(TestModeTransfer)
#include "test_mode_transfer.moc"
