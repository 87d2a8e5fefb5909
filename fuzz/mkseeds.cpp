// Writes the fuzz seeds: small inputs that reach each parser's main paths,
// named "<seed>.<outcome>" where the outcome is fixed (the replay test
// checks it), "<seed>" where any sound outcome will do.
#include "device/ArchiveChunk.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/RV279SystemData.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {
// Directory under which the seeds go, one subdirectory per target. main sets it before the first
// call of seed(), which builds each path from it.
QString g_root;

// Creates the target's directory if needed and replaces an older seed of the same name. A failed
// open or a short write ends the program with status 1; seeds written before that stay on disk.
void seed(const char* target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(g_root + "/" + target);
    QFile f(g_root + "/" + target + "/" + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// Little-endian on any host, unlike f32(), which copies the float in the host's own byte order.
QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

QByteArray f32(float v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// An unreadable path gives an empty array, which a caller cannot tell from an empty file.
QByteArray resource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A leading byte tells the kinds of block apart (0 system record, 1 output record, 2 input record
// and so on); the block's own bytes follow it.
void stateBlocks()
{
    seed("state_blocks", "system-record.accepted", char(0) + QByteArray(RV279SystemData::kSize, '\0'));
    seed("state_blocks", "output-record.accepted", char(1) + QByteArray(216, '\0'));
    QByteArray badRecord = char(1) + QByteArray(216, '\0');
    // 1 skips the kind byte and 7 is the gain's offset in the record. Four bytes replace four, so
    // the length stays 217 and the NaN is the one difference from the accepted seed.
    badRecord.replace(1 + 7, 4, f32(std::numeric_limits<float>::quiet_NaN()));
    seed("state_blocks", "output-record-nan-gain.refused", badRecord);
    seed("state_blocks", "input-record.accepted", char(2) + QByteArray(212, '\0'));
    seed("state_blocks", "heartbeat-short.refused", char(3) + QByteArray(3, '\0'));
    seed("state_blocks", "names.accepted", char(4) + QByteArray(200, 'a'));
    seed("state_blocks", "device-info", char(5) + QByteArray(64, '\0'));
    seed("state_blocks", "band-masks", char(6) + QByteArray(64, '\xFF'));
    seed("state_blocks", "karaoke", char(8) + QByteArray(40, '\0'));
}

// The first byte picks the transfer: 0 mode upload, 1 firmware, 2 export. Each reply is then a
// length byte, that many bytes and a closing zero byte, so 02 EE BB 00 is a two-byte
// acknowledgement. The sizes passed to QByteArray are needed because a plain C string would end at
// the first zero.
void replyDispatch()
{
    QByteArray mode(1, '\0');
    for (int i = 0; i < 21; ++i)
        mode += QByteArray("\x02\xEE\xBB\x00", 4);
    seed("reply_dispatch", "mode-upload-acknowledged", mode);
    QByteArray fw(1, '\1');
    fw += QByteArray("\x02\xEE\xBB\x00", 4);  // start acknowledged
    // Seven filler bytes, 'V' and two little-endian words make 16 bytes, and that size becomes the
    // reply's length byte.
    QByteArray ask(7, '\0');
    ask += 'V' + u32(0) + u32(200);
    fw += char(ask.size()) + ask + '\0';
    fw += QByteArray("\x02\xEE\xBB\x00", 4);  // block acknowledged
    QByteArray done(7, '\0');
    done += "W\x33";
    fw += char(done.size()) + done + '\0';
    seed("reply_dispatch", "firmware-one-block", fw);
    seed("reply_dispatch", "export-refused", QByteArray("\x02\x02\xEE\x55\x00", 5));
}

// An input begins with the written frame as a length byte and its bytes (0 for no frame), followed
// by a 257-byte report. In the report, bytes 1 and 2 give the reply's length, low byte first, and
// the reply itself starts at byte 3.
void hidFraming()
{
    QByteArray report(257, '\0');
    report[1] = 10;
    seed("hid_framing", "ten-byte-reply.stored", QByteArray("\x03\x00\x00\x00", 4) + report + QByteArray(10, 'r'));
    // The length field claims 0xFFFF = 65535 bytes, far more than the report and the 1100 bytes
    // after it supply.
    QByteArray big(257, '\0');
    big[1] = char(0xFF);
    big[2] = char(0xFF);
    seed("hid_framing", "oversized-stream.dropped", QByteArray(1, '\0') + big + QByteArray(1100, 's'));
    // A write's frame answered by the bare two bytes of an acknowledgement.
    const QByteArray write = QByteArray::fromHex("E0A20500B7000311AB");
    QByteArray ack(257, '\0');
    ack[1] = 2;
    ack[3] = char(0xEE);
    ack[4] = char(0xBB);
    seed("hid_framing", "bare-acknowledgement.stored", char(write.size()) + write + ack);
    // A channel read answered with a header of zeros but its code in byte 5.
    const QByteArray read = QByteArray::fromHex("E0A20500B0000401B5");
    QByteArray data(257, '\0');
    // Seven header bytes and 216 data bytes make 223, which fits the low length byte, so byte 2
    // stays 0.
    data[1] = char(7 + 216);
    data[3 + 5] = 1;
    seed("hid_framing", "zero-header-channel-reply.stored", char(read.size()) + read + data);
}

// Starts from the default mode file and changes it in one way per seed, so the outcome in the name
// comes from that change. Overwriting four bytes with four keeps all later offsets in place.
void modeFile()
{
    const QByteArray def = resource(":/res/tr/Default_HLPF_data.dat");
    seed("mode_file", "default.applied", def);
    QByteArray nan = def;
    nan.replace(ModeFile::volumeOffset(1), 4, f32(std::numeric_limits<float>::quiet_NaN()));
    seed("mode_file", "nan-master-volume.refused", nan);
    QByteArray inf = def;
    inf.replace(ModeFile::recordOffset(4) + 7, 4, f32(std::numeric_limits<float>::infinity()));
    seed("mode_file", "infinite-gain.refused", inf);
    seed("mode_file", "short.applied", def.left(300));
    QByteArray wrong = def;
    wrong[0] = 'x';
    seed("mode_file", "no-signature.ignored", wrong);
}

// Export ops: 0 correct answer + data piece, 1 raw reply piece, 2 refusal, 3 time-out.
void archiveExport()
{
    QByteArray all;
    // Each pair is op 0 with an empty piece, which the target pads with zeros to the length asked
    // for. Fewer pairs than the archive has chunks would end as "incomplete".
    for (int i = 0; i < 222; ++i)
        all += QByteArray("\x00\x00", 2);  // correct answer, zero data
    seed("archive_export", "all-chunks.finished", all);
    // Every reply claims mode 1, start 0 (the first read's header).
    QByteArray claim;
    claim += QByteArray("\x00\x00", 2);
    // 7 bytes before the header, 6 of header and 240 of data make 253, still within the single
    // length byte of a piece.
    QByteArray wrongReply(7, '\0');
    wrongReply += QByteArray("\x00\x00\xF0\x5C\x22\x01", 6) + QByteArray(240, 'w');
    for (int i = 0; i < 221; ++i)
        claim += QByteArray(1, char(1)) + char(wrongReply.size()) + wrongReply;
    seed("archive_export", "replies-for-the-wrong-chunk.failed", claim);
    seed("archive_export", "chunk-time-out.failed", QByteArray("\x00\x00\x00\x00\x03", 5));
    seed("archive_export", "refused.failed", QByteArray("\x02", 1));
    // Four times op 1 with a five-byte piece, too short to reach the chunk header behind the first
    // seven bytes: 4 x 7 = 28 bytes.
    seed("archive_export", "cut-short.failed", QByteArray("\x01\x05\x00\x00\x00\x00\x00\x01\x05\x00\x00\x00\x00\x00\x01\x05\x00\x00\x00\x00\x00\x01\x05\x00\x00\x00\x00\x00", 28));
}

// An odd first byte makes the target generate a whole archive; an even one takes the next piece as
// the file, so 00 10 is followed by 16 file bytes. After that each byte is one answer: 6 refuses,
// 7 times out, 0 to 5 acknowledge.
void archiveImport()
{
    seed("archive_import", "whole-acknowledged.finished", QByteArray(1, '\x03') + QByteArray(224, '\0'));
    seed("archive_import", "refused-midway.failed", QByteArray("\x01\x00\x00\x06", 4));
    seed("archive_import", "time-out.failed", QByteArray("\x01\x00\x07", 3));
    seed("archive_import", "wrong-size.failed", QByteArray("\x00\x10", 2) + QByteArray(16, 'a'));
}

// Lays out four magic bytes, the number of sections, then for each section a type byte, a
// little-endian length and the contents, and four closing zeros. bootWord lands at 0xE0 behind the
// code's four leading bytes; 0xFFFFFFFF there stands for absent boot code.
QByteArray fwPackage(int codeExtra, quint32 bootWord)
{
    QByteArray code(4 + 65536 + codeExtra, '\x11');
    code.replace(4 + 0xE0, 4, u32(bootWord));
    QByteArray konst = u32(7) + QByteArray(100, '\x22');
    QByteArray fw("\x4D\x56\x4F\x12", 4);
    fw += char(2);
    fw += char(2) + u32(quint32(code.size())) + code;
    fw += char(4) + u32(quint32(konst.size())) + konst;
    return fw + QByteArray(4, '\0');
}

void firmwarePackage()
{
    seed("firmware_package", "code-and-constants.valid", fwPackage(5000, 0));
    seed("firmware_package", "no-boot-code.boot-code-missing", fwPackage(100, 0xFFFFFFFFu));
    seed("firmware_package", "bad-magic.bad-magic", QByteArray("MVO\x13\x00", 5));
    QByteArray cut = fwPackage(100, 0);
    // The last 200 bytes are the 4 closing zeros, the constants' 5 + 104 bytes and 87 bytes of
    // code, so the code section's stated length now runs past the end.
    cut.chop(200);
    seed("firmware_package", "cut.package-outside", cut);
}

// Each read: 8 bytes, then bytes 8 and 9 of the reply.
void bootLoader()
{
    // Ten bytes serve one read: the first read answers the query, each later one a block. Once the
    // input is used up the target replies with zeros.
    QByteArray all;
    for (int i = 0; i < 6; ++i)
        all += QByteArray(8, '\0') + "UU";
    seed("boot_loader", "everything-accepted.completed", all);
    QByteArray refuse = QByteArray(8, '\0') + "UU" + QByteArray(8, '\0') + "xx";
    seed("boot_loader", "first-block-refused.refused", refuse);
    seed("boot_loader", "nothing-wanted.completed", QByteArray(8, '\0') + "nn");
}

void xml()
{
    seed("xml_description", "shipped.read", resource(":/res/xml/64.xml"));
    // The coordinates are the limits of a 32-bit int, so a plain int sum such as x + width would
    // overflow.
    seed("xml_description", "huge-rectangle.read",
         "<R><GUI><widget><widget name=\"w\"><property><rect><x>2147483647</x><y>-2147483648</y>"
         "<width>2147483647</width><height>-2147483648</height></rect></property></widget></widget></GUI></R>");
    seed("xml_description", "not-well-formed.refused", "<R><Device Name=\"Z\"></R>");
}

void pictureSlot()
{
    QByteArray slot("TPHHHH");
    slot += u32(4) + QByteArray("\x89PNG", 4);
    seed("picture_slot", "four-bytes.picture", slot);
    // Four FF bytes are -1 when read as a signed 32-bit length.
    seed("picture_slot", "negative-length.empty", QByteArray("TPHHHH\xFF\xFF\xFF\xFF", 10));
    seed("picture_slot", "length-past-the-area.empty", QByteArray("TPHHHH", 6) + u32(100001) + QByteArray(16, 'p'));
}

// Frames data as a PNG chunk: big-endian length, type, data, CRC-32. The length counts the data
// alone, while the CRC covers type and data.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (char c : body) {
        crc ^= quint8(c);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    QByteArray tail(4, '\0');
    qToBigEndian<quint32>(~crc, tail.data());
    return out + body + tail;
}

// A grey 8-bit PNG of w x h; with one short row only when rows is false
// (its size can be read, the picture cannot be decoded).
QByteArray png(quint32 w, quint32 h, bool rows)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(w, header.data());
    qToBigEndian<quint32>(h, header.data() + 4);
    header[8] = 8;  // bit depth; colour type 0 (grey)
    QByteArray out = QByteArray::fromHex("89504E470D0A1A0A") + pngChunk("IHDR", header);
    // qCompress puts a four-byte size before the zlib stream; PNG has no such field, so mid(4)
    // drops it. Three bytes of row data stand in for the more than 13 million that 4800 x 2800
    // needs.
    if (!rows)
        return out + pngChunk("IDAT", qCompress(QByteArray(3, '\0')).mid(4)) + pngChunk("IEND", QByteArray());
    QByteArray raw;
    // Each row begins with filter type 0 (none), so a 3 x 2 picture has 2 x (1 + 3) = 8 raw bytes.
    for (quint32 y = 0; y < h; ++y)
        raw += QByteArray(1, '\0') + QByteArray(int(w), char(0x80));
    return out + pngChunk("IDAT", qCompress(raw).mid(4)) + pngChunk("IEND", QByteArray());
}

// Counterpart of FuzzInput::piece(). The length is one byte, so at most 255 bytes may be passed:
// 300 would be written as 44.
QByteArray piece(const QByteArray& bytes)
{
    return QByteArray(1, char(bytes.size())) + bytes;
}

// The expected text as a piece, then the version reply.
void versionCheck()
{
    const QByteArray expected = piece("R310 ZQ-6DSP-V1.00");
    const QByteArray header = QByteArray::fromHex("E0A21000B00009");
    // The 12 characters after the seven-byte header stop one short of the expected text's end, and
    // one more byte follows them.
    seed("version_check", "tail-of-the-expected.accepted", expected + header + "ZQ-6DSP-V1.0" + '\x5A');
    seed("version_check", "other-version.refused", expected + header + QByteArray("V2.00\0\0\0\0\0\0\0", 12));
    seed("version_check", "cut-before-the-text.refused", expected + header.left(5));
}

// The keep-alive flag, then steps: 0 queue a frame (piece), 1 deliver a read
// (piece), 2 a send tick.
void streamFraming()
{
    const QByteArray frame = piece(QByteArray::fromHex("E0A20800B7000C000020C184"));
    // Behind its own first four bytes the acknowledgement repeats the frame from byte 4 on.
    const QByteArray ack = piece(QByteArray::fromHex("EEBB0400B7000C000020C184"));
    const QByteArray keepAlive = piece(QByteArray::fromHex("BE702200"));
    seed("stream_framing", "acknowledged.answered", QByteArray(1, '\1') + '\0' + frame + '\1' + ack);
    seed("stream_framing", "keep-alive-only.unanswered",
         QByteArray(1, '\1') + '\0' + frame + '\1' + keepAlive + QByteArray(15, '\2'));
    seed("stream_framing", "serial-takes-the-keep-alive.answered",
         QByteArray(1, '\0') + '\0' + frame + '\0' + frame + '\1' + keepAlive + '\1' + ack);
}

// Steps: module pick, flags (bit 0 write, then the status), payload byte 0,
// the reply as a piece.
void deviceReplies()
{
    // Seven header bytes, then a seven-byte heartbeat whose last four bytes are the volume as a
    // float.
    QByteArray beat = QByteArray::fromHex("E0A20B00B00015") + QByteArray(3, '\0') + f32(-12.5f);
    seed("device_replies", "heartbeat.handed-over", QByteArray("\x05\x00\x00", 3) + piece(beat));
    // Pick 5 is the heartbeat in the target's module table. Flags 06 have bit 0 clear, a read, and
    // 6 >> 1 = 3 selects the time-out status.
    seed("device_replies", "heartbeat-unanswered.consumed", QByteArray("\x05\x06\x00", 3) + piece(QByteArray()));
    QByteArray record = QByteArray::fromHex("E0A2DC00B00104") + QByteArray(216, '\0');
    seed("device_replies", "output-record", QByteArray("\x02\x00\x01", 3) + piece(record));
    seed("device_replies", "connect-acknowledged-then-version",
         QByteArray("\x01\x01\x11", 3) + piece(QByteArray::fromHex("EEBB0400B7000311AB"))
             + QByteArray("\x03\x00\x00", 3) + piece(QByteArray::fromHex("E0A21000B00009") + "ZQ-6DSP-V1.0"));
}

void pictureDecode()
{
    seed("picture_decode", "small.decoded", png(3, 2, true));
    seed("picture_decode", "largest-size-header-only.undecodable", png(4800, 2800, false));
    seed("picture_decode", "too-wide.refused", png(4801, 1, false));
    seed("picture_decode", "not-a-picture.refused", QByteArray("GIF89", 5));
    // Signature 8, chunk length and type 8 and header data 13 make 29, so byte 30 is the first of
    // the four CRC bytes and the chunk stays incomplete.
    seed("picture_decode", "size-cut-off.refused", png(3, 2, true).left(30));
}
}

// Takes the output directory as its only argument and returns 2 if the count is wrong. The groups
// write to separate directories, so their order is free.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    stateBlocks();
    replyDispatch();
    hidFraming();
    modeFile();
    archiveExport();
    archiveImport();
    firmwarePackage();
    bootLoader();
    xml();
    pictureSlot();
    pictureDecode();
    versionCheck();
    streamFraming();
    deviceReplies();
    return 0;
}
