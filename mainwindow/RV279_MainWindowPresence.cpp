// USB presence, reconnection after a lost link, mouse and keyboard.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "config/UIGlobalConfig.h"
#include "mainwindow/DialogLogger.h"
#include "mainwindow/UsbPresence.h"
#include "widgets/DialogReset.h"
#include "widgets/PushButtonTitle.h"
#include <QDebug>
#include <QTimer>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>

void RV279_MainWindow::scanHidDevices()
{
    setConnectButtonShownEnabled(false);
    m_usbPresence->start();
}

void RV279_MainWindow::on_devicesCounted(int count)
{
    const bool arrived = count > m_index;
    m_index = count;
    updateReconnectTick();
    if (count > 0)
        qDebug() << "connect success";
    setConnectButtonShownEnabled(count > 0);
    fillUsbList(count);
    // A lost link whose amplifier is plugged in again is pressed for at once,
    // not at the next tick, wherever in the tick the plug falls.
    if (arrived && m_reconnect && !connectionShown() && !connectAttemptPending())
        reconnectNow(ReconnectPolicy::Press);
}

void RV279_MainWindow::on_timer_PC_Sleep_Wake()
{
    autoReconnect();
}

void RV279_MainWindow::updateReconnectTick()
{
    if (!m_sleepWakeTimer)
        return;
    const bool needed = m_reconnect && m_index > 0;
    if (needed && !m_sleepWakeTimer->isActive()) {
        m_sleepWakeTimer->start();
    } else if (!needed && m_sleepWakeTimer->isActive()) {
        m_sleepWakeTimer->stop();
        // A tick with nothing to do would have forgotten a pending attempt too.
        m_reconnectPolicy = ReconnectPolicy();
    }
}

void RV279_MainWindow::autoReconnect()
{
    reconnectNow(m_reconnectPolicy.tick(m_reconnect, m_index, connectionShown(), connectAttemptPending()));
}

void RV279_MainWindow::reconnectNow(ReconnectPolicy::Action action)
{
    if (action == ReconnectPolicy::Wait)
        return;
    // A failure box stays through the retries: their results update it on
    // screen rather than close it and open another.
    if (m_connectResultDialog && m_connectResultDialog->isVisible() && !m_connectResultModal)
        emit m_connectResultDialog->closeButton()->clicked(false);
    setConnectButtonShownEnabled(true);
    pressConnectButton(action == ReconnectPolicy::ResetAndPress);
}

void RV279_MainWindow::closeKeyboard()
{
    clearTitleFocusLater();
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->hide();
}

void RV279_MainWindow::on_timeout_focus()
{
    // The on-screen keyboard is closed with the input method, at once.
    if (KeyboardCloseRequest)
        KeyboardCloseRequest = false;
}

void RV279_MainWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    KeyboardCloseRequest = true;
    closeKeyboard();
}

void RV279_MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    KeyboardCloseRequest = true;
    closeKeyboard();
}

void RV279_MainWindow::keyPressEvent(QKeyEvent* event)
{
    qDebug() << "keyPressEvent";
    Widget::keyPressEvent(event);
    if (event->key() == Qt::Key_F1 && (event->modifiers() & Qt::ControlModifier))
        openLogWindow();
}

bool RV279_MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Escape does what the loading dialog's close button does: nothing while
    // the button is hidden or disabled, so the dialog stays to its time-out.
    if (watched == m_loadingDialog && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        QPushButton* close = m_loadingDialog->closeButton();
        if (!close || close->isHidden() || !close->isEnabled())
            return true;
    }
    return Widget::eventFilter(watched, event);
}
