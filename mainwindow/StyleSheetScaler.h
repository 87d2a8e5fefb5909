#pragma once
// Rescales the font sizes of the window's style sheets for a window width.
// The store's unscaled texts are recorded once; every later call starts from
// them, so scaling never accumulates.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class StyleSheetScaler {
public:
    static constexpr int kBaseWidth = 1200;

    // The sheets whose font sizes follow the window width.
    static const QSet<QString>& scaledNames();

    bool baseRecorded() const { return m_recorded; }
    // First call only: remembers the store as the unscaled base.
    void recordBase(const QMap<QString, QString>& store);
    // Records a store's base ahead of the window, on another thread while
    // nothing else reads or writes the store. The first recordBase of that
    // very store then takes it over instead of reading the store again.
    static void preload(const QMap<QString, QString>& store);
    const QMap<QString, QString>& base() const { return m_base; }

    // Replaces the store by the base scaled to width / kBaseWidth. Nothing
    // happens before the base is recorded or for a width below 1.
    void apply(QMap<QString, QString>* store, int width);

    // One sheet: one declaration per line; in a scaled sheet every
    // "font-size:<n>px;" becomes trunc(ratio x n). A font-size line whose
    // value is not whole pixels is left as it was.
    static QString rewrite(const QString& text, double ratio, bool scaled);

private:
    // A sheet as rewritten, with a slot for every size that scales: the
    // texts between the slots are fixed, so a new width only fills them in.
    struct Sized {
        QStringList pieces;  // one more than sizes
        QVector<int> sizes;
        QString filled(double ratio) const;
    };
    static Sized sized(const QString& text, bool scaled);

    bool m_recorded = false;
    QMap<QString, QString> m_base;
    // Results by width: a window resized back and forth reuses them.
    static constexpr int kCachedWidths = 4;
    QMap<int, QMap<QString, QString>> m_results;
    QMap<QString, QString> m_unscaled;  // the base's unscaled sheets, rewritten
    QMap<QString, Sized> m_scaled;      // the base's scaled sheets
};
