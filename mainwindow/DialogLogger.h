#pragma once
// The log window: every log line of the process, newest last. Closed with Esc.
#include "widgets/Dialog.h"

class QTextBrowser;

class DialogLogger : public Dialog {
    Q_OBJECT
public:
    explicit DialogLogger(QWidget* parent = nullptr);

    QTextBrowser* browser = nullptr;  // a child of the dialog

public slots:
    void on_logger(QString str);
};
