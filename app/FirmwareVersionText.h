#pragma once
#include <QString>

// The auxiliary firmware version text: stored by the device thread, read and
// emptied by the GUI thread, so every access goes through a lock.
namespace FirmwareVersionText {
QString get();
void set(const QString& text);
void clear();
}
