/*
 * Checks the byte layout, payload sizes and bounds of the frames that FrameWriter makes from a
 * RequestData. Whole frames are compared with known bytes, where a small helper fills the request
 * and another turns the output buffer into a byte array. The size tests set only the fields that
 * decide the length, then look at the frame size and, in places, its length field. Qt Test runs a
 * slot once for each row of the matching _data slot.
 */
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "device/FrameWriter.h"
#include "device/ModuleAddressTable.h"
#include <QtTest>
#include <cstring>

// Frames written out byte by byte from the amplifier's frame layout.
class TestFrameWriter : public QObject {
    Q_OBJECT

    static QByteArray build(const RequestData& r)
    {
        quint8 out[RECORD_BUFFER_SIZE] = {};
        const int n = FrameWriter::buildPacket(out, r);
        return QByteArray(reinterpret_cast<const char*>(out), n);
    }

    // The address bytes come from ModuleAddressTable, so the expected frames also depend on that
    // table: id 21 must give 00 15. The copy has no bound of its own, so a new row's payload must
    // fit in the request's payload area.
    static RequestData request(int type, int id, quint8 command, const QByteArray& payload)
    {
        RequestData r;
        r.payloadType = type;
        r.moduleId = id;
        r.command = command;
        const ModuleAddress a = ModuleAddressTable::at(id);
        r.addressHi = a.hi;
        r.addressLo = a.lo;
        std::memcpy(r.payload, payload.constData(), size_t(payload.size()));
        return r;
    }

private slots:
    void knownFrames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("frame");
        // E0 A2, then the length 4 with its low byte first, command B0, address 00 15 and the
        // checksum. The checksum is the low byte of E0 plus everything from the command on: E0 +
        // B0 + 00 + 15 = 1A5, kept as A5. A2 and the length bytes are not summed.
        QTest::newRow("heartbeat") << int(PAYLOAD_NONE) << 21 << int(CMD_READ) << QByteArray()
                                   << QByteArray::fromHex("E0A20400B00015A5");
        QTest::newRow("connect") << int(PAYLOAD_U8) << 3 << int(CMD_WRITE) << QByteArray::fromHex("11")
                                 << QByteArray::fromHex("E0A20500B7000311AB");
        QTest::newRow("disconnect") << int(PAYLOAD_U8) << 3 << int(CMD_WRITE) << QByteArray::fromHex("AA")
                                    << QByteArray::fromHex("E0A20500B70003AA44");
        QTest::newRow("version") << int(PAYLOAD_NONE) << 9 << int(CMD_READ) << QByteArray()
                                 << QByteArray::fromHex("E0A20400B0000999");
        QTest::newRow("input channel 1") << int(PAYLOAD_U8) << 4 << int(CMD_READ) << QByteArray::fromHex("81")
                                         << QByteArray::fromHex("E0A20500B000048115");
        // -10.0f is C1200000, sent low byte first as 00 00 20 C1. Four payload bytes make the
        // length field 8.
        QTest::newRow("master -10 dB") << int(PAYLOAD_FLOAT) << 12 << int(CMD_WRITE)
                                       << QByteArray::fromHex("000020C1")
                                       << QByteArray::fromHex("E0A20800B7000C000020C184");
        // Code outside the table: no payload even though the area holds bytes.
        QTest::newRow("code 40") << 40 << 21 << int(CMD_READ) << QByteArray::fromHex("FFFF")
                                 << QByteArray::fromHex("E0A20400B00015A5");
        QTest::newRow("code -1") << -1 << 21 << int(CMD_READ) << QByteArray::fromHex("FFFF")
                                 << QByteArray::fromHex("E0A20400B00015A5");
        // E0 + B7 + 00 + 0C + 00 00 20 3D wraps to exactly 0x100.
        QTest::newRow("checksum wraps to zero") << int(PAYLOAD_FLOAT) << 12 << int(CMD_WRITE)
                                                << QByteArray::fromHex("0000203D")
                                                << QByteArray::fromHex("E0A20800B7000C0000203D00");
    }

    void knownFrames()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, frame);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(build(request(type, id, quint8(command), payload)).toHex(' '), frame.toHex(' '));
    }

    void payloadLengths_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        // Pairs of payload code and payload length in bytes. Codes 7, 21, 31 and 32 have no row
        // here.
        const int table[][2] = {{0, 0},   {1, 0},   {2, 1},   {3, 4},   {4, 8},   {5, 2},   {6, 4},
                                {8, 1},   {9, 0},   {10, 6},  {11, 14}, {12, 6},  {13, 7},  {14, 5},
                                {15, 4},  {16, 3},  {17, 2},  {18, 4},  {19, 0},  {20, 0},  {22, 0},
                                {23, 27}, {24, 2},  {25, 0},  {26, 4},  {27, 0},  {28, 0},  {29, 28},
                                {30, 6},  {33, 5},  {34, 21}, {35, 0},  {36, 40}, {37, 0}};
        for (const auto& row : table)
            QTest::addRow("code %d", row[0]) << row[0] << row[1];
    }

    void payloadLengths()
    {
        QFETCH(int, type);
        QFETCH(int, length);
        RequestData r;
        r.payloadType = type;
        // Filled with nonzero bytes so that a length wrongly taken from the payload would show up.
        std::memset(r.payload, 0x5A, sizeof r.payload);
        const QByteArray f = build(r);
        // Eight bytes surround the payload: two at the start, two of length, command, two of
        // address and the checksum. The length field leaves out the first four, hence payload plus
        // 4.
        QCOMPARE(f.size(), length + 8);
        QCOMPARE(quint8(f.at(2)) | (quint8(f.at(3)) << 8), length + 4);
    }

    void variableLengths()
    {
        RequestData raw;
        raw.payloadType = PAYLOAD_RAW;
        raw.rawLength = 20;
        QCOMPARE(build(raw).size(), 28);

        RequestData chunk;
        chunk.payloadType = PAYLOAD_MODE_CHUNK;
        chunk.blockLength = 128;
        const QByteArray full = build(chunk);
        // A chunk carries one byte besides its block: 128 + 1 + 8 = 137.
        QCOMPARE(full.size(), 137);
        // 133 is above 127, so without the quint8 cast a signed char would read as negative.
        QCOMPARE(quint8(full.at(2)) | (quint8(full.at(3)) << 8), 133);
        chunk.blockLength = 29;
        chunk.payload[0] = 1;
        QCOMPARE(build(chunk).size(), 38);

        RequestData archive;
        archive.payloadType = PAYLOAD_ARCHIVE_WRITE;
        // This payload byte sets the size: 240 + 6 more payload bytes + 8 = 254.
        archive.payload[2] = 240;
        QCOMPARE(build(archive).size(), 254);

        RequestData fw;
        fw.payloadType = PAYLOAD_FIRMWARE_BLOCK;
        fw.firmwareLength = 248;
        QCOMPARE(build(fw).size(), 256);
    }

    // The payload length is clamped to between 0 and RECORD_BUFFER_SIZE. A payload at that upper
    // limit leaves no room for the eight other bytes, so the frame size is capped separately.
    void lengthsOutsideThePayloadAreaAreBounded()
    {
        RequestData r;
        r.payloadType = PAYLOAD_RAW;
        r.rawLength = 5000;
        QCOMPARE(FrameWriter::payloadLength(r), RECORD_BUFFER_SIZE);
        quint8 out[RECORD_BUFFER_SIZE];
        QCOMPARE(FrameWriter::buildPacket(out, r), RECORD_BUFFER_SIZE);  // cut to the frame area
        r.rawLength = -3;
        QCOMPARE(FrameWriter::payloadLength(r), 0);
    }
};

QTEST_GUILESS_MAIN(TestFrameWriter)
#include "test_frame_writer.moc"
