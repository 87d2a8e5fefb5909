// The window connected to the simulated amplifier, and every dialog of its
// title bar, at 1200 x 700 and 1800 x 1050 in English and Russian: no two
// visible sibling controls overlap, no text is cut, and at 1800 every control
// and its text are 1.5 times as large as at 1200 (in a dialog, the factor of
// its own form).
#include "LayoutCases.h"
#include "LayoutChecks.h"
#include "LayoutPixels.h"
#include "LayoutScale.h"
#include "LayoutWalk.h"
#include "ReadoutChecks.h"

#include "app/Language.h"
#include "eq/CurveDataManager.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/Dialog.h"
#include "widgets/Label.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/textedit.h"

#include <QLabel>
#include <QMap>
#include <QTextBlock>
#include <QTextLayout>

#include <QtTest>
#include <algorithm>
#include <memory>

namespace {
using LayoutChecks::Allowed;

// Where controls lie on each other by design.
const QList<Allowed>& allowed()
{
    static const QList<Allowed> list = {
        {".", "WidgetOnPainting#\\d+/PushButton(EQ|Q)#\\d+$", "WidgetOnPainting#\\d+/PushButton(EQ|Q)#\\d+$",
         "graph markers stand where their bands' frequency and gain put them"},
        {".", "WidgetCurveConfigItem#\\d+/LineEditNum#1$", "WidgetCurveConfigItem#\\d+/LineEditNum#1$",
         "the band rows' frequency boxes are one strip: each shares its border with the next"},
        {".", "WidgetChannelItem_2#\\d+/PushButtonChannel#0$", "WidgetChannelItem_2#\\d+/PushButtonSwitch#\\d+$",
         "a channel button carries its lamp and solo switch on its face"},
        {".", "WidgetChannelItem_2#\\d+/PushButtonChannel#0$", "^RV279_MainWindow/LineEditNum#\\d+$",
         "a channel's gain read-out is drawn on its channel button"},
        {".", "^RV279_MainWindow/WidgetBottom_2#0/PushButtonSwitch#[345]$",
         "^RV279_MainWindow/(WidgetBottom_2#0/PushButtonSwitch#[345]|textedit#\\d+)$",
         "the page buttons' pictures have empty margins; what they draw stays inside the bar's background, "
         "which neighboursOfTheBarsKeepClear checks"},
        {"^delay$", "DialogDelay#0/PushButtonSwitch#[0-9]$",
         "DialogDelay#0/(Label_2#\\d+|LineEditNum#\\d+|PushButtonSwitchText#\\d+|PushButtonSwitch#\\d\\d)$",
         "a delay row's select button is the row's background: name, edit, phase, solo and lamp sit on it"},
        {"^route$", "DialogRoute_2#0/PushButtonSwitch#\\d+$", "DialogRoute_2#0/LineEditNum#\\d+$",
         "a source button carries its volume read-out on its face"},
    };
    return list;
}

using LayoutCases::addLanguages;
using LayoutCases::addViews;
using LayoutCases::report;

// What does not scale with the window or with its dialog's form, and why.
const QList<LayoutScale::Exempt>& unscaledByDesign()
{
    static const QList<LayoutScale::Exempt> list = {
        {"\\bch\\d+$", "WidgetOnPainting#0/Label#0$", true, "the band read-out is fitted to its text"},
    };
    return list;
}

// LAYOUT_DUMP=<folder> writes every scene's items there, one file a scene.
void dump(const LayoutWalk::Scene& s)
{
    const QString dir = qEnvironmentVariable("LAYOUT_DUMP");
    if (dir.isEmpty())
        return;
    QFile f(dir + '/' + QString(s.name()).replace(' ', '_') + ".txt");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&f);
    for (const LayoutWalk::Item& i : s.items)
        out << i.path << ' ' << i.rect.x() << ',' << i.rect.y() << ' ' << i.rect.width() << 'x' << i.rect.height()
            << ' ' << i.font.pixelSize() << "px \"" << i.text << "\"\n";
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutWalk::WindowTour> m_tour;

    // Built on first use. A dialog test ends the tour first: the connected
    // window's own status boxes would otherwise be taken for the dialog the
    // bar opens, whose run is then never answered.
    LayoutWalk::WindowTour* tour()
    {
        if (!m_tour)
            m_tour = std::make_unique<LayoutWalk::WindowTour>();
        return m_tour.get();
    }
    void endTour() { m_tour.reset(); }

private slots:
    void cleanupTestCase() { endTour(); }

    void windowControlsDoNotOverlap_data() { addViews(); }
    void windowControlsDoNotOverlap()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        tour()->visit(width, language, [&](const LayoutWalk::Scene& s) {
            dump(s);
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
        tour()->visit(width, language, [&](const LayoutWalk::Scene& s) { faults << LayoutChecks::unfitTexts(s); });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The page buttons' rectangles reach above what they draw (the allow-list
    // lets them overlap the name boxes): the drawn bar is their background.
    // And the pages, stacked over the title bar's lower part, cut none of its
    // controls.
    void neighboursOfTheBarsKeepClear_data() { addViews(); }
    void neighboursOfTheBarsKeepClear()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            RV279_MainWindow* w = tour()->window();
            QLabel* bar = w->bottomBar()->backgroundLabel();
            const QRect barRect(bar->mapTo(w, QPoint(0, 0)), bar->size());
            QRect page(w->currentPage()->mapTo(w, QPoint(0, 0)), w->currentPage()->size());
            for (const LayoutWalk::Item& i : s.items) {
                if (qobject_cast<textedit*>(i.widget) && i.rect.intersects(barRect))
                    faults << QString("%1 \"%2\" reaches into the page-button bar at y %3")
                                  .arg(i.path, i.text).arg(barRect.top());
                if (i.path.startsWith("RV279_MainWindow/WidgetTitle_2#0/") && LayoutChecks::isControl(i.widget)
                    && i.seen.intersects(page))
                    faults << QString("%1 \"%2\" (bottom %3) is cut by the page at y %4")
                                  .arg(i.path, i.text).arg(i.rect.bottom()).arg(page.top());
            }
        });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // A name wraps as it wraps at the design size: the box and its font grow
    // by one factor.
    void namesWrapAlikeAtBothSizes_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(LANGUAGE_ENGLISH);
        QTest::newRow("ru") << int(LANGUAGE_RUSSIAN);
    }
    void namesWrapAlikeAtBothSizes()
    {
        QFETCH(int, language);
        QHash<QString, int> lines1200;
        QStringList faults;
        for (int width : {1200, 1800})
            tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
                for (const LayoutWalk::Item& i : s.items) {
                    auto* edit = qobject_cast<textedit*>(i.widget);
                    if (!edit)
                        continue;
                    const int lines = edit->document()->firstBlock().layout()->lineCount();
                    const QString name = edit->toPlainText();
                    if (width == 1200)
                        lines1200.insert(name, lines);
                    else if (lines != lines1200.value(name, lines))
                        faults << QString("\"%1\": %2 lines at 1200, %3 at %4")
                                      .arg(name).arg(lines1200.value(name)).arg(lines).arg(width);
                }
            });
        QCOMPARE(lines1200.size(), 6);
        QVERIFY(!lines1200.contains(QString()));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // At 1800 each control and font is 1.5 times its 1200 self.
    void windowScalesAsOne_data() { addLanguages(); }
    void windowScalesAsOne()
    {
        QFETCH(int, language);
        QHash<QString, LayoutScale::Kept> design;
        tour()->visit(1200, language, [&](const LayoutWalk::Scene& s) { design.insert(s.page, LayoutScale::keep(s)); });
        QStringList faults;
        tour()->visit(1800, language, [&](const LayoutWalk::Scene& s) {
            faults << LayoutScale::unscaled(design.value(s.page), LayoutScale::keep(s), 1.5, unscaledByDesign());
        });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // "Preset: M1" and "Options" hang menus from their buttons.
    void alignedButtonTextsKeepTheirPadding_data() { addViews(); }
    void alignedButtonTextsKeepTheirPadding()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        int checked = 0;
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            faults << LayoutPixels::alignedTextFaults(s, &checked);
        });
        QVERIFY2(checked >= 2, qPrintable(QString("%1 left-aligned buttons").arg(checked)));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // Nobody lit a band since the connect: no page shows a band read-out
    // but that of the band the full read reported last, with its values
    // (resizes and grid rebuilds show the selection again), the first page
    // shown again neither.
    void noReadoutUnasked_data() { addViews(); }
    void noReadoutUnasked()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        tour()->visit(width, language, [&](const LayoutWalk::Scene& s) { faults << ReadoutChecks::unasked(s); });
        tour()->visitPage(width, language, "ch1",
                          [&](const LayoutWalk::Scene& s) { faults << ReadoutChecks::unasked(s); });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // A band raised above 0 dB stands just above the 0 dB row of the others:
    // its read-out covers none of them, as the user lit it and after a switch
    // to another page and back. (Last of the window's cases: the band stays
    // raised.)
    void readoutCoversNoMarker_data() { addViews(); }
    void readoutCoversNoMarker()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        constexpr int kBand = 18;
        tour()->visitPage(width, language, "ch1", [](const LayoutWalk::Scene&) {});
        RV279_MainWindow* w = tour()->window();
        const CurveInfo* band = CurveDataManager::instance()->bandInfo(1, kBand);
        QVERIFY(band);
        // Lit by a click in every view; raised once.
        ReadoutChecks::lightBand(w, kBand, band->gain != 3.5f ? QString("3.5") : QString());
        QCOMPARE(CurveDataManager::instance()->bandInfo(1, kBand)->gain, 3.5f);
        const QString start = QString("F:%1").arg(double(band->freq), 0, 'f', 0);
        QStringList faults;
        // As the user left it; then after other pages, on its own again.
        LayoutWalk::Scene now;
        now.page = "ch1";
        now.language = LayoutWalk::languageName(language);
        now.size = w->size();
        now.root = w;
        now.items = LayoutWalk::collect(w);
        faults << ReadoutChecks::faults(now, start);
        tour()->visitPage(width, language, "ch2", [](const LayoutWalk::Scene&) {});
        tour()->visitPage(width, language, "ch1",
                          [&](const LayoutWalk::Scene& s) { faults << ReadoutChecks::faults(s, start); });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The title bar's dialogs, each in a bar of its own: the window tour ends
    // before them (see tour()).
    void dialogsHoldTheirControlsAndTexts_data() { addViews(); }
    void dialogsHoldTheirControlsAndTexts()
    {
        endTour();
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        const QStringList missing = LayoutWalk::visitDialogs(width, language, [&](const LayoutWalk::Scene& s) {
            dump(s);
            faults << LayoutChecks::overlaps(s, allowed()) << LayoutChecks::unfitTexts(s);
        });
        QVERIFY2(missing.isEmpty(), qPrintable("not opened: " + missing.join(", ")));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // A dialog's large form has its own factor: its size over the small one's.
    void dialogsFollowTheirForm_data() { addLanguages(); }
    void dialogsFollowTheirForm()
    {
        endTour();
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

    // Titles carry one to five leading blanks: shown, every dialog's title
    // starts at one inset in each form.
    void dialogTitlesStartAtOneInset_data() { addViews(); }
    void dialogTitlesStartAtOneInset()
    {
        endTour();
        QFETCH(int, width);
        QFETCH(int, language);
        QMap<double, QMap<QString, int>> startsByForm;
        LayoutWalk::visitDialogs(width, language, [&](const LayoutWalk::Scene& s) {
            auto* d = qobject_cast<Dialog*>(s.root);
            QVERIFY2(d && d->titleLabel(), qPrintable(s.name()));
            const QRect title = d->titleLabel()->geometry();
            const QRect line(title.left(), title.top(), d->closeButton()->x() - title.left(), title.height());
            const int start = LayoutPixels::firstLightColumn(d, line);
            QVERIFY2(start >= 0, qPrintable(s.name() + ": no title drawn"));
            startsByForm[d->formFactor()].insert(s.page, start);
        });
        QVERIFY(!startsByForm.isEmpty());
        QStringList faults;
        for (auto form = startsByForm.cbegin(); form != startsByForm.cend(); ++form) {
            const QList<int> starts = form.value().values();
            const int low = *std::min_element(starts.cbegin(), starts.cend());
            const int high = *std::max_element(starts.cbegin(), starts.cend());
            // A glyph's own side bearing may differ by a pixel.
            if (high - low > 1)
                for (auto it = form.value().cbegin(); it != form.value().cend(); ++it)
                    faults << QString("form %1: %2 title starts at x %3").arg(form.key()).arg(it.key()).arg(it.value());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    void dialogCornersAreRound_data() { addViews(); }
    void dialogCornersAreRound()
    {
        endTour();
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        LayoutWalk::visitDialogs(width, language,
                                 [&](const LayoutWalk::Scene& s) { faults << LayoutPixels::cornerFaults(s); });
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
