/*
 * Turns bytes into AmplifierFrame values and back. build() and both reply makers go through
 * shaped(), which writes seven header bytes, the payload and the sum; parse() undoes that layout
 * and recomputes the sum to set checksumOk. What ackReply() makes starts with EE, so parse()
 * leaves it invalid.
 */
#include "tests/support/AmplifierFrame.h"

namespace {

void putLength(QByteArray& frame, int length)
{
    frame[2] = char(length & 0xFF);
    frame[3] = char((length >> 8) & 0xFF);
}

QByteArray shaped(quint8 b0, quint8 b1, quint8 command, quint8 hi, quint8 lo,
                  const QByteArray& payload)
{
    QByteArray frame(7, '\0');
    frame[0] = char(b0);
    frame[1] = char(b1);
    // The 4 covers the command, two address bytes and the checksum: a 4-byte payload gives 8 (08
    // 00) in a frame of 12 bytes.
    putLength(frame, payload.size() + 4);
    frame[4] = char(command);
    frame[5] = char(hi);
    frame[6] = char(lo);
    frame += payload;
    // The sum starts from E0 whatever b0 is, so acknowledgements headed EE are summed the same
    // way.
    frame += char(AmplifierFrame::checksum(command, hi, lo, payload));
    return frame;
}

}

AmplifierFrame AmplifierFrame::parse(const QByteArray& data)
{
    AmplifierFrame f;
    f.raw = data;
    if (data.size() < 8 || quint8(data[0]) != 0xE0 || quint8(data[1]) != 0xA2)
        return f;
    const int length = quint8(data[2]) | (quint8(data[3]) << 8);
    // A length below 4 would make the payload size negative; one too long would put the checksum
    // read at length + 3 out of range.
    if (length < 4 || length + 4 > data.size())
        return f;
    f.valid = true;
    f.raw = data.left(length + 4);
    f.command = quint8(data[4]);
    f.addressHi = quint8(data[5]);
    f.addressLo = quint8(data[6]);
    f.payload = data.mid(7, length - 4);
    f.checksumOk = quint8(data[length + 3]) ==
                   checksum(f.command, f.addressHi, f.addressLo, f.payload);
    return f;
}

quint8 AmplifierFrame::checksum(quint8 command, quint8 addressHi, quint8 addressLo,
                                const QByteArray& payload)
{
    unsigned sum = 0xE0u + command + addressHi + addressLo;
    for (char c : payload)
        sum += quint8(c);
    return quint8(sum & 0xFF);
}

QByteArray AmplifierFrame::build(quint8 command, quint8 addressHi, quint8 addressLo,
                                 const QByteArray& payload)
{
    return shaped(0xE0, 0xA2, command, addressHi, addressLo, payload);
}

QByteArray AmplifierFrame::ackReply(const AmplifierFrame& request, bool accepted)
{
    return shaped(0xEE, accepted ? 0xBB : 0x55, request.command, request.addressHi,
                  request.addressLo, QByteArray());
}

QByteArray AmplifierFrame::dataReply(const AmplifierFrame& request, const QByteArray& data,
                                     int channelCode)
{
    const quint8 hi = channelCode >= 0 ? quint8(channelCode) : request.addressHi;
    return shaped(0xE0, 0xA2, request.command, hi, request.addressLo, data);
}
