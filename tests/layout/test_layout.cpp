// The window connected to the simulated amplifier, and every dialog of its
// title bar, at 1200 x 700 and 1800 x 1050 in English and Russian: no two
// visible sibling controls overlap, no text is cut, and at 1800 every control
// and its text are 1.5 times as large as at 1200 (in a dialog, the factor of
// its own form).
#include "LayoutChecks.h"
#include "LayoutScale.h"
#include "LayoutWalk.h"

#include "app/Language.h"

#include <QtTest>
#include <memory>

namespace {
using LayoutChecks::Allowed;

// Where controls lie on each other by design.
const QList<Allowed>& allowed()
{
    static const QList<Allowed> list = {
    };
    return list;
}

void addViews()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("language");
    for (int width : {1200, 1800})
        for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
            QTest::newRow(qPrintable(QString("%1 %2").arg(width).arg(LayoutWalk::languageName(language))))
                << width << language;
}

// What does not scale with the window or with its dialog's form, and why.
const QList<LayoutScale::Exempt>& unscaledByDesign()
{
    static const QList<LayoutScale::Exempt> list = {
        {"^ch", "WidgetOnPainting#0/Label#0$", true, "the band read-out is fitted to its text"},
        {"^threshold", "^DialogNoiseThreshold/Label#3$", false,
         "the threshold dialog's source notice keeps its small size in either form"},
    };
    return list;
}

void addLanguages()
{
    QTest::addColumn<int>("language");
    for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
        QTest::newRow(qPrintable(LayoutWalk::languageName(language))) << language;
}

QString report(const QStringList& faults)
{
    // The message of a failed check is cut short: each fault gets its line.
    for (const QString& f : faults.mid(0, 400))
        qWarning().noquote() << "layout:" << f;
    return QString::number(faults.size()) + " faults:\n" + faults.join('\n');
}
}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutWalk::WindowTour> m_tour;

private slots:
    void initTestCase() { m_tour = std::make_unique<LayoutWalk::WindowTour>(); }
    void cleanupTestCase() { m_tour.reset(); }

    void windowControlsDoNotOverlap_data() { addViews(); }
    void windowControlsDoNotOverlap()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        m_tour->visit(width, language, [&](const LayoutWalk::Scene& s) {
            faults << LayoutChecks::overlaps(s, allowed());
        });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    void windowTextsFit_data() { addViews(); }
    void windowTextsFit()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        m_tour->visit(width, language, [&](const LayoutWalk::Scene& s) { faults << LayoutChecks::unfitTexts(s); });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    void dialogsHoldTheirControlsAndTexts_data() { addViews(); }
    void dialogsHoldTheirControlsAndTexts()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        const QStringList missing = LayoutWalk::visitDialogs(width, language, [&](const LayoutWalk::Scene& s) {
            faults << LayoutChecks::overlaps(s, allowed()) << LayoutChecks::unfitTexts(s);
        });
        QVERIFY2(missing.isEmpty(), qPrintable("not opened: " + missing.join(", ")));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    void windowScalesAsOne_data() { addLanguages(); }
    void windowScalesAsOne()
    {
        QFETCH(int, language);
        QHash<QString, LayoutScale::Kept> design;
        m_tour->visit(1200, language, [&](const LayoutWalk::Scene& s) { design.insert(s.page, LayoutScale::keep(s)); });
        QStringList faults;
        m_tour->visit(1800, language, [&](const LayoutWalk::Scene& s) {
            faults << LayoutScale::unscaled(design.value(s.page), LayoutScale::keep(s), 1.5, unscaledByDesign());
        });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // A dialog's large form has its own factor: its size over the small one's.
    void dialogsFollowTheirForm_data() { addLanguages(); }
    void dialogsFollowTheirForm()
    {
        QFETCH(int, language);
        QHash<QString, LayoutScale::Kept> small;
        LayoutWalk::visitDialogs(1200, language, [&](const LayoutWalk::Scene& s) { small.insert(s.page, LayoutScale::keep(s)); });
        QStringList faults;
        LayoutWalk::visitDialogs(1800, language, [&](const LayoutWalk::Scene& s) {
            const LayoutScale::Kept large = LayoutScale::keep(s);
            const LayoutScale::Kept& before = small.value(s.page);
            QVERIFY(before.rootSize.width() > 0);
            const double factor = double(large.rootSize.width()) / before.rootSize.width();
            faults << LayoutScale::unscaled(before, large, factor, unscaledByDesign());
        });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
