#pragma once
// Checks a mode file before anything is reset or sent: it must open, have the
// mode-file size, start with the signature and hold only finite numbers.
#include <QByteArray>
#include <QString>

class ModeFileCheck {
public:
    enum Outcome { Ok, CannotOpen, WrongSize, WrongSignature, NotANumber };

    static Outcome check(const QString& path);
    static Outcome checkBytes(const QByteArray& bytes);
    // The user's text for an outcome (English; the window translates).
    static QString describe(Outcome outcome, const QString& path);
};
