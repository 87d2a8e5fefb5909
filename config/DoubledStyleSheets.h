#pragma once
// A dialog in its doubled form (every geometry number doubled) wears doubled
// sheets too, whatever the window's width: while one of these lives, the
// store holds the sheets as loaded with their lengths doubled, so that a
// dialog built under it takes text, indicators and padding of its form.
#include <QMap>
#include <QString>

class DoubledStyleSheets {
public:
    explicit DoubledStyleSheets(bool active);
    ~DoubledStyleSheets();
    DoubledStyleSheets(const DoubledStyleSheets&) = delete;
    DoubledStyleSheets& operator=(const DoubledStyleSheets&) = delete;

    // 2 while one is active, else 1.
    static int factor();
    // Every "<n>px" of the sheet doubled, except border widths: a line stays
    // a line in either form.
    static QString doubled(const QString& sheet);
    // The pixel size given as "<n>px" doubled; anything else as it is.
    static QString doubledSize(const QString& size);

private:
    bool m_active;
    QMap<QString, QString> m_saved;
};
