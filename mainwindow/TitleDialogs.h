#pragma once
// Opens the dialogs of the title bar's menus, each built anew for one use,
// run modally and discarded. What a dialog asks of the amplifier leaves
// through the bar's own record signals.
class WidgetTitle_2;

class TitleDialogs {
public:
    static void preset(WidgetTitle_2* bar, bool store);
    static void factoryReset(WidgetTitle_2* bar);
    static void firmwareVersion(WidgetTitle_2* bar);
    static void softwareVersion(WidgetTitle_2* bar);
    static void noiseThreshold(WidgetTitle_2* bar);
    static void noiseGate(WidgetTitle_2* bar);
    static void karaoke(WidgetTitle_2* bar);
    static void sensitivity(WidgetTitle_2* bar);
    static void bluetoothPin(WidgetTitle_2* bar);
    static void powerOnDelay(WidgetTitle_2* bar);
    static void bridge(WidgetTitle_2* bar);
};
