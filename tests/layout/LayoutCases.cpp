/*
 * Supplies the data rows the layout cases run over, the text for a failed check, and a window tour
 * built when first needed. Rows are named after their width and language, so a failure tells which
 * view it came from.
 */
#include "LayoutCases.h"

#include "app/Language.h"

#include <QDebug>
#include <QTest>

namespace LayoutCases {
void addViews()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("language");
    for (int width : {1200, 1800})
        for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
            QTest::newRow(qPrintable(QString("%1 %2").arg(width).arg(LayoutWalk::languageName(language))))
                << width << language;
}

void addLanguages()
{
    QTest::addColumn<int>("language");
    for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
        QTest::newRow(qPrintable(LayoutWalk::languageName(language))) << language;
}

QString report(const QStringList& faults)
{
    // At most 400 faults are logged one by one; the returned message still holds them all.
    for (const QString& f : faults.mid(0, 400))
        qWarning().noquote() << "layout:" << f;
    return QString::number(faults.size()) + " faults:\n" + faults.join('\n');
}

LayoutWalk::WindowTour* Tour::get()
{
    // After end() the next call builds a new tour, and pointers handed out earlier are no longer
    // valid.
    if (!m_tour)
        m_tour = std::make_unique<LayoutWalk::WindowTour>();
    return m_tour.get();
}
}  // namespace LayoutCases
