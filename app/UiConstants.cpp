/*
 * Defines the fixed colours and style sheet texts that the UI shares.
 */
#include "app/UiConstants.h"

namespace ThemeColors {
const QColor gridColor(43, 65, 91, 255);
const QColor whiteColor(255, 255, 255, 255);
// Alpha 153 of 255 is 60 % opaque; the 50 of fillColor is about 20 %.
const QColor tealColor(0, 93, 134, 153);
const QColor fillColor(0, 93, 134, 50);
const QColor redColor(255, 0, 0, 255);
}

const QString ChannelColors[CHANNEL_COUNT] = {
    "#245A10", "#DCAE4C", "#10A595", "#2E64E0", "#A32EE0", "#D22874",
    "#6F65F5", "#18D8DB", "#FF8400", "#44AAFA", "#178320", "#6B270D",
    "#F18420", "#443A4A", "#175360", "#67278D", "#6B9701",
};

// The same colours as ChannelColors, shifted by one: channel 1 is ChannelColors[0] but entry 1
// here. A colour changed in one table must be changed in the other.
const unsigned int ChannelColorValues[CHANNEL_COUNT + 1] = {
    0,
    0x245A10, 0xDCAE4C, 0x10A595, 0x2E64E0, 0xA32EE0, 0xD22874,
    0x6F65F5, 0x18D8DB, 0xFF8400, 0x44AAFA, 0x178320, 0x6B270D,
    0xF18420, 0x443A4A, 0x175360, 0x67278D, 0x6B9701,
};

// One arg() call fills both places of %1, background and border.
const QString g_channelButtonStyle =
    "PushButtonSwitch{font-size:12px;color:#FFFFFF;background-color:%1;border:1px solid %1;}"
    "PushButtonSwitch:disabled{color:rgb(117,121,125);background:rgb(25,32,39);}";

const QString g_upperButtonStyle =
    "QPushButton {border-image:url(:/res/img/K64_PC/upper.png);}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/upper_click.png);}";

const QString g_underButtonStyle =
    "QPushButton {border-image:url(:/res/img/K64_PC/under.png);}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/under_click.png);}";
