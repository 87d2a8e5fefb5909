#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QPaintDevice;

// Draws text with its advance centred on x and its baseline half an ascent
// below y.
void drawCenteredText(QPaintDevice* device, const QFont& font, const QColor& color, int x, int y,
                      const QString& text);
