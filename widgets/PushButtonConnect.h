#pragma once
// The title bar's connect/disconnect button. A click asks the device link to
// connect or disconnect; further clicks are dropped until the outcome comes
// back through on_statusChanged, which is shown one second later.
#include "widgets/ConnectStatus.h"
#include "widgets/PushButton.h"

#include <QTimer>

class PushButtonConnect : public PushButton {
    Q_OBJECT
public:
    static constexpr int kOutcomeDelayMs = 1000;

    explicit PushButtonConnect(QWidget* parent = nullptr);

    static void setup(PushButtonConnect* button, const QString& text, int x, int y, int w, int h);
    void setDisconnectedStyle(const QString& style);
    void setLanguage(int language);
    int language() const { return m_language; }
    int status() const { return m_status; }
    // Only CONNECT_STATUS_DISCONNECT is taken; the look is not changed.
    void setStatus(int status);
    bool connectedByClick() const { return m_connectedByClick; }
    // True while the outcome of the last attempt waits to be shown.
    bool outcomePending() const { return m_outcomeTimer.isActive(); }

    void changeDisconnect();
    void changeConnecting();
    void changeConnect();

    // A click was sent and its outcome not yet shown: further clicks are dropped.
    bool isBusy() const { return m_busy; }
    // For the main window's reconnect step, which finds the button stuck
    // connecting: the attempt is given up, the button taken as disconnected
    // and ready for the next click.
    void abandonAttempt();

public slots:
    void on_statusChanged(bool isConnected);
    void on_timeout();

private slots:
    void on_click();

private:
    void applyOutcome();
    void showStateText(ConnectStatus state);

    bool m_busy = false;
    int m_status = CONNECT_STATUS_DISCONNECT;
    int m_language = 0;
    bool m_pending = false;
    bool m_connectedByClick = false;
    bool m_latestOutcome = false;
    // Monotonic; the outcome shown is the latest one reported while it ran.
    QTimer m_outcomeTimer;
};
