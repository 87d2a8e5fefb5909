#pragma once
// Mouse drags on the graph's buttons, in screen coordinates as the buttons
// track them.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

inline QPoint centreOf(const QWidget* w)
{
    return QPoint(w->width() / 2, w->height() / 2);
}

// Presses the centre of w and returns the global press position.
inline QPoint pressCentre(QWidget* w)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, centreOf(w));
    return w->mapToGlobal(centreOf(w));
}

inline void moveGlobal(QWidget* w, const QPoint& global)
{
    QMouseEvent e(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void releaseAt(QWidget* w)
{
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, centreOf(w));
}

// Press, move by delta (in screen pixels), release.
inline void dragBy(QWidget* w, const QPoint& delta)
{
    const QPoint start = pressCentre(w);
    moveGlobal(w, start + delta);
    releaseAt(w);
}
