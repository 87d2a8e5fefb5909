/*
 * Watches the application's events for the first show of a top-level window and closes that window
 * once, at the moment the mode selects. The choice is logged to stderr so that the test can
 * confirm it. Events are passed on unfiltered.
 */
#include "tests/app/windowcloser/WindowCloser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdio>

WindowCloser::WindowCloser(const QString& mode, QObject* parent) : QObject(parent), m_mode(mode)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool WindowCloser::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWindow*>(watched);
    // Windows with a transient parent, such as dialogs, are passed over.
    if (m_done || !window || event->type() != QEvent::Show || window->transientParent())
        return false;
    // Set before closing, because a direct close can cause further events to reach this filter.
    m_done = true;
    std::fprintf(stderr, "window closer: %s\n", qPrintable(m_mode));
    if (m_mode == "post") {
        // What a close from the window system becomes: a close event for the window.
        QCoreApplication::postEvent(window, new QCloseEvent);
    } else if (m_mode == "later") {
        // The window may be destroyed during the 500 ms.
        QPointer<QWindow> target(window);
        QTimer::singleShot(500, this, [this, target] {
            if (target)
                closeNow(target);
        });
    } else if (m_mode == "call") {
        closeNow(window);
    }
    return false;
}

void WindowCloser::closeNow(QWindow* window)
{
    // sendEvent delivers before it returns, so the event can live on the stack, unlike a posted
    // one.
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
}
