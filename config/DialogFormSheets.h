#pragma once
// A dialog has the small form or the doubled one (every geometry number
// doubled), whatever the window's width, and its sheets follow its form:
// while one of these lives, the store holds the sheets as loaded for the
// small form, or with their lengths doubled for the large one, so that a
// dialog built under it takes the text, indicators and padding of its form.
#include <QMap>
#include <QString>

class DialogFormSheets {
public:
    explicit DialogFormSheets(bool large) : DialogFormSheets(large ? 2.0 : 1.0) {}
    explicit DialogFormSheets(double factor);
    ~DialogFormSheets() { end(); }
    // Gives the store back before the end of the scope: a dialog run
    // modally must not leave the window its sheets while it runs.
    void end();
    DialogFormSheets(const DialogFormSheets&) = delete;
    DialogFormSheets& operator=(const DialogFormSheets&) = delete;

    // The innermost one's factor, 1 when none lives.
    static double factor();
    // Every "<n>px" of the sheet times factor (truncated), except border
    // widths: a line stays a line in every form.
    static QString scaled(const QString& sheet, double factor);
    static QString doubled(const QString& sheet) { return scaled(sheet, 2); }
    // A size given as "<n>px", times factor().
    static QString sized(const QString& size);
    // The sheet of a form of that factor: as loaded for 1.
    static QString sheet(const QString& name, double factor);

private:
    QMap<QString, QString> m_saved;
    bool m_ended = false;
};
