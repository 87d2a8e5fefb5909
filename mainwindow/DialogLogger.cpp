#include "mainwindow/DialogLogger.h"
#include "config/MsgHandlerWapper.h"
#include <QTextBrowser>
#include <QTextCursor>

DialogLogger::DialogLogger(QWidget* parent)
    : Dialog(parent)
{
    setObjectName("DialogLogger");
    resize(600, 800);
    browser = new QTextBrowser(this);
    browser->setGeometry(0, 0, 590, 790);
    connect(MsgHandlerWapper::instance(), &MsgHandlerWapper::evt_message, this, &DialogLogger::on_logger);
}

void DialogLogger::on_logger(QString str)
{
    // Plain text: a device or file name must never be read as markup.
    QTextCursor cursor(browser->document());
    cursor.movePosition(QTextCursor::End);
    if (!browser->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(str);
}
