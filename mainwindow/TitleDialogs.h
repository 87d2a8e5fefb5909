#pragma once
// Opens the dialogs of the title bar's menus, each built anew for one use,
// run modally and discarded. What a dialog asks of the amplifier leaves
// through the bar's own record signals.
#include <QString>

class WidgetTitle_2;

class TitleDialogs {
public:
    static void preset(WidgetTitle_2* bar, bool store);
    // The mode-file chooser of the preset dialog on its own: a path to load
    // or (ending in ".dat") to save, or the empty text when cancelled.
    static QString chooseModeFile(WidgetTitle_2* bar, bool save);
    static void factoryReset(WidgetTitle_2* bar);
    static void firmwareVersion(WidgetTitle_2* bar);
    static void softwareVersion(WidgetTitle_2* bar);
    static void noiseThreshold(WidgetTitle_2* bar);
    static void noiseGate(WidgetTitle_2* bar);
    static void karaoke(WidgetTitle_2* bar);
    static void sensitivity(WidgetTitle_2* bar);
    static void bluetoothPin(WidgetTitle_2* bar);
    static void powerOnDelay(WidgetTitle_2* bar);
};
