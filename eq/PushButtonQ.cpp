/*
 * A press stores the grip offset, each move during the drag turns the mouse position and that
 * offset into a new corner through m_box, and a release ends the drag. Apart from the drag, a new
 * size or style has the button drawn into an image, whose non-transparent pixels become the mouse
 * mask.
 */
#include "eq/PushButtonQ.h"

#include <QDebug>
#include <QImage>
#include <QMouseEvent>
#include <QRegion>

PushButtonQ::PushButtonQ(QWidget* parent) : PushButton(parent) {}

void PushButtonQ::setup(PushButtonQ* button, int x, int y, int w, int h, const QString& style)
{
    button->move(x, y);
    button->resize(w, h);
    button->setStyleSheet(style);
}

void PushButtonQ::setBounds(int minX, int maxX, int minY, int maxY)
{
    m_box = DragBox{minX, maxX, minY, maxY};
}

void PushButtonQ::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "mousePressEvent";
    PushButton::mousePressEvent(event);
    // Global mouse position minus parent-relative corner: a press at global (500, 300) on a button
    // at (40, 20) stores (460, 280). Taking that from a later global position gives a corner in
    // the parent's coordinates again.
    m_pressOffset = event->globalPos() - pos();
    m_dragging = true;
    emit evt_buttonClicked();
}

void PushButtonQ::mouseMoveEvent(QMouseEvent* event)
{
    qDebug() << "mouseMoveEvent";
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    const QPoint p = m_box.place(event->globalPos(), m_pressOffset);
    move(p);
    emit evt_buttonMoved(p.x(), p.y());
}

void PushButtonQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}

void PushButtonQ::resizeEvent(QResizeEvent* event)
{
    PushButton::resizeEvent(event);
    fitMaskToGlyph();
}

void PushButtonQ::changeEvent(QEvent* event)
{
    PushButton::changeEvent(event);
    // The sheet and the disabled state choose the picture.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
        fitMaskToGlyph();
}

void PushButtonQ::fitMaskToGlyph()
{
    // Rendering sends the pending resize of a hidden button: that comes here again.
    if (size().isEmpty() || m_fittingMask)
        return;
    m_fittingMask = true;
    // A render is clipped by the present mask, so with the old one left on, the glyph could shrink
    // but never grow.
    clearMask();
    ensurePolished();
    QImage drawn(size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Empty flags keep the window background and child widgets out of the image; an opaque
    // background would put every pixel into the mask.
    render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    QRegion glyph;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < drawn.width() && qAlpha(line[x]) != 0)
                ++x;
            // One rectangle per run of drawn pixels: with only x = 1 and 2 drawn, from is 1, x
            // stops at 3 and the width is 2. Faint edge pixels count too.
            glyph += QRect(from, y, x - from, 1);
        }
    }
    // A sheet that draws nothing leaves the whole button to the mouse.
    if (!glyph.isEmpty())
        setMask(glyph);
    m_fittingMask = false;
}
