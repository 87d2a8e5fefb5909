#pragma once
// What the tests of the whole program against the simulated amplifier set up
// first: the device description, the sheets, a quicker heartbeat, and the
// firmware version and view the device link asks the program for.
#include "app/GlobalFlags.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "device/DeviceEnvironment.h"
#include "device/VirtualDeviceRV278Executor.h"
#include <QString>

namespace WholeWindow {

inline void setUp()
{
    g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
    loadStyleSheets();
    VirtualDeviceRV278Executor::setTimings({800, 1900, 200, 50});
    DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });
    DeviceEnvironment::setInputViewSource([]() { return InputViewFlag.load(); });
}
}  // namespace WholeWindow
