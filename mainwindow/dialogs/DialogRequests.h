#pragma once
// The records the dialogs hand upward. Each call returns a new heap record
// that belongs to whoever receives it.
#include <QByteArray>

struct RequestData;
struct SystemData;

namespace DialogRequests {
RequestData* writeU8(int moduleId, int value);
RequestData* writeU16(int moduleId, int value);
RequestData* writeFloat(int moduleId, float value);
RequestData* writeRaw(int moduleId, const QByteArray& bytes, int rawLength);
RequestData* writeNone(int moduleId);
RequestData* read(int moduleId);
// A system request (tag 2) of a SystemFunction.
SystemData* systemRequest(int function);
// A result built by a page (tag 0) of a SystemResult, with its value.
SystemData* systemResult(int result, int value);

// The amplifier-wide requests of the settings dialogs.
RequestData* bluetoothPin(const QString& pin);
RequestData* powerOnDelay(int count);
RequestData* sensitivity(int code);
RequestData* factoryReset();
RequestData* noiseGate(int state);
RequestData* noiseThresholdRead();
RequestData* noiseThresholdWrite(float dB);
RequestData* noiseAuto();
// A value rounded to one decimal, as the gain and threshold writes carry it.
float oneDecimal(float value);
}
