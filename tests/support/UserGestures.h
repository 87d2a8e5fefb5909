#pragma once
// A user's wheel and mouse on a widget, sent straight to it.
#include "widgets/ScaledSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

// The wheel turned one notch over a widget.
inline void turnWheel(QWidget* w, int delta)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, QPointF(w->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

inline void mouseAt(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The handle taken where it is drawn and moved `pixels` toward higher values.
inline void dragHandle(ScaledSlider* s, int pixels)
{
    const QPoint from = s->handleRect().center();
    const QPoint to = from + (s->orientation() == Qt::Horizontal ? QPoint(pixels, 0) : QPoint(0, -pixels));
    mouseAt(s, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouseAt(s, QEvent::MouseMove, to, Qt::LeftButton);
    mouseAt(s, QEvent::MouseButtonRelease, to, Qt::NoButton);
}
