#pragma once
// Turns every Qt log message of the process into one line for the log windows.
#include <QObject>
#include <QString>
#include <QtGlobal>

class MsgHandlerWapper : public QObject {
    Q_OBJECT
public:
    // Created on first use, thread-safely; owned by the application object.
    static MsgHandlerWapper* instance();
    ~MsgHandlerWapper() override;

    static QString formatLine(QtMsgType type, const QString& msg);

signals:
    void message(QtMsgType type, const QString& msg);
    void evt_message(const QString& str);

private:
    MsgHandlerWapper();
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);
};
