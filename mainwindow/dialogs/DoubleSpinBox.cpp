/*
 * Moves the focus between spin boxes on Left and Right through a shared ring; other keys, and all
 * keys while the ring is empty, keep their normal spin box behaviour.
 */
#include "mainwindow/dialogs/DoubleSpinBox.h"

#include <QKeyEvent>

QList<DoubleSpinBox*> g_kgbSpinBoxRing;

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

DoubleSpinBox::~DoubleSpinBox()
{
    g_kgbSpinBoxRing.removeAll(this);
}

void DoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key != Qt::Key_Right && key != Qt::Key_Left) || g_kgbSpinBoxRing.isEmpty()) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    // A box whose id is not in the ring counts as position 0.
    int at = 0;
    for (int i = 0; i < g_kgbSpinBoxRing.size(); ++i) {
        if (g_kgbSpinBoxRing.at(i)->ringId() == m_ringId) {
            at = i;
            break;
        }
    }
    const int n = g_kgbSpinBoxRing.size();
    // Adding n - 1 steps back without going negative: with four boxes, Left from 0 gives 3.
    const int next = key == Qt::Key_Right ? (at + 1) % n : (at + n - 1) % n;
    g_kgbSpinBoxRing.at(next)->setFocus(Qt::OtherFocusReason);
    event->accept();
}
