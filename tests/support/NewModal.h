#pragma once
// Waiting in a test for a modal dialog that the code under test opens. Only a
// dialog that comes up after the wait starts counts: one already up then (the
// box whose button opens the awaited one, or a box still closing) is never
// taken for it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest/qtestcase.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace NewModal {

constexpr int kWaitMs = 5000;

// Waiters alive: a test's box closer leaves the dialogs to them meanwhile
// (each fails and closes a stray one by itself).
inline int& alive()
{
    static int count = 0;
    return count;
}

// The modal windows up when it is made.
class UpBefore {
public:
    UpBefore()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                m_up.append(w);
    }

    // The active modal dialog unless it was up before; one that closed since
    // and is shown again counts as new.
    QDialog* newOne()
    {
        m_up.erase(std::remove_if(m_up.begin(), m_up.end(),
                                  [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); }),
                   m_up.end());
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return d && !m_up.contains(d) ? d : nullptr;
    }

private:
    QList<QPointer<QWidget>> m_up;
};

// Runs act on the first new modal dialog that fits (polled, so that one opened
// inside a nested loop is found too). Without one within kWaitMs the test
// fails naming `awaited`, and a new dialog up instead is rejected: its exec()
// would hang the suite. The waiter is a timer, a child of owner (may be null);
// deleting it disarms it.
inline QTimer* answer(QObject* owner, const QString& awaited, std::function<bool(QDialog*)> fits,
                      std::function<void(QDialog*)> act)
{
    auto up = std::make_shared<UpBefore>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto* timer = new QTimer(owner);
    ++alive();
    QObject::connect(timer, &QObject::destroyed, []() { --alive(); });
    timer->setObjectName(QStringLiteral("NewModal::answer"));
    timer->setProperty("awaited", awaited);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        QDialog* d = up->newOne();
        const bool found = d && (!fits || fits(d));
        if (!found && !clock->hasExpired(kWaitMs))
            return;
        timer->stop();
        timer->deleteLater();
        if (found) {
            act(d);
            return;
        }
        QString missed = QString("%1 did not come within %2 ms").arg(awaited).arg(kWaitMs);
        if (d) {
            missed += QString("; closed %1 \"%2\" instead")
                          .arg(d->metaObject()->className(), d->objectName());
            d->reject();
        }
        QTest::qFail(qPrintable(missed), __FILE__, __LINE__);
    });
    timer->start();
    return timer;
}

// Deletes owner's waiters; what the ones still armed were waiting for.
inline QStringList disarm(QObject* owner)
{
    QStringList armed;
    for (QTimer* t : owner->findChildren<QTimer*>(QStringLiteral("NewModal::answer"),
                                                  Qt::FindDirectChildrenOnly)) {
        if (t->isActive())
            armed << t->property("awaited").toString();
        delete t;
    }
    return armed;
}

}  // namespace NewModal
