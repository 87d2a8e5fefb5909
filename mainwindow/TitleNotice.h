#pragma once
// A one-line notice with an OK button, run modally and discarded.
#include <QString>

class QWidget;

class TitleNotice {
public:
    // language: LANGUAGE_NUM; scaled doubles every geometry.
    static void show(QWidget* parent, const QString& text, int language, bool scaled);
    // "No amplifier is connected" in the given language.
    static QString notConnectedText(int language);
};
