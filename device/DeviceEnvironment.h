#pragma once
// What the device layer needs of the rest of the program, handed in by the
// start-up so that this layer keeps to QtCore: the current view, the firmware
// version text of the device description and where the auxiliary version text
// goes. Set the sources before the device thread starts; they are only read
// afterwards.
#include <QString>
#include <functional>

class DeviceEnvironment {
public:
    // True while the pages address the input channels (read at each lookup).
    static bool inputView();
    // The FirmwareVersion text of the device description.
    static QString expectedFirmwareVersion();
    // Stores the auxiliary version text the karaoke dialog shows.
    static void storeAuxVersionText(const QString& text);

    static void setInputViewSource(std::function<bool()> source);
    static void setFirmwareVersionSource(std::function<QString()> source);
    static void setAuxVersionSink(std::function<void(const QString&)> sink);
};
