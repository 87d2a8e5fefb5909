#pragma once
// The log window: every log line of the process, newest last. Closed with Esc.
#include "widgets/Dialog.h"

class QTextBrowser;

class DialogLogger : public Dialog {
    Q_OBJECT
public:
    explicit DialogLogger(QWidget* parent = nullptr);

    // The oldest lines go once there are more than this many.
    void setMaximumLines(int lines);
    // Every line shown, oldest first, one per text line.
    QString text() const;

public slots:
    void on_logger(QString str);

private:
    QTextBrowser* m_browser = nullptr;  // a child of the dialog
};
