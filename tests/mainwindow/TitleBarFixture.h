#pragma once
// Shared helpers of the title-bar tests.
#include "app/Language.h"
#include "communication/records/RecordMetaTypes.h"
#include "config/StyleSheetMap.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QMetaType>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(LANGUAGE_NUM)

namespace TitleBarTest {

inline void initOnce()
{
    registerRecordMetaTypes();
    qRegisterMetaType<LANGUAGE_NUM>("LANGUAGE_NUM");
    if (StyleSheetMap.isEmpty())
        loadStyleSheets();
}

// A 60 x 10 red picture as PNG bytes, for the picture slots in the executable.
inline QByteArray redPng()
{
    QImage picture(60, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Runs onModal on the next modal dialog that opens within a few seconds
// (polling, so it also finds a dialog opened inside a nested loop), then
// rejects it if onModal left it open. A dialog already open when it is armed
// (the one whose action opens the awaited one) is never taken: on a busy
// machine the poll may come before the awaited dialog is up.
inline void answerNextModal(std::function<void(QDialog*)> onModal = nullptr)
{
    auto open = std::make_shared<QList<QPointer<QWidget>>>();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            open->append(w);
    auto* timer = new QTimer(qApp);
    timer->setObjectName("answerNextModal");
    timer->setInterval(20);
    auto tries = std::make_shared<int>(250);
    QObject::connect(timer, &QTimer::timeout, [timer, onModal, tries, open]() {
        // One that closed since may be shown again, and then counts as new.
        open->erase(std::remove_if(open->begin(), open->end(),
                                   [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); }),
                    open->end());
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || open->contains(dialog)) {
            if (--*tries <= 0) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (onModal)
            onModal(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// A waiter whose dialog never came must not answer the next test's dialog
// with captures that are gone.
inline void cancelPendingModalAnswers()
{
    for (QTimer* t : qApp->findChildren<QTimer*>("answerNextModal", Qt::FindDirectChildrenOnly))
        delete t;
}

}  // namespace TitleBarTest
