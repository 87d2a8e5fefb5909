// Texts that stand side by side keep a gap, measured on what the window
// connected to the simulated amplifier draws at 1200 x 700 and 1800 x 1050:
// a channel's gain beside its name on the strip, the master caption beside
// the first band-frequency box, and the band read-out beside the graph's
// level labels and edges.
#include "InkGaps.h"
#include "LayoutCases.h"
#include "LayoutWalk.h"
#include "ReadoutChecks.h"

#include "app/Language.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "widgets/PushButtonChannel.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "eq/WidgetCurve.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"

#include <QImage>
#include <QtTest>

using InkGaps::drawnBy;
using InkGaps::inkBounds;
using InkGaps::keep;

namespace {
// Blank columns two texts keep between them at 1200 wide; times the
// window's scale at other widths.
constexpr int kDesignGap = 3;

int gapFor(int width)
{
    return kDesignGap * width / 1200;
}

QRect inWindow(QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

QString place(const QRect& r)
{
    return QString("x %1..%2, y %3..%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
}

// As a user sets a channel's gain: its page shown, the Channel gain edit
// clicked, its text replaced and entered. False when the edit never took
// the keys.
bool typeChannelGain(RV279_MainWindow* w, int channel, const QString& gain)
{
    w->on_channelChecked(channel);
    LineEditNum* edit = w->currentPage()->passPanel()->gainEdit();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return false;
    QTest::mouseClick(edit, Qt::LeftButton);
    if (!QTest::qWaitFor([edit]() { return edit->hasFocus(); }, 5000))
        return false;
    edit->selectAll();
    QTest::keyClicks(edit, gain);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}
}  // namespace

class TestLayoutGaps : public QObject {
    Q_OBJECT
    LayoutCases::Tour m_tour;
    LayoutWalk::WindowTour* tour() { return m_tour.get(); }

private slots:
    void cleanupTestCase() { m_tour.end(); }

    // A channel's gain is drawn on its name button, right of the name and
    // left of the mute lamp: blank columns part it from both, however many
    // characters the gain takes.
    void channelGainsStandApartFromTheirNames_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("gain");
        for (int width : {1200, 1800})
            for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
                for (const char* gain : {"-9.0", "-12.0", "-13.5", "-60.0"})
                    QTest::newRow(qPrintable(QString("%1 %2 %3").arg(width).arg(LayoutWalk::languageName(language),
                                                                               gain)))
                        << width << language << QString(gain);
    }
    void channelGainsStandApartFromTheirNames()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QFETCH(QString, gain);
        QStringList faults;
        int strips = 0;
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            RV279_MainWindow* w = tour()->window();
            WidgetChannel_2* channels = w->bottomBar()->channels();
            QList<int> shown;
            for (int ch = 1; ch <= w->gainDisplays().size(); ++ch) {
                WidgetChannelItem_2* strip = channels->strip(ch);
                if (strip && strip->isVisible() && w->gainDisplays().at(ch - 1)->isVisible()
                    && w->rect().contains(inWindow(strip->nameButton())))
                    shown << ch;
            }
            QVERIFY2(shown.size() >= 6, qPrintable(s.name()));
            for (int ch : shown)
                QVERIFY2(typeChannelGain(w, ch, gain), qPrintable(QString("%1: CH%2").arg(s.name()).arg(ch)));
            w->on_channelChecked(1);
            for (int ch : shown) {
                LineEditNum* readout = w->gainDisplays().at(ch - 1);
                QTRY_COMPARE(readout->text(), gain);
                WidgetChannelItem_2* strip = channels->strip(ch);
                const QRect button = inWindow(strip->nameButton());
                const QRect lamp = inWindow(strip->muteSwitch());
                const InkGaps::Drawn drawn = drawnBy(readout, button | inWindow(readout));
                const QString where = QString("%1, CH%2 at %3").arg(s.name()).arg(ch).arg(gain);
                keep(drawn.shown, "strip " + where);
                const QRect gainInk = drawn.ink;
                if (gainInk.isNull()) {
                    faults << where + ": no gain drawn";
                    continue;
                }
                ++strips;
                // The name: the light text on the button left of the gain,
                // in the gain's rows.
                const QPoint origin = (button | inWindow(readout)).topLeft();
                const QRect left(button.left() - origin.x(), gainInk.top() - origin.y(),
                                 gainInk.left() - button.left(), gainInk.height());
                const QRect nameInk = inkBounds(drawn.without, left, InkGaps::isTextInk).translated(origin);
                if (nameInk.isNull())
                    faults << QString("%1: no name drawn left of the gain at %2").arg(where, place(gainInk));
                else if (gainInk.left() - nameInk.right() - 1 < gapFor(width))
                    faults << QString("%1: the name ends at x %2, the gain starts at x %3 (%4 blank columns, "
                                      "%5 wanted)")
                                  .arg(where).arg(nameInk.right()).arg(gainInk.left())
                                  .arg(gainInk.left() - nameInk.right() - 1).arg(gapFor(width));
                if (lamp.left() - gainInk.right() - 1 < gapFor(width))
                    faults << QString("%1: the gain ends at x %2, the mute lamp starts at x %3")
                                  .arg(where).arg(gainInk.right()).arg(lamp.left());
            }
        });
        QVERIFY(strips >= 6);
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }

    // The master caption stands left of the first band-frequency box on one
    // line: blank columns part its text from the box.
    void masterCaptionStandsApartFromTheBandRow_data() { LayoutCases::addViews(); }
    void masterCaptionStandsApartFromTheBandRow()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            RV279_MainWindow* w = tour()->window();
            Label* caption = w->mainVolume()->captionLabel();
            LineEditNum* box = w->currentPage()->curveConfig()->row(1)->frequencyEdit();
            QVERIFY2(caption->isVisible() && box->isVisible(), qPrintable(s.name()));
            const QRect boxRect = inWindow(box);
            const QRect captionRect = inWindow(caption);
            QVERIFY2(captionRect.bottom() >= boxRect.top() && captionRect.top() <= boxRect.bottom(),
                     qPrintable(s.name() + ": the caption no longer stands beside the box"));
            const InkGaps::Drawn text = drawnBy(caption, captionRect);
            const InkGaps::Drawn frame = drawnBy(box, boxRect);
            keep(w->grab(captionRect | boxRect).toImage(), "master " + s.name());
            QVERIFY2(!text.ink.isNull() && !frame.ink.isNull(), qPrintable(s.name()));
            const int blank = frame.ink.left() - text.ink.right() - 1;
            QVERIFY2(blank >= gapFor(width),
                     qPrintable(QString("%1: \"%2\" ends at x %3, the box starts at x %4 (%5 blank columns, %6 "
                                        "wanted)")
                                    .arg(s.name(), caption->text()).arg(text.ink.right()).arg(frame.ink.left())
                                    .arg(blank).arg(gapFor(width))));
        });
    }

    // A band at either end of the graph, raised or lowered all the way: its
    // read-out, beside its marker, stays right of the level labels and left
    // of the graph's right edge, blank columns apart from both.
    void edgeReadoutsStayInsideThePlot_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("gain");
        const struct {
            int band;
            const char* gain;
        } cases[] = {{1, "12"}, {1, "-12"}, {2, "12"}, {31, "12"}, {31, "-12"}};
        for (int width : {1200, 1800})
            for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
                for (const auto& c : cases)
                    QTest::newRow(qPrintable(QString("%1 %2 band %3 at %4")
                                                 .arg(width).arg(LayoutWalk::languageName(language))
                                                 .arg(c.band).arg(c.gain)))
                        << width << language << c.band << QString(c.gain);
    }
    void edgeReadoutsStayInsideThePlot()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QFETCH(int, band);
        QFETCH(QString, gain);
        tour()->visitPage(width, language, "ch1", [](const LayoutWalk::Scene&) {});
        RV279_MainWindow* w = tour()->window();
        ReadoutChecks::lightBand(w, band, gain);
        QTRY_COMPARE(CurveDataManager::instance()->bandInfo(1, band)->gain, gain.toFloat());
        WidgetOnPainting* graph = w->currentPage()->curve()->paintingWidget();
        QVERIFY(graph && graph->infoGroup());
        Label* readout = graph->infoGroup()->label();
        PushButtonEQ* marker = graph->infoGroup()->selectedMarker();
        QTRY_VERIFY(readout->isVisible());
        QVERIFY(marker);
        const QString where = QString("%1x%2 %3, band %4 at %5 dB, \"%6\"")
                                  .arg(w->width()).arg(w->height()).arg(LayoutWalk::languageName(language))
                                  .arg(band).arg(gain, readout->text());
        const QRect area = inWindow(graph);
        const InkGaps::Drawn drawn = drawnBy(readout, area);
        keep(drawn.shown, "graph " + where);
        QVERIFY2(!drawn.ink.isNull(), qPrintable(where + ": nothing drawn"));

        // The level labels: what differs from the ground left of the plot.
        const CurveData* model = CurveDataManager::instance()->curveData(graph->channel());
        QVERIFY(model);
        const QRect labelsRoom(0, 0, model->left(), drawn.without.height());
        const QRgb ground = InkGaps::commonColour(drawn.without.copy(labelsRoom)).rgb();
        const QRect labels = inkBounds(drawn.without, labelsRoom,
                                       [ground](QRgb p) { return InkGaps::distance(p, ground) > 40; })
                                 .translated(area.topLeft());
        QVERIFY2(!labels.isNull(), qPrintable(where + ": no level labels drawn"));
        QStringList faults;
        if (drawn.ink.left() - labels.right() - 1 < gapFor(width))
            faults << QString("%1: the read-out drawn at %2, the level labels end at x %3")
                          .arg(where, place(drawn.ink)).arg(labels.right());
        const QRect r = inWindow(readout);
        if (!area.contains(r) || area.right() - drawn.ink.right() < gapFor(width))
            faults << QString("%1: the read-out at %2 (drawn at %3) runs past or up to the graph's edge at %4")
                          .arg(where, place(r), place(drawn.ink), place(area));
        // Still beside its marker: just above or just below it.
        const QRect m = inWindow(marker);
        if (r.top() != m.bottom() + 1 && r.bottom() != m.top() - 1)
            faults << QString("%1: the read-out at %2 is not beside its marker at %3").arg(where, place(r), place(m));
        // Flat again for the next case, whatever this one found: the edit is
        // left first, so that a click takes it anew, its text selected.
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(!w->currentPage()->curveConfig()->row(band)->gainEdit()->hasFocus());
        ReadoutChecks::lightBand(w, band, "0");
        QTRY_COMPARE(CurveDataManager::instance()->bandInfo(1, band)->gain, 0.0f);
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }
};

QTEST_MAIN(TestLayoutGaps)
#include "test_layout_gaps.moc"
