#pragma once
// Style sheets, the bundled font and a translator, as the program has them.
#include "config/StyleSheetMap.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QSignalBlocker>
#include <QString>
#include <QTranslator>
#include <QWidget>

inline void loadPageResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString& f : QDir(":/res/font").entryList({"*.ttf", "*.otf"}))
        QFontDatabase::addApplicationFont(":/res/font/" + f);
    QFont app("Inter");
    app.setPointSize(8);
    QApplication::setFont(app);
    loadStyleSheets();
}

// Installs the translation of the language (english2 / Russian) in place of the last one.
inline bool useTranslation(QTranslator& translator, const QString& qmName)
{
    QCoreApplication::removeTranslator(&translator);
    if (!translator.load(":/res/tr/" + qmName + ".qm"))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

// The page drawn on the window's dark ground, for comparing with a reference.
// No edit keeps the focus: a blinking text cursor would make every picture differ.
inline QImage renderedPage(QWidget* page)
{
    if (QWidget* focused = QApplication::focusWidget()) {
        const QSignalBlocker quiet(focused);
        focused->clearFocus();
    }
    QImage image(page->size(), QImage::Format_ARGB32);
    image.fill(QColor("#0C101B"));
    page->render(&image);
    return image;
}
