// The channel page: what it builds and in which order, the wiring between
// graph and panels (mouse and keyboard), graphic EQ mode, the show-time
// refresh, the relay of records, texts in English and Russian, and a
// rendering of the page for a look.
#include "PageTestSupport.h"

#include "app/GlobalFlags.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/CurvePoint.h"
#include "eq/EQPointInfo.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "pages/eq/WidgetBalanceShow.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetCurveConfig_2.h"
#include "pages/eq/WidgetCurveConfig_3.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/eq/GraphTestHelpers.h"
#include "ShotCompare.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/WidgetSliderGroup.h"

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {
// Passed to the page and used as the key into CurveDataManager, so page and checks address the
// same band data. freshPageDrawsTheCrossovers uses channel 9 instead, to stay clear of it.
constexpr int kChannel = 2;
// Module id of offset 0 in the channel. Expected ids in the checks are built on it: band n sits at
// kBase + CH_EQ_BAND + n - 1, so band 10 is at + 9.
const int kBase = channelModuleId(kChannel, 0);
}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test function and every data
// row, so no test inherits a page or records from the one before. CurveDataManager is a singleton
// and outlives the pages. Tests therefore either read a value before changing it or write the
// values they go on to check.
class TestChannelPage : public QObject {
    Q_OBJECT
    std::unique_ptr<WidgetTop_2> page;
    // Collects what the page emits. A count of 0 means nothing was sent since init connected it.
    RecordSink sink;

    // Dereferences the manager's pointer without a check, so the key must name an existing band: 1
    // to 31, BAND_KEY_HPF or BAND_KEY_LPF. Tests that edit a band take a copy, change it and hand
    // it back through updateBand.
    const CurveInfo& band(int key) { return *CurveDataManager::instance()->bandInfo(kChannel, key); }

    // A member because installTranslator does not take ownership and a QTranslator removes itself
    // from the application when destroyed. As a local of initTestCase it would be gone before the
    // first test.
    QTranslator english;

private slots:
    void initTestCase()
    {
        initPageEnvironment();
        // The program's font, and a cursor that does not blink, so that a
        // picture does not depend on the moment it is taken.
        QFontDatabase::addApplicationFont(QStringLiteral(":/res/font/Inter-Medium.otf"));
        // addApplicationFont returns -1 when a font cannot be loaded. The id is needed below to
        // ask for the family name, which then becomes the application font.
        const int font = QFontDatabase::addApplicationFont(QStringLiteral(":/res/font/Inter-Regular.otf"));
        QVERIFY(font >= 0);
        QFont app(QFontDatabase::applicationFontFamilies(font).value(0));
        app.setPointSize(8);
        QApplication::setFont(app);
        QApplication::setCursorFlashTime(0);
        // As the program starts: English installed.
        QVERIFY(english.load(QStringLiteral(":/res/tr/english2.qm")));
        // Qt asks the translator installed last first. A Russian one installed later therefore
        // wins over this one, and English is back as soon as the Russian one is removed.
        QCoreApplication::installTranslator(&english);
    }
    void init()
    {
        // A global that outlives the page, so it is put into a known state before the page is
        // built.
        BulkLoadFlag = false;
        page = std::make_unique<WidgetTop_2>(kBase, kChannel, 31);
        // Connected after construction but before show: records emitted while the page is being
        // built are not counted, while anything sent because of showing is. The zero counts in
        // composition and showBringsHiddenChangesUp rest on this order.
        connect(page.get(), &Widget::evt_dataChanged, &sink, &RecordSink::take);
        connect(page.get(), &Widget::evt_systemFunc, &sink, &RecordSink::takeSystem);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The crossover panel hands its high-pass switch the focus shortly
        // after it is built; a test's clicks come after that, as a user's do.
        QTRY_COMPARE(page->focusWidget(), page->passPanel()->highBypassSwitch());
    }
    // Runs after a failed test too, since a failing check merely returns from the test function.
    // The page goes first, so that a record emitted during its destruction is cleared as well and
    // cannot count in the next test.
    void cleanup()
    {
        page.reset();
        sink.clear();
    }

    // Checks a page that has just been shown and not yet touched: positions, band data present for
    // both ends and both crossovers, graphic EQ parts hidden, and nothing sent.
    void composition()
    {
        QCOMPARE(page->size(), QSize(1200, 484));
        QCOMPARE(page->passPanel()->pos(), QPoint(930, 25));
        QCOMPARE(page->curveConfig()->pos(), QPoint(10, 227));
        QCOMPARE(page->curve()->pos(), QPoint(8, 60));
        QCOMPARE(page->balanceShow()->geometry(), QRect(48, 192, 961, 26));
        CurveData* cd = CurveDataManager::instance()->curveData(kChannel);
        QVERIFY(cd);
        QVERIFY(cd->bandInfo(1) && cd->bandInfo(31));
        QVERIFY(cd->bandInfo(BAND_KEY_HPF) && cd->bandInfo(BAND_KEY_LPF));
        QCOMPARE(page->curveConfig()->row(1)->moduleId(), kBase + CH_EQ_BAND);
        QVERIFY(!page->eqToggle()->isVisible());
        QVERIFY(!page->balanceShow()->isVisible());
        QVERIFY(!page->separatorLine()->isVisible());
        QCOMPARE(page->eqToggle()->text(), QString("PEQ"));
        // Qt paints sibling widgets in child order, so the last child lies on top. That matters
        // where the two panels meet: the band panel reaches x = 10 + 925 = 935, while the
        // crossover panel starts at 930.
        QCOMPARE(page->children().last(), static_cast<QObject*>(page->curveConfig()));
        // Leaves time for delayed timers to fire, so that a record sent late would also be
        // counted.
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Where the page, its band panel and a band row place their controls at
    // the design size, each in its parent's pixels.
    void layoutAtTheDesignSize_data()
    {
        // The text is a key into the map that layoutAtTheDesignSize builds. A new row here needs
        // an entry there with exactly the same spelling.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("expected");
        // Taller than the page shows: 25 + 658 = 683, beyond the page height of 484, so the lower
        // part is clipped. The band panel also runs past the edge, to 227 + 300 = 527.
        QTest::newRow("crossover panel") << "pass" << QRect(930, 25, 262, 658);
        QTest::newRow("band panel") << "bands" << QRect(10, 227, 925, 300);
        QTest::newRow("PEQ/GEQ toggle") << "toggle" << QRect(11, 187, 37, 36);
        // Same rectangle as the separator line below. The two take turns in it: setGraphicEqMode
        // shows one and hides the other.
        QTest::newRow("band-name strip") << "names" << QRect(48, 192, 961, 26);
        QTest::newRow("separator line") << "line" << QRect(48, 192, 961, 26);
        // Rows advance by 28 pixels: band n is at x = 43 + (n - 1) * 28, which gives 463 for band
        // 16 and 883 for band 31. A row is 34 wide, so neighbours overlap by 6 pixels.
        QTest::newRow("band 1") << "row 1" << QRect(43, 0, 34, 178);
        QTest::newRow("band 16") << "row 16" << QRect(463, 0, 34, 178);
        QTest::newRow("band 31") << "row 31" << QRect(883, 0, 34, 178);
        QTest::newRow("lit frequency slider") << "lit freq slider" << QRect(355, 200, 111, 25);
        QTest::newRow("lit frequency edit") << "lit freq edit" << QRect(473, 200, 56, 25);
        QTest::newRow("lit Q slider") << "lit q slider" << QRect(550, 200, 111, 25);
        QTest::newRow("lit Q edit") << "lit q edit" << QRect(667, 200, 56, 25);
        QTest::newRow("EQ pass switch") << "eq pass" << QRect(25, 200, 88, 25);
        QTest::newRow("EQ reset button") << "eq reset" << QRect(122, 200, 88, 25);
        QTest::newRow("Q caption") << "caption Q" << QRect(517, 200, 30, 25);
        QTest::newRow("frequency caption") << "caption Freq" << QRect(300, 200, 50, 25);
        // The three "row" controls are measured inside band 7's row, in that row's own pixels. The
        // frequency edit ends at 160 + 18 = 178, the full height of the row.
        QTest::newRow("row frequency edit") << "row freq" << QRect(0, 160, 29, 18);
        QTest::newRow("row gain edit") << "row gain" << QRect(0, 5, 26, 19);
        QTest::newRow("row gain slider") << "row slider" << QRect(0, 28, 26, 125);
        // Left edges of the seven names inside the strip. The gaps are uneven, so the values are
        // listed and not computed.
        const int nameX[] = {63, 234, 350, 522, 707, 842, 911};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("band name %d", i + 1) << QString("name %1").arg(i + 1) << QRect(nameX[i], 6, 65, 16);
    }

    void layoutAtTheDesignSize()
    {
        QFETCH(QString, control);
        QFETCH(QRect, expected);
        WidgetCurveConfig* bands = page->curveConfig();
        // The captions are looked up by their text further down, so the panel must show English
        // before the map is filled.
        bands->retranslate(0);
        QMap<QString, QWidget*> controls = {
            {"pass", page->passPanel()},
            {"bands", bands},
            {"toggle", page->eqToggle()},
            {"names", page->balanceShow()},
            {"line", page->separatorLine()},
            {"row 1", bands->row(1)},
            {"row 16", bands->row(16)},
            {"row 31", bands->row(31)},
            {"lit freq slider", bands->litFrequencySlider()},
            {"lit freq edit", bands->litFrequencyEdit()},
            {"lit q slider", bands->litQSlider()},
            {"lit q edit", bands->litQEdit()},
            {"eq pass", bands->eqPassSwitch()},
            {"eq reset", bands->eqResetButton()},
            {"row freq", bands->row(7)->frequencyEdit()},
            {"row gain", bands->row(7)->gainEdit()},
            {"row slider", bands->row(7)->gainSlider()},
        };
        for (int i = 0; i < page->balanceShow()->nameLabels().size(); ++i)
            controls.insert(QString("name %1").arg(i + 1), page->balanceShow()->nameLabels().at(i));
        // Direct children only: labels that belong to a nested widget are left out, so they cannot
        // replace a caption with the same text in the map. Labels without text have no usable key
        // and are skipped.
        for (Label* l : bands->findChildren<Label*>(QString(), Qt::FindDirectChildrenOnly))
            if (!l->text().isEmpty())
                controls.insert("caption " + l->text(), l);
        // QMap::value gives a null pointer for an unknown key, and the next check then fails with
        // the name of the control.
        QWidget* w = controls.value(control);
        QVERIFY2(w, qPrintable(control));
        QCOMPARE(w->geometry(), expected);
    }

    // The crossover bands are written before the graph has its points: the
    // first picture of a new page still shows their slopes.
    void freshPageDrawsTheCrossovers()
    {
        // Another channel than the shared page's, so that points already computed for channel 2
        // cannot make this test pass.
        WidgetTop_2 fresh(channelModuleId(9, 0), 9, 31);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // The low-pass is flat at its first point and falls towards its last. A last point below
        // -1 dB with a first point within 0.1 dB of zero means that the slope has really been
        // computed, not just that points exist.
        const EQPointInfo* lpf = CurveDataManager::instance()->curveData(9)->bandPoint(BAND_KEY_LPF);
        QVERIFY(lpf && lpf->pointCount() > 0);
        QVERIFY(lpf->point(lpf->pointCount() - 1)->dB < -1.f);
        QVERIFY(qAbs(lpf->point(0)->dB) < 0.1f);
    }

    void graphicMode()
    {
        QSignalSpy balance(page.get(), &WidgetTop_2::evt_balanceClicked);
        // Until graphic EQ mode first shows it, the strip carries no sheet
        // (nor decodes its wide background).
        QVERIFY(page->balanceShow()->styleSheet().isEmpty());
        // Setting the mode from code updates strip, separator, toggle and rows but must not emit
        // evt_balanceClicked. That signal belongs to the user's click, tested at the end.
        page->setGraphicEqMode(true);
        QVERIFY(page->balanceShow()->isVisible());
        QVERIFY(!page->balanceShow()->styleSheet().isEmpty());
        const QImage strip = page->balanceShow()->grab().toImage();
        // The middle of the strip, which is 961 by 26 pixels: a visible pixel there shows that
        // something is painted.
        QVERIFY(qAlpha(strip.pixel(480, 13)) > 0);
        QCOMPARE(page->balanceShow()->nameLabels().first()->font().family(), QStringLiteral("Inter"));
        QVERIFY(!page->separatorLine()->isVisible());
        QCOMPARE(page->eqToggle()->value(), 1);
        QCOMPARE(page->eqToggle()->text(), QString("GEQ"));
        QVERIFY(!page->curveConfig()->row(4)->frequencyEdit()->isEnabled());
        page->setGraphicEqMode(false);
        QVERIFY(!page->balanceShow()->isVisible());
        QVERIFY(page->separatorLine()->isVisible());
        QCOMPARE(balance.count(), 0);
        QCOMPARE(sink.count(), 0);
        // The mode is off at this point, so the click asks for graphic EQ and the signal carries
        // true.
        page->eqToggle()->click();
        QCOMPARE(balance.count(), 1);
        QCOMPARE(balance.at(0).at(0).toBool(), true);
    }

    // Each call switches one marker and leaves the other as it was; the
    // enabling rows start from disabled markers.
    void crossoverMarkerSwitch_data()
    {
        // The first two columns are the states set before the call. "high" picks the marker, true
        // for the high-pass and false for the low-pass. "num" is the new state, where 0 disables
        // and other values enable, as the row with 5 shows.
        QTest::addColumn<bool>("highBefore");
        QTest::addColumn<bool>("lowBefore");
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("num");
        QTest::addColumn<bool>("highAfter");
        QTest::addColumn<bool>("lowAfter");
        QTest::newRow("H off") << true << true << true << 0 << false << true;
        QTest::newRow("L off") << true << true << false << 0 << true << false;
        QTest::newRow("H on") << false << false << true << 1 << true << false;
        QTest::newRow("L on with 5") << false << false << false << 5 << false << true;
        QTest::newRow("L on, H stays on") << true << false << false << 1 << true << true;
    }

    void crossoverMarkerSwitch()
    {
        QFETCH(bool, highBefore);
        QFETCH(bool, lowBefore);
        QFETCH(bool, high);
        QFETCH(int, num);
        QFETCH(bool, highAfter);
        QFETCH(bool, lowAfter);
        WidgetOnPainting* painting = page->curve()->paintingWidget();
        // Both markers are set directly, so the result does not depend on the state in which the
        // page built them.
        painting->marker(BAND_KEY_HPF)->setEnabled(highBefore);
        painting->marker(BAND_KEY_LPF)->setEnabled(lowBefore);
        page->on_H_L_Btn_Switch(high, num);
        QCOMPARE(painting->marker(BAND_KEY_HPF)->isEnabled(), highAfter);
        QCOMPARE(painting->marker(BAND_KEY_LPF)->isEnabled(), lowAfter);
    }

    // EQ pass writes the bands without sending: the graph's markers follow
    // at once, not at the next show of the page.
    void eqPassMovesTheMarkersAtOnce()
    {
        WidgetOnPainting* painting = page->curve()->paintingWidget();
        PushButtonEQ* marker = painting->marker(10);
        QVERIFY(marker);
        // Widget y grows downwards, so a raised gain means a smaller y. The position at the start
        // is kept as the one to return to.
        const int flatY = marker->y();
        WidgetCurveConfigItem* row = page->curveConfig()->row(10);
        // Sets the band to 6 dB without a record. The marker must be more than 10 pixels higher
        // straight after the call, with no event loop run in between.
        row->on_deal_EQPass_Change(6);
        const int raisedY = marker->y();
        QVERIFY2(raisedY < flatY - 10, qPrintable(QString("%1 -> %2").arg(flatY).arg(raisedY)));
        row->on_deal_EQPass_Change(0);
        QCOMPARE(marker->y(), flatY);
        row->bandSwitch()->click();  // on again with the saved 6 dB
        QCOMPARE(marker->y(), raisedY);
        QCOMPARE(sink.count(), 0);
    }

    void bandSwitchesFromAMask()
    {
        // Band n takes bit n - 1. The low part, 5, is binary 101: bands 1 and 3 on, band 2 off.
        // The 31 bands use bits 0 to 30, so bit 31 belongs to no row, yet bandSwitchMask returns
        // it too.
        page->updatePassData(0x80000005u);
        QCOMPARE(page->curveConfig()->row(1)->bandSwitchValue(), 1);
        QCOMPARE(page->curveConfig()->row(2)->bandSwitchValue(), 0);
        QCOMPARE(page->curveConfig()->row(3)->bandSwitchValue(), 1);
        QCOMPARE(page->bandSwitchMask(), 0x80000005u);
        page->updatePassData(0);
        // With all bands off, bandSwitchState still has bit 31 set, so its result is not zero.
        QCOMPARE(page->bandSwitchState(), 0x80000000u);
    }

    void showBringsHiddenChangesUp()
    {
        // The data changes in the manager while the page is hidden. The edits are compared right
        // after show returns, so the refresh has to happen inside show and not later.
        page->hide();
        CurveInfo b = band(6);
        b.gain = 5;
        CurveDataManager::instance()->updateBand(kChannel, 6, b);
        CurveInfo h = band(BAND_KEY_HPF);
        h.freq = 180;
        CurveDataManager::instance()->updateBand(kChannel, BAND_KEY_HPF, h);
        page->show();
        QCOMPARE(page->curveConfig()->row(6)->gainEdit()->value(), 5.f);
        QCOMPARE(page->passPanel()->highHzGroup()->edit()->value(), 180.f);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Keyboard on a row, mouse on the graph: each change leaves once. The
    // band marker's press gives the row's gain edit the focus with its next
    // focus-out skipped, so the high-pass drag sends no band again.
    void editedWithKeyboardAndMouse()
    {
        // Key events and focus changes need an active window; being exposed, as init ensures, is
        // not enough.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        LineEditNum* gain = page->curveConfig()->row(10)->gainEdit();
        QTest::mouseClick(gain, Qt::LeftButton);
        QTRY_COMPARE(gain->selectedText(), gain->text());  // the click selects the whole text
        // The band lit by the click hands its gain edit the focus 13 ms later;
        // a user's next key comes after that.
        QTest::qWait(100);
        // The selected text is replaced by the typed one, so the edit holds exactly 4.5. Return
        // then commits it as one record.
        QTest::keyClicks(gain, "4.5");
        QTest::keyClick(gain, Qt::Key_Return);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).moduleId, kBase + CH_EQ_BAND + 9);
        // Byte 4 carries the gain as 120 + 10 * dB: 4.5 dB gives 120 + 45 = 165. The Up key below
        // adds one step of 0.1 dB, hence 166.
        QCOMPARE(int(sink.at(0).payload[4]), 165);
        QTest::keyClick(gain, Qt::Key_Up);
        QCOMPARE(sink.count(), 2);
        QCOMPARE(int(sink.at(1).payload[4]), 166);

        PushButtonEQ* marker = page->curve()->paintingWidget()->marker(10);
        QVERIFY(marker);
        const float before = band(10).gain;
        // Upwards by 20 pixels, which raises the gain. The whole drag may add just one record, the
        // third after the two from the keyboard.
        dragBy(marker, QPoint(0, -20));
        QVERIFY(band(10).gain > before);
        QCOMPARE(sink.count(), 3);
        QCOMPARE(sink.at(2).moduleId, kBase + CH_EQ_BAND + 9);
        QCOMPARE(page->curveConfig()->row(10)->gainEdit()->value(), band(10).gain);
        QVERIFY(gain->hasFocus());

        PushButtonEQ* high = page->curve()->paintingWidget()->marker(BAND_KEY_HPF);
        dragBy(high, QPoint(60, 0));
        QVERIFY(band(BAND_KEY_HPF).freq > 20);
        QVERIFY(page->passPanel()->highHzGroup()->edit()->hasFocus());
        // The crossover panel sends with a delay, so its record is counted after the request is no
        // longer pending. The total of 4 is two key changes, one band drag and one crossover drag.
        QTRY_VERIFY(!page->passPanel()->requestPending());
        QCOMPARE(sink.count(), 4);
        QCOMPARE(sink.at(3).moduleId, kBase + CH_HPF);
        QCOMPARE(page->passPanel()->highHz(), band(BAND_KEY_HPF).freq);
    }

    void recordsReachTheWindowOnce()
    {
        Widget window;
        RecordSink windowSink;
        // Signal connected to signal: the window passes on what the page emits, and windowSink
        // listens to the window alone. The page's direct link to sink is cut below.
        connect(page.get(), &Widget::evt_dataChanged, &window, &Widget::evt_dataChanged);
        connect(&window, &Widget::evt_dataChanged, &windowSink, &RecordSink::take);
        disconnect(page.get(), &Widget::evt_dataChanged, &sink, &RecordSink::take);
        page->curveConfig()->eqPassSwitch()->click();
        page->passPanel()->phaseButton()->click();
        // One click in each panel, so two records. A relay wired twice would deliver four.
        QCOMPARE(windowSink.count(), 2);
    }

    void englishAndRussian()
    {
        // Language 0 is English and 2 is Russian. The number does not replace the translator: the
        // matching one has to be installed before the panels are retranslated.
        page->curveConfig()->retranslate(0);
        page->passPanel()->retranslate(0);
        page->balanceShow()->retranslate();
        QCOMPARE(page->passPanel()->highBlockLabel()->text(), QString("HPF:"));
        QCOMPARE(page->passPanel()->highSlopeLabel()->text(), QString("Slope:"));
        QCOMPARE(page->passPanel()->highHzGroup()->label()->text(), QString("Freq:"));
        QCOMPARE(page->balanceShow()->nameLabels().first()->text(), QString("Subwoofer"));
        const auto labels = page->curveConfig()->findChildren<Label*>();
        QStringList texts;
        for (Label* l : labels)
            texts << l->text();
        QVERIFY(texts.contains("Freq"));
        QVERIFY(texts.contains("Q"));
        // Without this, a text missing from the Russian file would fall back to the English
        // translator. Now it falls back to the source text.
        QCoreApplication::removeTranslator(&english);

        QTranslator ru;
        QVERIFY(ru.load(QStringLiteral(":/res/tr/Russian.qm")));
        QCoreApplication::installTranslator(&ru);
        page->curveConfig()->retranslate(2);
        page->passPanel()->retranslate(2);
        page->balanceShow()->retranslate();
        QCOMPARE(page->passPanel()->highBlockLabel()->text(), QString::fromUtf8("ФВЧ:"));
        QCOMPARE(page->passPanel()->lowBlockLabel()->text(), QString::fromUtf8("ФНЧ:"));
        QCOMPARE(page->passPanel()->highSlopeLabel()->text(), QString::fromUtf8("Срез:"));
        QCOMPARE(page->passPanel()->highTypeText()->text(), QString::fromUtf8("Бессель"));
        QCOMPARE(page->curveConfig()->eqResetButton()->text(), QString::fromUtf8(" Сброс EQ"));
        QStringList names;
        for (Label* l : page->balanceShow()->nameLabels())
            names << l->text();
        // The band names stay the same under Russian.
        QCOMPARE(names, (QStringList{"Subwoofer", "Bass", "Mid-Bass", "Mid-Range", "Mid-High", "Treble", "SuTre"}));
        texts.clear();
        for (Label* l : page->curveConfig()->findChildren<Label*>())
            texts << l->text();
        QVERIFY(texts.contains(QString::fromUtf8("Частота")));
        // Translators are application-wide, so the state set by initTestCase is restored for the
        // tests that follow.
        QCoreApplication::removeTranslator(&ru);
        QCoreApplication::installTranslator(&english);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    void variantPanels()
    {
        // Module id of the panel's first band; band n has first + n - 1, so band 3 has 502. These
        // panels are built without a page around them.
        const int first = 500;
        WidgetCurveConfig_2 two(first, kChannel);
        QCOMPARE(two.bandCount(), 10);
        QCOMPARE(two.row(3)->moduleId(), first + 2);
        QCOMPARE(two.row(10)->x(), 965);
        QCOMPARE(two.size(), QSize(998, 168));
        RecordSink variantSink;
        connect(&two, &Widget::evt_dataChanged, &variantSink, &RecordSink::take);
        QSignalSpy pass(&two, &WidgetCurveConfigVariant::evt_PEQPASSChanged);
        two.eqPassSwitch()->click();
        QCOMPARE(variantSink.count(), 1);
        QCOMPARE(variantSink.at(0).moduleId, first + 2);
        QCOMPARE(variantSink.at(0).payloadType, int(PAYLOAD_U8));
        QCOMPARE(int(variantSink.at(0).payload[0]), 1);
        QCOMPARE(pass.count(), 1);
        // The panel has 10 bands, so 12 names none of its rows. The call must pass without sending
        // a record.
        two.on_CurveChanged(12);
        QCOMPARE(variantSink.count(), 1);

        WidgetCurveConfig_3 three(first, kChannel);
        QCOMPARE(three.bandCount(), 15);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 15)->freq, 16000.f);
        // Room for 31 records of 14 bytes, of which 15 are filled. Frequency, gain code and Q code
        // are floats at offsets 2, 6 and 10; the first two bytes stay zero. memcpy is used because
        // those offsets need not be aligned for a float.
        std::vector<uint8_t> records14(31 * 14, 0);
        for (int n = 0; n < 15; ++n) {
            const float hz = 300 + n, gainCode = 150, qCode = 20;
            std::memcpy(&records14[n * 14 + 2], &hz, 4);
            std::memcpy(&records14[n * 14 + 6], &gainCode, 4);
            std::memcpy(&records14[n * 14 + 10], &qCode, 4);
        }
        three.applyBandRecords14(records14.data(), true);
        // Record n = 9 gives band 10 its 300 + 9 = 309 Hz, and gain code 150 means (150 - 120) /
        // 10 = 3 dB. Record n = 10 holds 310 Hz, yet band 11 keeps 6300: this format fills just
        // the first ten bands.
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 10)->freq, 309.f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 10)->gain, 3.f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 11)->freq, 6300.f);
        // The short format: a float frequency in bytes 0 to 3, then one byte each for gain code
        // and Q code. Here all 15 bands are taken: band 15 gets 700 + 14 = 714 Hz and (110 - 120)
        // / 10 = -1 dB.
        std::vector<uint8_t> records6(15 * 6, 0);
        for (int n = 0; n < 15; ++n) {
            const float hz = 700 + n;
            std::memcpy(&records6[n * 6], &hz, 4);
            records6[n * 6 + 4] = 110;
            records6[n * 6 + 5] = 30;
        }
        three.applyBandRecords6(records6.data(), false);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 15)->freq, 714.f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 15)->gain, -1.f);
        QCOMPARE(three.eqPassValue(), 0);
    }

    // The page as the user sees it, against its reference picture.
    void looksAsTheReference_data()
    {
        // The number goes to the retranslate calls and decides whether the Russian translator is
        // installed; the text names the reference picture.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shot");
        QTest::newRow("English") << 0 << "eq_channel_page_en";
        QTest::newRow("Russian") << 2 << "eq_channel_page_ru";
    }

    void looksAsTheReference()
    {
        QFETCH(int, language);
        QFETCH(QString, shot);
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/res/tr/Russian.qm")));
        if (language == 2)
            QCoreApplication::installTranslator(&russian);
        page->curveConfig()->retranslate(language);
        page->passPanel()->retranslate(language);
        page->curve()->paintingWidget()->setLanguage(language);
        // Paired by index with the band numbers below, so band 6 gets 5.5 dB. Boosts and cuts are
        // mixed, so the picture shows the curve on both sides of zero.
        const float gains[] = {3, 5.5f, 2, -4, -6, 1.5f};
        const int bands[] = {4, 6, 9, 16, 22, 27};
        for (int i = 0; i < 6; ++i) {
            CurveInfo b = band(bands[i]);
            b.gain = gains[i];
            CurveDataManager::instance()->updateBand(kChannel, bands[i], b);
        }
        // What the page's show does, without hiding the window.
        page->curveConfig()->refreshFromCurveData();
        page->passPanel()->refreshFromCurveData();
        // The crossover panel's bypass switch takes the focus once, 80 ms
        // after it is built: that is over before the band is lit below.
        QTRY_COMPARE(page->focusWidget(), static_cast<QWidget*>(page->passPanel()->highBypassSwitch()));
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->passPanel()->highHzGroup()->setFrequency(80);
        page->passPanel()->on_HzChanged_1(80);
        // Lighting a band gives its gain edit the focus a little later. Focus and selection are
        // visible in the picture, so both are awaited before it is taken.
        page->curveConfig()->on_ConfigLightChanged(6, true);
        LineEditNum* lit = page->curveConfig()->row(6)->gainEdit();
        QTRY_VERIFY(lit->hasFocus());
        QTRY_COMPARE(lit->selectedText(), lit->text());  // the focus selects the whole text
        DSP_COMPARE_SHOT(page.get(), shot);
        // Brings English back for the next test. If a check above returns early, the destructor of
        // the local translator removes it as well.
        QCoreApplication::removeTranslator(&russian);
    }
};

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChannelPage)
#include "test_channel_page.moc"
