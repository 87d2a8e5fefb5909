/*
 * Checks the records that carry requests, replies and system messages between the parts of the
 * program. The cases fix their initial values, the limits of their fixed buffers, and who owns the
 * memory behind their pointers. Several of them depend on a leak checker as well as on the
 * comparisons, because a missed free changes no visible value.
 */
#include "communication/records/RecordMetaTypes.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemRequest.h"

#include <QtTest>

#include <cstring>
#include <vector>

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void newRecordsAreZeroFilled();
    void replyIsBoundedByItsArea_data();
    void replyIsBoundedByItsArea();
    void frameCopyUsesFrameLength();
    void requestDataCopiesItsOwnRecord();
    void systemDataOwnsPathAndItem();
    void replyCodes_data();
    void replyCodes();
    void metaTypeIsRegisteredByName();
};

void TestRecords::newRecordsAreZeroFilled()
{
    auto* data = new RequestData;
    for (quint8 b : data->payload)
        QCOMPARE(int(b), 0);
    QCOMPARE(data->recordPointer, nullptr);
    // One sum stands for three lengths; each of them should be zero in a new record.
    QCOMPARE(data->rawLength + data->blockLength + data->firmwareLength, 0);

    SystemRequest request;
    QCOMPARE(request.status(), 0);
    QCOMPARE(request.sendCount(), 0);
    QCOMPARE(request.replyLength(), 0);
    QCOMPARE(request.frameLength(), 0);
    for (int i = 0; i < RECORD_BUFFER_SIZE; ++i) {
        QCOMPARE(int(request.replyData()[i]), 0);
        QCOMPARE(int(request.frameData()[i]), 0);
    }
    request.setContext(data);
    // The copy is made after setContext, so it takes the context along. data is not deleted
    // separately here, since deleteWithContext releases it.
    SystemRequest::deleteWithContext(new SystemRequest(request));
}

void TestRecords::replyIsBoundedByItsArea_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("stored");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one report") << 254 << 254;
    // 1025 bytes is the largest reply that is accepted. One byte more, like a negative length,
    // stores nothing at all; the reply is not cut to fit.
    QTest::newRow("exactly the area") << 1025 << 1025;
    QTest::newRow("one byte too many") << 1026 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestRecords::replyIsBoundedByItsArea()
{
    QFETCH(int, length);
    QFETCH(int, stored);
    // Longer than any length in the table, so that even the 1026-byte row names a source that
    // really exists.
    std::vector<quint8> source(2048, 0x5A);
    SystemRequest request;
    request.setReply(source.data(), length);
    QCOMPARE(request.replyLength(), stored);
    quint8 out[RECORD_BUFFER_SIZE] = {};
    // Starts at -1 so that the empty row proves copyReply writes a length of 0 and does not just
    // leave n alone.
    int n = -1;
    request.copyReply(out, &n);
    QCOMPARE(n, stored);
    // Checks the whole area: with 254 stored, bytes 0 to 253 are 0x5A and the rest stay zero. A
    // rejected reply leaves every byte zero.
    for (int i = 0; i < RECORD_BUFFER_SIZE; ++i)
        QCOMPARE(int(request.replyData()[i]), i < stored ? 0x5A : 0);
}

void TestRecords::frameCopyUsesFrameLength()
{
    SystemRequest request;
    const quint8 frame[] = {0xE0, 0xA2, 0x04, 0x00, 0xB0, 0x00, 0x15, 0xA5};
    std::memcpy(request.frameBuffer(), frame, sizeof frame);
    // Writing through frameBuffer does not tell the record how much was written, so the length is
    // set separately.
    request.setFrameLength(int(sizeof frame));
    quint8 out[RECORD_BUFFER_SIZE];
    // The 0xFF fill makes an overrun visible: after an 8-byte copy the ninth byte must still be
    // FF.
    std::memset(out, 0xFF, sizeof out);
    int n = 0;
    request.copyFrame(out, &n);
    QCOMPARE(n, 8);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 9),
             QByteArray::fromHex("E0A20400B00015A5FF"));
    // Too large a frame length is clamped to the buffer size, whereas too long a reply is stored
    // as length 0.
    request.setFrameLength(5000);
    QCOMPARE(request.frameLength(), RECORD_BUFFER_SIZE);
}

void TestRecords::requestDataCopiesItsOwnRecord()
{
    RequestData a;
    const quint8 record[4] = {1, 2, 3, 4};
    a.setRecord(record, 4);
    RequestData b(a);
    // The copy needs its own memory, or both destructors would free the same record.
    QVERIFY(b.recordPointer != a.recordPointer);
    QCOMPARE(b.recordSize, 4);
    QCOMPARE(int(b.recordPointer[3]), 4);
    // The source lies inside the record being replaced, so the bytes must be copied before the old
    // memory is freed. From {1, 2, 3, 4}, offset 1 and size 2 give {2, 3}.
    b.setRecord(b.recordPointer + 1, 2);  // from its own record
    QCOMPARE(b.recordSize, 2);
    QCOMPARE(int(b.recordPointer[0]), 2);
    // Assignment replaces a record of 4 bytes with one of 2, and the old one must be freed.
    a = b;
    QCOMPARE(a.recordSize, 2);
    a.setRecord(nullptr, 0);
    QCOMPARE(a.recordPointer, nullptr);
}

void TestRecords::systemDataOwnsPathAndItem()
{
    auto* connect = new SystemData;
    connect->value = 1;
    QCOMPARE(connect->path, nullptr);
    QCOMPARE(connect->item, nullptr);
    // Deleting a record that was given no path or item must work too.
    delete connect;

    auto* load = new SystemData;
    // Cyrillic letters and a space show that the path survives the round trip through its UTF-8
    // bytes.
    const QString path = QStringLiteral("/tmp/режим 1.dat");
    load->setPath(path);
    QCOMPARE(load->pathText(), path);
    QCOMPARE(QByteArray(load->path), path.toUtf8());
    const char name[20] = "Front L";
    load->setItem(name, 20);
    load->setData(name, 20);
    // Releasing early must also null the pointer, or the later setData and delete would free the
    // same memory again.
    load->releaseData();
    QCOMPARE(load->data, nullptr);
    load->setData(name, 8);
    delete load;  // frees path, item and data (LeakSanitizer watches this)
}

void TestRecords::replyCodes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");
    QTest::newRow("ack") << QByteArray::fromHex("EEBB") << int(REPLY_ACK);
    // The first two bytes decide, and trailing bytes do not change the result.
    QTest::newRow("refused") << QByteArray::fromHex("EE55000000") << int(REPLY_REFUSED);
    QTest::newRow("data") << QByteArray::fromHex("E0A2080000B00015") << int(REPLY_NONE);
    // A lone EE is not enough for a code, so the length has to be checked before the second byte
    // is read.
    QTest::newRow("lead only") << QByteArray::fromHex("EE") << int(REPLY_NONE);
    QTest::newRow("empty") << QByteArray() << int(REPLY_NONE);
}

void TestRecords::replyCodes()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QCOMPARE(int(ReplyCodes::classify(reinterpret_cast<const quint8*>(reply.constData()),
                                      reply.size())),
             code);
}

void TestRecords::metaTypeIsRegisteredByName()
{
    registerRecordMetaTypes();
    // The second call shows that registering again does no harm.
    registerRecordMetaTypes();
    // Queued connections look argument types up by this text, so the name must resolve to the same
    // id as the C++ type.
    QVERIFY(QMetaType::type("SystemRequest*") != QMetaType::UnknownType);
    QCOMPARE(QMetaType::type("SystemRequest*"), qMetaTypeId<SystemRequest*>());
    QVERIFY(QMetaType::type("RequestData*") != QMetaType::UnknownType);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
