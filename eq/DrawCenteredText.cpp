/*
 * Measures the text with the painter's own metrics, after the font is set, so the offsets fit the
 * device drawn on.
 */
#include "eq/DrawCenteredText.h"

#include <QFontMetrics>
#include <QPainter>

void drawCenteredText(QPaintDevice* device, const QFont& font, const QColor& color, int x, int y,
                      const QString& text)
{
    QPainter painter(device);
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetrics fm = painter.fontMetrics();
    painter.drawText(x - fm.horizontalAdvance(text) / 2, y + fm.ascent() / 2, text);
}
