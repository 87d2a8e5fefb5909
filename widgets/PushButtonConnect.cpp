/*
 * Turns a click into a connect or disconnect request and shows the link state. A click marks the
 * button busy and sends a SystemData; the outcome arrives through on_statusChanged, waits in a
 * single-shot timer and is applied by applyOutcome, which frees the button. Outcomes that no click
 * asked for take the same path.
 */
#include "widgets/PushButtonConnect.h"
#include "widgets/SheetFontSplit.h"

#include "app/FirmwareVersionText.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>

PushButtonConnect::PushButtonConnect(QWidget* parent) : PushButton(parent)
{
    m_outcomeTimer.setSingleShot(true);
    m_outcomeTimer.setTimerType(Qt::PreciseTimer);
    m_outcomeTimer.setInterval(kOutcomeDelayMs);
    connect(&m_outcomeTimer, &QTimer::timeout, this, &PushButtonConnect::applyOutcome);
    connect(this, &QPushButton::clicked, this, &PushButtonConnect::on_click);
}

void PushButtonConnect::setup(PushButtonConnect* button, const QString& text, int x, int y, int w,
                              int h)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
}

// Sets text, status and sheet directly, without the language choice or the clearing of the
// firmware text that changeDisconnect does.
void PushButtonConnect::setDisconnectedStyle(const QString& style)
{
    setText(tr("未连接"));
    m_status = CONNECT_STATUS_DISCONNECT;
    setStyleSheet(style);
}

// Changes only the text, not m_status; callers set the status themselves. Language values other
// than 0 and 2 keep the present text.
void PushButtonConnect::showStateText(ConnectStatus state)
{
    if (m_language == 0) {
        switch (state) {
        case CONNECT_STATUS_DISCONNECT:
            setText(tr("已连接"));
            break;
        case CONNECT_STATUS_CONNECTING:
            setText(tr("连接中"));
            break;
        case CONNECT_STATUS_CONNECT:
            setText(tr("未连接"));
            break;
        }
    } else if (m_language == 2) {
        switch (state) {
        case CONNECT_STATUS_DISCONNECT:
            setText(QStringLiteral("Подключить"));
            break;
        case CONNECT_STATUS_CONNECTING:
            setText(QStringLiteral("Подключение"));
            break;
        case CONNECT_STATUS_CONNECT:
            setText(QStringLiteral("Отключить"));
            break;
        }
    }
    // Chinese: the text is left as it is.
}

// Redraws the text for the current state, so a switch of language does not alter the status.
void PushButtonConnect::setLanguage(int language)
{
    m_language = language;
    if (m_status == CONNECT_STATUS_DISCONNECT)
        qDebug() << "CONNECT_STATUS_DISCONNECT";
    showStateText(static_cast<ConnectStatus>(m_status));
}

// Accepts only the disconnected state and ignores others; connecting and connected are set by the
// change methods together with their look.
void PushButtonConnect::setStatus(int status)
{
    if (status == CONNECT_STATUS_DISCONNECT)
        m_status = status;
}

// Lets the button take clicks again without waiting for an outcome. Text and sheet stay as they
// are.
void PushButtonConnect::abandonAttempt()
{
    setStatus(CONNECT_STATUS_DISCONNECT);
    m_busy = false;
}

void PushButtonConnect::changeDisconnect()
{
    qDebug() << "changeDisconnect";
    showStateText(CONNECT_STATUS_DISCONNECT);
    m_status = CONNECT_STATUS_DISCONNECT;
    SheetFontSplit::setOwnSheet(this, StyleSheetMap["WidgetTitleDisconnect"]);
    FirmwareVersionText::clear();
}

void PushButtonConnect::changeConnecting()
{
    qDebug() << "changeConnecting";
    showStateText(CONNECT_STATUS_CONNECTING);
    m_status = CONNECT_STATUS_CONNECTING;
    // Same sheet as disconnected, so only the text can set the two states apart.
    SheetFontSplit::setOwnSheet(this, StyleSheetMap["WidgetTitleDisconnect"]);
}

void PushButtonConnect::changeConnect()
{
    qDebug() << "changeConnect";
    showStateText(CONNECT_STATUS_CONNECT);
    m_status = CONNECT_STATUS_CONNECT;
    SheetFontSplit::setOwnSheet(this, StyleSheetMap["WidgetTitleConnect"]);
}

void PushButtonConnect::on_click()
{
    qDebug() << "on_click";
    // Drops further clicks until applyOutcome or abandonAttempt clears the flag, so a double click
    // sends one request.
    if (m_busy)
        return;
    m_busy = true;
    m_pending = true;
    switch (m_status) {
    case CONNECT_STATUS_CONNECT: {
        // The object is handed over with the signal; this class keeps no pointer to it and does
        // not delete it.
        auto* data = new SystemData();
        data->type = SYSTEM_DISCONNECT;
        emit evt_systemFunc(data, false);
        break;
    }
    case CONNECT_STATUS_DISCONNECT: {
        auto* data = new SystemData();
        data->type = SYSTEM_CONNECT;
        data->value = UIGlobalConfig::instance()->usbDeviceIndex();
        emit evt_systemFunc(data, false);
        // Follows the emit, so directly connected receivers run before the look changes. A
        // disconnect request keeps the connected look until its outcome is applied.
        changeConnecting();
        break;
    }
    default:
        break;  // connecting: nothing is sent, the button stays busy
    }
}

void PushButtonConnect::on_statusChanged(bool isConnected)
{
    // The last outcome reported within the wait wins, so a link that went down
    // right after coming up is never shown as connected.
    m_latestOutcome = isConnected;
    // A running timer is not restarted, so a burst of reports cannot postpone the display: it
    // comes one interval after the first report.
    if (!m_outcomeTimer.isActive())
        m_outcomeTimer.start();
}

void PushButtonConnect::applyOutcome()
{
    if (m_latestOutcome)
        changeConnect();
    else
        changeDisconnect();
    // Only an outcome that answers a click updates m_connectedByClick; a link change on its own
    // leaves it as it was.
    if (m_pending) {
        m_connectedByClick = m_latestOutcome;
        m_pending = false;
    }
    m_busy = false;
}

void PushButtonConnect::on_timeout() {}
