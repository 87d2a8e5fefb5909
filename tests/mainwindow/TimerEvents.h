/*
 * Tallies timer events per receiver and lets each one through to its target.
 */
#pragma once
#include <QEvent>
#include <QMap>
#include <QObject>
#include <QString>

// Counts the timer events the application delivers, by receiver.
class TimerEvents : public QObject {
public:
    QMap<QObject*, int> byReceiver;
    QMap<QObject*, QString> names;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++byReceiver[watched];
            // The class name is taken while the receiver is alive, as the pointer key may dangle
            // later.
            names[watched] = QString::fromLatin1(watched->metaObject()->className());
        }
        return false;
    }
};
