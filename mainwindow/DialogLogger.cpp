/*
 * Shows messages in a text browser: the constructor connects the process-wide message handler to
 * on_logger, which appends each message as a new block at the end of the document.
 */
#include "mainwindow/DialogLogger.h"
#include "config/MsgHandlerWapper.h"
#include <QTextBrowser>
#include <QTextCursor>

DialogLogger::DialogLogger(QWidget* parent)
    : Dialog(parent)
{
    setObjectName("DialogLogger");
    resize(600, 800);
    m_browser = new QTextBrowser(this);
    m_browser->setGeometry(0, 0, 590, 790);
    connect(MsgHandlerWapper::instance(), &MsgHandlerWapper::evt_message, this, &DialogLogger::on_logger);
}

void DialogLogger::setMaximumLines(int lines)
{
    m_browser->document()->setMaximumBlockCount(lines);
}

QString DialogLogger::text() const
{
    return m_browser->toPlainText();
}

void DialogLogger::on_logger(QString str)
{
    // Plain text: a device or file name must never be read as markup.
    QTextCursor cursor(m_browser->document());
    cursor.movePosition(QTextCursor::End);
    // A new document already has one empty block; inserting another first would leave a blank line
    // on top.
    if (!m_browser->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(str);
}
