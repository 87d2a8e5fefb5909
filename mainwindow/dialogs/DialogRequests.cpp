/*
 * Builds the request objects that the dialogs emit, so module ids, payload types and byte layout
 * stay in one place. The named requests choose a module and pass through the generic write or read
 * helpers, which in turn use make for the common fields. Every builder returns a newly allocated
 * object that the caller owns.
 */
#include "mainwindow/dialogs/DialogRequests.h"

#include "app/DeviceTextCodec.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/protocol/ModuleId.h"

#include <QString>
#include <cstring>

namespace {
// Leaves the payload as RequestData initialises it; the write helpers fill in only the bytes they
// use.
RequestData* make(int moduleId, int payloadType, int command)
{
    auto* r = new RequestData;
    r->moduleId = moduleId;
    r->payloadType = payloadType;
    r->command = quint8(command);
    return r;
}
}  // namespace

namespace DialogRequests {
RequestData* writeU8(int moduleId, int value)
{
    RequestData* r = make(moduleId, PAYLOAD_U8, CMD_WRITE);
    // Only the low eight bits survive, so 256 would become 0; callers must keep the value within
    // 0..255.
    r->payload[0] = quint8(value);
    return r;
}

RequestData* writeU16(int moduleId, int value)
{
    RequestData* r = make(moduleId, PAYLOAD_U16, CMD_WRITE);
    const quint16 v = quint16(value);
    // Low byte first: 300 is 0x012C and is stored as 0x2C, 0x01.
    r->payload[0] = quint8(v & 0xFF);
    r->payload[1] = quint8(v >> 8);
    return r;
}

RequestData* writeFloat(int moduleId, float value)
{
    RequestData* r = make(moduleId, PAYLOAD_FLOAT, CMD_WRITE);
    // Copies the float's four bytes in the host's own byte order, without conversion.
    std::memcpy(r->payload, &value, sizeof value);
    return r;
}

RequestData* writeRaw(int moduleId, const QByteArray& bytes, int rawLength)
{
    RequestData* r = make(moduleId, PAYLOAD_RAW, CMD_WRITE);
    r->rawLength = rawLength;
    // The smaller length wins, so short input is not read past its end and long input is cut. The
    // declared length remains rawLength either way.
    std::memcpy(r->payload, bytes.constData(), size_t(qMin(bytes.size(), rawLength)));
    return r;
}

RequestData* writeNone(int moduleId)
{
    return make(moduleId, PAYLOAD_NONE, CMD_WRITE);
}

RequestData* read(int moduleId)
{
    return make(moduleId, PAYLOAD_NONE, CMD_READ);
}

SystemData* systemRequest(int function)
{
    auto* d = new SystemData;
    d->tag = 2;
    d->type = function;
    return d;
}

SystemData* systemResult(int result, int value)
{
    auto* d = new SystemData;
    d->type = result;
    d->value = value;
    return d;
}

RequestData* bluetoothPin(const QString& pin)
{
    // Whole characters only: the rest of the four bytes stays zero.
    return writeRaw(MODULE_BT_PIN, DeviceTextCodec::encodeLimited(pin, 4), 4);
}

RequestData* powerOnDelay(int count)
{
    // Limited here as well, so a caller other than the delay dialog cannot exceed the range: -5
    // becomes 0 and 25 becomes 20.
    return writeU16(MODULE_POWER_ON_DELAY, qBound(0, count, 20));
}

RequestData* sensitivity(int code)
{
    return writeU8(MODULE_SENSITIVITY, code);
}

RequestData* factoryReset()
{
    return writeU8(MODULE_FACTORY_RESET, 0xCC);
}

RequestData* noiseGate(int state)
{
    return writeU8(MODULE_NOISE_GATE, state);
}

RequestData* noiseThresholdRead()
{
    return read(MODULE_NOISE_THRESHOLD);
}

RequestData* noiseThresholdWrite(float dB)
{
    return writeFloat(MODULE_NOISE_THRESHOLD, oneDecimal(dB));
}

RequestData* noiseAuto()
{
    return writeNone(MODULE_NOISE_AUTO);
}

float oneDecimal(float value)
{
    // Rounds by way of text: -62.34 becomes "-62.3" and then the nearest float. Both conversions
    // use a decimal point whatever the system locale, and rounding a second time changes nothing.
    return QString::number(double(value), 'f', 1).toFloat();
}
}  // namespace DialogRequests
