#pragma once
// Colours and style texts shared by parts of the UI that otherwise never meet.
#include <QColor>
#include <QString>

namespace ThemeColors {
extern const QColor gridColor;   // EQ graph grid lines
extern const QColor whiteColor;
extern const QColor tealColor;
extern const QColor fillColor;   // area under the EQ curve
extern const QColor redColor;
}

constexpr int CHANNEL_COUNT = 17;

// Entry i is channel i + 1.
extern const QString ChannelColors[CHANNEL_COUNT];
// Entry n is channel n as 0xRRGGBB; entry 0 is 0 and never drawn.
extern const unsigned int ChannelColorValues[CHANNEL_COUNT + 1];

// Style of the main window's channel button n: %1 is ChannelColors[n - 1].
extern const QString g_channelButtonStyle;
extern const QString g_upperButtonStyle;
extern const QString g_underButtonStyle;
