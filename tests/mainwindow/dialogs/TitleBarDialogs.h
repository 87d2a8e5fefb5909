#pragma once
// The title bar's dialogs as the bar opens them: a bar in a window of the
// design size (or 1.5 times it, where the dialogs take their large form), in
// English or Russian, and a way to look at the dialog while it runs.
#include "mainwindow/WidgetTitle_2.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace TitleBarDialogs {
// Every dialog the bar opens, by name: "pin", "delay", "sensitivity",
// "reset", "reset-notice", "firmware", "software", "threshold",
// "threshold-optical", "noise", "kgb", "bridge", "preset-save",
// "preset-load", "notice", "gain".
QStringList all();
// The dialogs whose positions and sizes follow the window's scale.
bool scales(const QString& which);

// The bundled font, the style sheets and the XML description, as the
// program has them, once per process.
void loadProgramLook();

class Host {
public:
    Host(int language, bool scaled);
    ~Host();
    WidgetTitle_2* bar() const { return m_bar; }
    // Opens the dialog through the bar's own slot and runs look on it while
    // it is up (its first layout and deferred work done); then it is closed
    // unanswered. False when no dialog came up.
    bool open(const QString& which, const std::function<void(QDialog*)>& look);

private:
    std::unique_ptr<Widget> m_window;
    WidgetTitle_2* m_bar = nullptr;
};

}  // namespace TitleBarDialogs
