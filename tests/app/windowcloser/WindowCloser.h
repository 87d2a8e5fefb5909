#pragma once
// Closes the first window the program shows, the way the test asks for it:
//   "post"  the window system's close, queued as the window is mapped;
//   "call"  close() from inside the show itself;
//   "later" the window system's close, once the event loop runs.
#include <QObject>
#include <QString>

class QWindow;

class WindowCloser : public QObject {
    Q_OBJECT
public:
    explicit WindowCloser(const QString& mode, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeNow(QWindow* window);

    QString m_mode;
    bool m_done = false;
};
