#pragma once
// A container sheet whose font sizes follow the window width restyles every
// widget beneath it at each new width: Qt parses it again and polishes them
// all. Split instead: the sheet without the sizes of its plain "#name" rules
// is the same text at every width, and those sizes go to the named widgets
// as fonts, which only lays their text out again.
#include <QHash>
#include <QString>

class QWidget;

class SheetFontSplit {
public:
    SheetFontSplit() = default;
    explicit SheetFontSplit(const QString& sheet) : SheetFontSplit(sheet, nullptr) {}
    // A widget's own sheet: its plain type rules ("QLineEdit{...}") give up
    // their sizes too when no widget beneath it is of that type. A type the
    // widget is of sizes the widget itself; any other type matches nothing.
    SheetFontSplit(const QString& sheet, const QWidget* self);

    // The sheet less the sizes taken out; the whole sheet when it cannot be read.
    const QString& sheet() const { return m_sheet; }
    // The pixel size of the rule for widgets of that name, or 0.
    int pixelSize(const QString& objectName) const { return m_sizes.value(objectName); }
    // The size of the own sheet's widget, or 0.
    int selfPixelSize() const { return m_selfSize; }

    // The named widget, or every named one beneath the root, takes its size.
    void applyTo(QWidget* widget) const;
    void applyBeneath(QWidget* root) const;

    // A container sheet's split, kept: a panel resized to a width it had
    // before does not read its sheet again.
    static SheetFontSplit kept(const QString& sheet);

    // Sets the widget's own sheet split so: a later sheet that differs from
    // this one only in its sizes then changes fonts, not the style.
    static void setOwnSheet(QWidget* widget, const QString& sheet);

private:
    QString m_sheet;
    QHash<QString, int> m_sizes;
    int m_selfSize = 0;
};
