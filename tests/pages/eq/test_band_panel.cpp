// The band panel: construction at the ISO frequencies, lighting a band, EQ
// pass, throttled channel gain, band masks, channel records from the
// amplifier, the two EQ reset sequences and their dialog, texts.
#include "PageTestSupport.h"
#include "tests/support/EventTally.h"
#include "tests/support/SheetLook.h"

#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/EqBandEntry.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "mainwindow/StyleSheetScaler.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// Runs a band panel for channel 3 with its 31 bands and checks the places a change has to reach:
// the controls, the curve model in CurveDataManager and the requests to the amplifier. init()
// builds a fresh host and panel for each test and connects the panel to one sink, which takes
// ownership of the records; cleanup() deletes the panel before emptying the sink. User actions are
// expected to send, while values set through applyDeviceBands, setBandSwitches, setEqPass or
// setChannelGain are only shown. View flag, bulk flag and style sheets are global, so they are put
// back after a change.
constexpr int kChannel = 3;
// The panel's id is that of its first band; band n uses this id plus n - 1.
const int kPanelId = channelModuleId(kChannel, CH_EQ_BAND);

struct Band {
    float hz;
    int gainCode;
    int qCode;
};
}  // namespace

Q_DECLARE_METATYPE(QList<Band>)

namespace {
// The first and last column holding text (bright pixels) inside an edit's
// frame; -1 when none.
QPair<int, int> textColumns(const QImage& picture)
{
    // One fixed pixel format lets the brightness test below work the same whatever format the grab
    // delivers.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x) {
        // Two rows at the top and bottom are skipped as frame. The left and right border columns
        // are scanned, so the result is right only while those borders are no brighter than the
        // threshold.
        for (int y = 2; y < img.height() - 2; ++y) {
            if (qGray(img.pixel(x, y)) > 100) {
                // Columns are visited from left to right, so the first bright one stays in first
                // while last keeps moving. One bright pixel is enough, hence the break.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The window's sheets rescaled for a window width, until it goes.
struct ScaledSheets {
    // Members are initialised before the constructor body runs, so this copy is taken before the
    // map is scaled. The destructor puts it back even when a failed check leaves the test early.
    const QMap<QString, QString> saved = StyleSheetMap;
    explicit ScaledSheets(int windowWidth)
    {
        StyleSheetScaler scaler;
        // The scaler gets the unscaled sheets as its base before apply() rewrites the same global
        // map in place.
        scaler.recordBase(StyleSheetMap);
        scaler.apply(&StyleSheetMap, windowWidth);
    }
    ~ScaledSheets() { StyleSheetMap = saved; }
};
}  // namespace

class TestBandPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<Widget> host;
    // Not owned here: the panel is a child of host and goes with it, so the pointer is dangling
    // after cleanup() until the next init().
    WidgetCurveConfig* panel = nullptr;
    RecordSink sink;

    // Entries for a flat EQ as the amplifier codes it. Gain is (code - 120) / 10 dB, so 120 is 0
    // dB, and Q is code / 10, so 43 is 4.3. Index i holds band i + 1.
    static std::vector<EqBandEntry> neutralBands()
    {
        std::vector<EqBandEntry> e(31);
        for (int i = 0; i < 31; ++i) {
            e[i].frequency = WidgetCurveConfig::defaultFrequency(i + 1);
            e[i].gainCode = 120;
            e[i].qCode = 43;
        }
        return e;
    }

private slots:
    void initTestCase() { initPageEnvironment(); }
    void init()
    {
        InputViewFlag = false;
        BulkLoadFlag = false;
        // The channel's model data is created before the panel, whose bands the tests then look up
        // through bandInfo().
        CurveDataManager::instance()->createChannelCurveData(kChannel);
        host = std::make_unique<Widget>();
        host->resize(925, 300);
        panel = new WidgetCurveConfig(kPanelId, kChannel, 31, host.get());
        // Connected only after construction, so the sink's count says nothing about records
        // emitted by the constructor itself.
        connect(panel, &Widget::evt_dataChanged, &sink, &RecordSink::take);
        connect(panel, &Widget::evt_systemFunc, &sink, &RecordSink::takeSystem);
        connect(panel, &WidgetCurveConfig::evt_tUI, &sink, &RecordSink::takeResult);
        host->show();
        // Times in the sink count from here, a little before a test calls its slot. They can
        // therefore serve as lower bounds, not as exact delays.
        sink.restartClock();
    }
    void cleanup()
    {
        // With the panel deleted first, its pending timers cannot put a late record into the sink
        // of the next test.
        host.reset();
        sink.clear();
        InputViewFlag = false;
        BulkLoadFlag = false;
    }

    void constructionLaysOutTheBands()
    {
        QCOMPARE(panel->rows().size(), 31);
        QCOMPARE(panel->row(1)->geometry(), QRect(43, 0, 34, 178));
        // Rows stand 28 px apart, (883 - 43) / 30, but are 34 px wide, so each row reaches 6 px
        // into the next one.
        QCOMPARE(panel->row(31)->x(), 883);
        QCOMPARE(panel->row(18)->moduleId(), kPanelId + 17);
        for (int n = 1; n <= 31; ++n) {
            const CurveInfo* info = CurveDataManager::instance()->bandInfo(kChannel, n);
            QVERIFY(info);
            QCOMPARE(info->freq, WidgetCurveConfig::defaultFrequency(n));
            QCOMPARE(info->q, 4.3f);
            QCOMPARE(info->gain, 0.f);
        }
        QCOMPARE(panel->frequencySlider(1)->position(), 91);
        QCOMPARE(panel->frequencySlider(18)->position(), 20396);
        QCOMPARE(panel->frequencySlider(31)->position(), 35955);
        // Band 1 is lit from the start; the frequency and Q controls of the other bands stay out
        // of sight until theirs is lit.
        QVERIFY(panel->litFrequencyEdit()->isVisible());
        QCOMPARE(panel->litFrequencyEdit(), panel->frequencyEdit(1));
        QVERIFY(!panel->frequencyEdit(2)->isVisible());
        QVERIFY(panel->eqPassSwitch()->isVisible());
        QVERIFY(panel->eqResetButton()->isVisible());
        // These two controls exist and keep a value, but are not on show in this state.
        QVERIFY(!panel->bypassSwitch()->isVisible());
        QVERIFY(!panel->channelGainEdit()->isVisible());
        QCOMPARE(sink.count(), 0);
    }

    // The band read-outs under the graph: each edit is overlapped by the next
    // band's, so a number must be drawn whole within the part left visible,
    // clear of the next edit's frame, and centred in it as the gain read-outs
    // above stand in theirs; at the design size and scaled.
    void frequencyReadoutsStayInTheirCells_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("1200 x 700") << 1200;
        QTest::newRow("1500 x 875") << 1500;
        QTest::newRow("1800 x 1050") << 1800;
        QTest::newRow("2400 x 1400") << 2400;
    }

    void frequencyReadoutsStayInTheirCells()
    {
        QFETCH(int, windowWidth);
        const double ratio = windowWidth / 1200.0;
        // The sheets are scaled before the host is resized, so that the resize already finds the
        // new sizes. The object has to live to the end of the test, as its destructor restores the
        // map.
        const ScaledSheets sheets(windowWidth);
        host->resize(qRound(925 * ratio), qRound(300 * ratio));
        QCoreApplication::processEvents();
        for (int band = 1; band <= 31; ++band) {
            LineEditNum* edit = panel->row(band)->frequencyEdit();
            QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask,
                     panel->row(band)->gainEdit()->alignment() & Qt::AlignHorizontal_Mask);
            // Edits of different bands have different parents, so their positions are compared in
            // the panel's coordinates.
            const int left = edit->mapTo(panel, QPoint()).x();
            // Up to the next edit's left border, or its own right one.
            const int visible = band < 31 ? panel->row(band + 1)->frequencyEdit()->mapTo(panel, QPoint()).x() - left
                                          : edit->width() - 1;
            // grab() draws this edit alone, without the neighbour that overlaps it on screen. What
            // the neighbour would cover is found by comparing columns with the visible width.
            const QPair<int, int> shown = textColumns(edit->grab().toImage());
            // The same text where nothing can cut it.
            LineEditNum wide;
            // The name and the row sheet are copied together, so that rules which select by object
            // name apply to this edit too.
            wide.setObjectName(edit->objectName());
            wide.setStyleSheet(WidgetCurveConfigItem::rowSheet());
            wide.setAlignment(edit->alignment());
            wide.resize(3 * edit->width(), edit->height());
            wide.setText(edit->text());
            const QPair<int, int> whole = textColumns(wide.grab().toImage());
            const QString where = QString("band %1 \"%2\": text in columns %3..%4 of %5 visible, %6 wide unclipped")
                                      .arg(band).arg(edit->text()).arg(shown.first).arg(shown.second).arg(visible)
                                      .arg(whole.second - whole.first + 1);
            // Column 0 is left to the frame. The check also fails when no text was found, since
            // first is then -1.
            QVERIFY2(shown.first >= 1, qPrintable(where));
            // The visible columns are 0 to visible - 1, and the last of them must stay free: with
            // 28 visible, text may reach column 26.
            QVERIFY2(shown.second <= visible - 2, qPrintable(where));
            // A number cut at either side comes out narrower than the same number in the edit
            // three times as wide.
            QVERIFY2(shown.second - shown.first == whole.second - whole.first, qPrintable(where));
            // Centred within the rounding of a centred line edit, which also
            // keeps a pixel for the cursor.
            QVERIFY2(std::abs((shown.first + shown.second + 1) / 2.0 - (visible + 1) / 2.0) <= 1.5, qPrintable(where));
        }
    }

    // Every band's controls take their looks from the panel's one sheet;
    // only the panel's few own controls carry a sheet of their own.
    void bandControlsCarryNoSheetOfTheirOwn()
    {
        int own = 0;
        // At this point only the controls that exist from the start are counted; the sets of bands
        // 16 and 31 are first asked for further down.
        for (QWidget* w : panel->findChildren<QWidget*>())
            own += w->styleSheet().isEmpty() ? 0 : 1;
        QVERIFY2(own <= 12, qPrintable(QString::number(own)));
        // First, middle and last band. Asking the panel for the controls of 16 and 31 also covers
        // sets that are built late.
        for (int band : {1, 16, 31}) {
            WidgetCurveConfigItem* row = panel->row(band);
            for (QWidget* w : std::initializer_list<QWidget*>{row->frequencyEdit(), row->qEdit(), row->gainEdit(),
                                                              row->gainSlider(), panel->frequencyEdit(band),
                                                              panel->qEdit(band), panel->frequencySlider(band),
                                                              panel->qSlider(band)})
                QVERIFY(w->styleSheet().isEmpty());
        }
    }

    // The rows' hidden holders of their Q and on/off state lie outside the
    // page's widget tree: showing the page polishes neither.
    void hiddenHoldersAreNotPolishedWithThePage()
    {
        QVERIFY(panel->isVisible());
        for (int band : {1, 16, 31}) {
            WidgetCurveConfigItem* row = panel->row(band);
            // The row itself is polished, which shows that the page's polishing has taken place;
            // otherwise the check on the holders would pass for no reason.
            QVERIFY(row->testAttribute(Qt::WA_WState_Polished));
            for (QWidget* w : std::initializer_list<QWidget*>{row->qEdit(), row->bandSwitch()}) {
                QVERIFY(w->isHidden());
                QVERIFY2(!w->testAttribute(Qt::WA_WState_Polished), qPrintable(w->objectName()));
            }
        }
    }

    // A panel resized to a new width restyles none of its band controls: its
    // sheet is the same text at every width, and the controls take the new
    // sizes of the sheet as fonts. The rows' own Q edits, never on screen,
    // keep their font and text layout.
    void resizeSizesTheBandControlsWithoutRestyling_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("editPx");      // the row edits' sheet: 8 px at 1200
        QTest::addColumn<int>("gainEditPx");  // 8 px: "-12.0" fits the 26 px edit
        QTest::addColumn<int>("bandEditPx");  // the lit band's edits: 10 px
        QTest::newRow("1800") << 1800 << 12 << 12 << 15;
        // 10 px times 1.25 is 12.5, and 12 is expected; the 8 px sizes scale to a whole 10.
        QTest::newRow("1500") << 1500 << 10 << 10 << 12;
        QTest::newRow("1200") << 1200 << 8 << 8 << 10;
    }

    void resizeSizesTheBandControlsWithoutRestyling()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, editPx);
        QFETCH(int, gainEditPx);
        QFETCH(int, bandEditPx);
        WidgetCurveConfigItem* row = panel->row(9);
        // Without this the later checks on the unchanged font would not be about a hidden edit.
        QVERIFY(row->qEdit()->isHidden());
        EventTally changes{QEvent::FontChange, QEvent::StyleChange};
        // Band 18's set is built late, at the new size.
        const QList<QWidget*> watched{row->qEdit(), row->frequencyEdit(), row->gainEdit(), row->gainSlider(),
                                      panel->frequencyEdit(1), panel->qSlider(1)};
        struct Sheets {
            const QMap<QString, QString> saved = StyleSheetMap;
            ~Sheets() { StyleSheetMap = saved; }
        } sheets;
        // As the window holds them from the start: in the scaler's form.
        StyleSheetScaler scaler;
        // The first pass at 1200 only brings the sheets into the scaler's form. A resize event
        // with equal sizes then makes the panel take them, so what is measured afterwards comes
        // from the new width alone.
        scaler.recordBase(StyleSheetMap);
        scaler.apply(&StyleSheetMap, 1200);
        QResizeEvent same(panel->size(), panel->size());
        QCoreApplication::sendEvent(panel, &same);
        // Watching starts after that preparation, so changes caused by it are not counted.
        changes.watchAll(watched);
        const QFont hiddenBefore = row->qEdit()->font();
        const QString sheetBefore = panel->styleSheet();
        // The map is scaled before the resize, which is when the panel picks up the sizes.
        scaler.apply(&StyleSheetMap, windowWidth);
        const double ratio = windowWidth / 1200.0;
        host->resize(qRound(925 * ratio), qRound(300 * ratio));
        panel->resize(qRound(panel->width() * ratio), qRound(panel->height() * ratio));
        QCoreApplication::processEvents();
        // If the sizes were part of the sheet's text it would differ here, and setting it would
        // restyle all controls below the panel.
        QCOMPARE(panel->styleSheet(), sheetBefore);
        for (QWidget* w : watched)
            QVERIFY2(changes.count(w, QEvent::StyleChange) == 0, qPrintable(w->objectName()));
        // The hidden Q edit gets no font event at all, while the visible edits of the same row
        // change size.
        QCOMPARE(changes.count(row->qEdit(), QEvent::FontChange), 0);
        QCOMPARE(row->qEdit()->font(), hiddenBefore);
        QCOMPARE(row->frequencyEdit()->font().pixelSize(), editPx);
        QCOMPARE(row->gainEdit()->font().pixelSize(), gainEditPx);
        QCOMPARE(panel->frequencyEdit(1)->font().pixelSize(), bandEditPx);
        // Band 18's edit is created by this call, after the resize, and must still come out in the
        // new size.
        QCOMPARE(panel->qEdit(18)->font().pixelSize(), bandEditPx);
        QCOMPARE(row->frequencyEdit()->font().family(), QStringLiteral("Inter"));
    }

    // A row's frequency edit looks as it did with a sheet of its own: the
    // row look from the panel's sheet, and a look of its own (lit, or the
    // graphic EQ mode's) with nothing of the row look leaking into it.
    void frequencyEditKeepsEachLook_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("reference");
        // An empty look stands for the row look, which the edit then takes from the panel's sheet.
        QTest::newRow("row look") << QString() << StyleSheetMap.value("WidgetNQGFLineEdit");
        const QString lit = StyleSheetMap.value("WidgetNQGFLineEdit222");
        QTest::newRow("lit") << lit << lit;
        const QString mode = "QLineEdit{border:none; background-color: #464C5A; color:rgba(255,255,255,1);font-size:8px;}";
        QTest::newRow("graphic EQ mode") << mode << mode;
    }

    void frequencyEditKeepsEachLook()
    {
        QFETCH(QString, own);
        QFETCH(QString, reference);
        WidgetCurveConfigItem* row = panel->row(5);
        row->setFrequencyEditLook(own);
        LineEditNum* edit = row->frequencyEdit();
        // Under the same parents, with the sheet the edit once carried itself.
        auto* alone = new LineEditNum(row);
        // The reference edit is a child of the same row, so it is under the same outer rules, and
        // it gets geometry, alignment and text from the real one. Only the source of the look
        // differs between the two pictures.
        alone->setStyleSheet(reference);
        alone->setGeometry(edit->geometry());
        alone->setAlignment(edit->alignment());
        alone->setText(edit->text());
        alone->show();
        const QImage shown = edit->grab().toImage();
        const QImage expected = alone->grab().toImage();
        // Deleted before the comparisons, since a failed one returns at once and would leave the
        // extra edit in the row.
        delete alone;
        QCOMPARE(shown.size(), expected.size());
        // Compared pixel by pixel with no tolerance, so one colour or border leaking from the row
        // look is enough to fail.
        QVERIFY(shown == expected);
        row->setFrequencyEditLook(QString());
    }

    void lightingShowsOneBandsControls()
    {
        panel->on_ConfigLightChanged(5, true);
        QCOMPARE(panel->litBand(), 5);
        QVERIFY(panel->frequencyEdit(5)->isVisible());
        QVERIFY(panel->qSlider(5)->isVisible());
        QVERIFY(!panel->frequencyEdit(1)->isVisible());
        QVERIFY(panel->qSlider(5)->itemActivateArmed);
        // Lighting the band arms this flag. Clearing it by hand makes a second run of the same
        // work visible: if the repeated call did it again, the flag would be back.
        panel->qSlider(5)->itemActivateArmed = false;
        panel->on_ConfigLightChanged(5, true);  // already lit: nothing changes
        QVERIFY(!panel->qSlider(5)->itemActivateArmed);
        // The focus may move only after the call has returned, so the check is retried instead of
        // made once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->row(5)->gainEdit()));
    }

    // A band's frequency and Q controls are built when the band is first
    // lit, and then stand and read as the first band's, which were there
    // when the same record came: at any size, enabled or not.
    void bandControlsBuiltWhenFirstLit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("design size") << 925 << false;
        QTest::newRow("scaled") << 1387 << false;
        QTest::newRow("scaled, edits disabled") << 1387 << true;
    }

    void bandControlsBuiltWhenFirstLit()
    {
        QFETCH(int, width);
        QFETCH(bool, disabled);
        host->resize(width, width * 300 / 925);
        QCoreApplication::processEvents();
        // Two sliders are band 1's frequency and Q. They are counted by object name because asking
        // for frequencyEdit(18) could itself build the set whose absence is checked.
        QCOMPARE(panel->findChildren<Slider*>("bandPanelSlider").size(), 2);
        std::vector<EqBandEntry> bands = neutralBands();
        // Indices 0 and 17 are bands 1 and 18. Both get the same values, so that one set can be
        // compared with the other.
        for (int i : {0, 17}) {
            bands[i].frequency = 1234;
            bands[i].qCode = 25;
        }
        BulkLoadFlag = true;
        panel->applyDeviceBands(bands.data(), false);
        BulkLoadFlag = false;
        // Disabled while band 18 has no controls yet, so the state has to be remembered and
        // applied when they are built.
        panel->setBandEditsDisabled(disabled);
        QCOMPARE(panel->findChildren<Slider*>("bandPanelSlider").size(), 2);

        // Band 1's set, there all along, is what band 18's must read.
        struct Shown {
            QString freqText, qText;
            int freqPosition, qPosition;
            QRect freqEdit, freqSlider, qEdit, qSlider;
            bool enabled;
        };
        // Reads the controls of whichever band is lit at the time of the call, so the same lambda
        // serves for band 1 and later for band 18.
        auto shown = [this]() {
            return Shown{panel->litFrequencyEdit()->text(), panel->litQEdit()->text(),
                         panel->litFrequencySlider()->position(), panel->litQSlider()->position(),
                         panel->litFrequencyEdit()->geometry(), panel->litFrequencySlider()->geometry(),
                         panel->litQEdit()->geometry(), panel->litQSlider()->geometry(),
                         panel->litFrequencyEdit()->isEnabled()};
        };
        // Taken before the light moves on; afterwards the same accessors return band 18's
        // controls.
        const Shown first = shown();
        QCOMPARE(first.freqText, QStringLiteral("1234"));
        QCOMPARE(first.enabled, !disabled);
        panel->on_ConfigLightChanged(18, true);
        QCOMPARE(panel->findChildren<Slider*>("bandPanelSlider").size(), 4);
        QCOMPARE(panel->litFrequencyEdit(), panel->frequencyEdit(18));
        const Shown late = shown();
        QCOMPARE(late.freqText, first.freqText);
        QCOMPARE(late.qText, first.qText);
        QCOMPARE(late.freqPosition, first.freqPosition);
        QCOMPARE(late.qPosition, first.qPosition);
        QCOMPARE(late.freqEdit, first.freqEdit);
        QCOMPARE(late.freqSlider, first.freqSlider);
        QCOMPARE(late.qEdit, first.qEdit);
        QCOMPARE(late.qSlider, first.qSlider);
        QCOMPARE(late.enabled, first.enabled);
        for (QWidget* w : std::initializer_list<QWidget*>{panel->frequencyEdit(18), panel->frequencySlider(18),
                                                          panel->qEdit(18), panel->qSlider(18)})
            QVERIFY(w->isVisible());
        QVERIFY(!panel->frequencyEdit(1)->isVisible());
        // Built, they follow their row as the first band's do.
        panel->row(18)->frequencyEdit()->on_updateUi(2000);
        // The row's signal is emitted by the test itself, and the panel's late-built edit must
        // take the 2000 from it. Nothing may be sent for that.
        emit panel->row(18)->evt_FreqChanged(2000);
        QCOMPARE(panel->frequencyEdit(18)->text(), QStringLiteral("2000"));
        QCOMPARE(sink.count(), 0);
    }

    void panelControlsDriveTheirBand()
    {
        panel->on_ConfigLightChanged(7, true);
        LineEditNum* q = panel->qEdit(7);
        q->setFocus();
        q->setText("2.5");
        // Return commits the text as a user would, and one entry must leave as one request.
        QTest::keyClick(q, Qt::Key_Return);
        QCOMPARE(sink.count(), 1);
        // Band 7 is six ids after the panel's own.
        QCOMPARE(sink.at(0).moduleId, kPanelId + 6);
        // Byte 5 holds Q times ten, so 2.5 is sent as 25. Slider and model must follow the edit.
        QCOMPARE(int(sink.at(0).payload[5]), 25);
        QCOMPARE(panel->qSlider(7)->currentValue(), 2.5f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 7)->q, 2.5f);
    }

    void eqPassSendsAndReports()
    {
        QSignalSpy pass(panel, &WidgetCurveConfig::evt_PEQPASSChanged);
        QSignalSpy channel(panel, &WidgetCurveConfig::evt_ChannelEqPAssChannge);
        // A real click sends the new state and emits both signals, the panel's own and the one for
        // the channel.
        QTest::mouseClick(panel->eqPassSwitch(), Qt::LeftButton);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).payloadType, int(PAYLOAD_U8));
        QCOMPARE(sink.at(0).moduleId, channelModuleId(kChannel, CH_EQ_BYPASS));
        QCOMPARE(int(sink.at(0).payload[0]), 1);
        QCOMPARE(pass.count(), 1);
        QCOMPARE(channel.count(), 1);
        QCOMPARE(channel.at(0).at(1).toInt(), 1);
        // Setting the state from code moves the switch but sends nothing, so the count stays at 1.
        panel->setEqPass(0);
        QCOMPARE(panel->eqPassValue(), 0);
        QCOMPARE(sink.count(), 1);
    }

    // Changes made between two ticks leave as one request with the last value.
    void channelGainIsThrottled()
    {
        QSignalSpy reported(panel, &WidgetCurveConfig::evt_ChannelValueChannge);
        for (float g : {-1.f, -2.f, -3.f, -4.f, -5.f})
            panel->On_ChannlGainChanged(g);
        // Each of the five changes is reported at once; only the requests to the amplifier are
        // held back.
        QCOMPARE(reported.count(), 5);
        QTRY_COMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).payloadType, int(PAYLOAD_FLOAT));
        QCOMPARE(sink.at(0).moduleId, channelModuleId(kChannel, CH_GAIN));
        QCOMPARE(sink.payloadFloat(0), -5.f);
        // Long enough for further ticks of the throttle: with nothing new to send, they must not
        // repeat the last value.
        QTest::qWait(1100);
        QCOMPARE(sink.count(), 1);
        panel->setChannelGain(-7.5f);
        // A gain set from code is shown and, also after another wait, not sent.
        QCOMPARE(panel->channelGain(), -7.5f);
        QTest::qWait(600);
        QCOMPARE(sink.count(), 1);
    }

    void bandMask_data()
    {
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<quint32>("readBack");
        // Band n is bit n - 1, so 0x5 sets bits 0 and 2, bands 1 and 3. The 31 bands use bits 0 to
        // 30, and bit 31 reads back as set whatever was passed in: all off gives 0x80000000.
        QTest::newRow("bands 1 and 3") << 0x80000005u << 0x80000005u;
        QTest::newRow("bit 31 has no band") << 0x00000005u << 0x80000005u;
        QTest::newRow("all off") << 0u << 0x80000000u;
        QTest::newRow("all on") << 0xFFFFFFFFu << 0xFFFFFFFFu;
    }

    void bandMask()
    {
        QFETCH(quint32, mask);
        QFETCH(quint32, readBack);
        panel->setBandSwitches(mask);
        QCOMPARE(panel->bandSwitchMask(), readBack);
        QCOMPARE(panel->row(1)->bandSwitchValue(), int(mask & 1));
        QCOMPARE(panel->row(2)->bandSwitchValue(), int((mask >> 1) & 1));
        QCOMPARE(sink.count(), 0);
    }

    void maskRequestCarriesTheChannelCode()
    {
        panel->setBandSwitches(0x80000003u);
        panel->onCheckSwitchValueChanged(kChannel, 0);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).payloadType, int(PAYLOAD_BAND_MASK));
        QCOMPARE(sink.at(0).moduleId, int(MODULE_BAND_SWITCH));
        // The channel counts from 0 in this payload, so channel 3 is sent as 2, unlike in the EQ
        // reset, which carries 3.
        QCOMPARE(int(sink.at(0).payload[0]), kChannel - 1);
        quint32 m;
        // The mask begins at byte 1 and so is not aligned for a 32-bit read; memcpy avoids that.
        std::memcpy(&m, sink.at(0).payload + 1, 4);
        QCOMPARE(m, 0x80000003u);
    }

    // Values from the amplifier: out of range raises the error flag, and what
    // reaches the model is always inside the controls' ranges.
    void deviceBands_data()
    {
        QTest::addColumn<float>("hz");
        QTest::addColumn<int>("gainCode");
        QTest::addColumn<int>("qCode");
        QTest::addColumn<bool>("error");
        QTest::addColumn<float>("modelHz");
        QTest::addColumn<float>("modelGain");
        QTest::addColumn<float>("modelQ");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // Gain code 150 is (150 - 120) / 10 = 3 dB and Q code 20 is 2.0.
        QTest::newRow("in range") << 1000.f << 150 << 20 << false << 1000.f << 3.f << 2.f;
        // Code 250 stands for 13 dB. The flag goes up and the model gets the limit of 12, so a bad
        // record is reported and still leaves usable values.
        QTest::newRow("+13 dB") << 1000.f << 250 << 20 << true << 1000.f << 12.f << 2.f;
        // The error check reaches further than the controls: 20600.4 Hz raises no flag, yet is
        // lowered to the controls' end of 20000.
        QTest::newRow("20600.4 Hz passes, shown 20000") << 20600.4f << 120 << 43 << false << 20000.f << 0.f << 4.3f;
        QTest::newRow("19.6 Hz rounds to 20") << 19.6f << 120 << 43 << false << 20.f << 0.f << 4.3f;
        // The check is made on the rounded value: 19.6 becomes 20 and passes, 19.4 becomes 19 and
        // fails, and the model gets 20 both times.
        QTest::newRow("19.4 Hz fails") << 19.4f << 120 << 43 << true << 20.f << 0.f << 4.3f;
        QTest::newRow("Q 0.3") << 500.f << 120 << 3 << true << 500.f << 0.f << 0.4f;
        QTest::newRow("Q 15.1") << 500.f << 120 << 151 << true << 500.f << 0.f << 15.f;
        // NaN has no nearer end to go to and is set to the lower one, while the infinities go to
        // the end on their own side.
        QTest::newRow("NaN Hz") << nan << 120 << 43 << true << 20.f << 0.f << 4.3f;
        QTest::newRow("+inf Hz") << inf << 120 << 43 << true << 20000.f << 0.f << 4.3f;
        QTest::newRow("-inf Hz") << -inf << 120 << 43 << true << 20.f << 0.f << 4.3f;
    }

    void deviceBands()
    {
        QFETCH(float, hz);
        QFETCH(int, gainCode);
        QFETCH(int, qCode);
        QFETCH(bool, error);
        QFETCH(float, modelHz);
        QFETCH(float, modelGain);
        QFETCH(float, modelQ);
        std::vector<EqBandEntry> bands = neutralBands();
        // Index 4 is band 5; the other bands stay neutral, so the error flag can only come from
        // this one.
        bands[4].frequency = hz;
        bands[4].gainCode = quint8(gainCode);
        bands[4].qCode = quint8(qCode);
        QSignalSpy config(panel, &WidgetCurveConfig::evt_ConfigChanged);
        BulkLoadFlag = true;
        panel->applyDeviceBands(bands.data(), false);
        BulkLoadFlag = false;
        QCOMPARE(panel->dataError(), error);
        const CurveInfo* info = CurveDataManager::instance()->bandInfo(kChannel, 5);
        QCOMPARE(info->freq, modelHz);
        QCOMPARE(info->gain, modelGain);
        QCOMPARE(info->q, modelQ);
        QCOMPARE(panel->row(5)->gainEdit()->value(), modelGain);
        QCOMPARE(panel->row(5)->frequencyEdit()->value(), modelHz);
        // A whole record is announced without naming a band, since it does not stand for a change
        // to one of them.
        QCOMPARE(config.last().at(0).toInt(), WidgetCurveConfig::kNoBand);
        QCOMPARE(sink.count(), 0);
    }

    void deviceBandsSetEqPass()
    {
        std::vector<EqBandEntry> bands = neutralBands();
        QSignalSpy channel(panel, &WidgetCurveConfig::evt_ChannelEqPAssChannge);
        QSignalSpy pass(panel, &WidgetCurveConfig::evt_PEQPASSChanged);
        panel->applyDeviceBands(bands.data(), true);
        QCOMPARE(panel->eqPassValue(), 1);
        QCOMPARE(panel->bypassSwitch()->value(), 1);
        // This signal is emitted for a record as well, unlike evt_ChannelEqPAssChannge, which is
        // kept for the user's own switch.
        QCOMPARE(pass.last().at(0).toInt(), 1);
        panel->applyDeviceBands(bands.data(), false);
        QCOMPARE(panel->eqPassValue(), 0);
        // A record is shown, not reported as the user's switch: the window
        // would carry it to linked channels.
        QCOMPARE(channel.count(), 0);
        QCOMPARE(sink.count(), 0);
    }

    void resetCurrent_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("code");
        QTest::newRow("output view") << false << kChannel;
        // The input view is marked by the top bit of the byte: channel 3 becomes 0x83.
        QTest::newRow("input view") << true << 0x80 + kChannel;
    }

    // Loading notice at once, reset at 500 ms, channel read at 700 ms, system
    // read at 880 ms: the order is fixed, the times are lower bounds.
    void resetCurrent()
    {
        QFETCH(bool, inputView);
        QFETCH(int, code);
        InputViewFlag = inputView;
        panel->on_resetCurrent();
        QCOMPARE(sink.systems.size(), size_t(1));
        // The loading notice has already arrived when the slot returns, before any timer could
        // run.
        QVERIFY(sink.systems[0].isResult);
        QCOMPARE(sink.systems[0].data->type, int(RESULT_SHOW_LOADING));
        QCOMPARE(sink.systems[0].data->value, 5);
        QTRY_COMPARE(sink.count(), 3);
        QCOMPARE(sink.at(0).moduleId, int(MODULE_EQ_RESET));
        QCOMPARE(int(sink.at(0).command), int(CMD_WRITE));
        QCOMPARE(int(sink.at(0).payload[0]), code);
        QCOMPARE(sink.at(1).moduleId, int(MODULE_CHANNEL_DATA));
        QCOMPARE(int(sink.at(1).command), int(CMD_READ));
        QCOMPARE(int(sink.at(1).payload[0]), code);
        QCOMPARE(sink.at(2).moduleId, int(MODULE_CHANNEL_DATA));
        // The system read uses the same module as the channel read and differs by the 0 in place
        // of a channel code.
        QCOMPARE(int(sink.at(2).payload[0]), 0);
        QVERIFY(sink.requests[0].atMs >= 500);
        QVERIFY(sink.requests[1].atMs >= 700);
        QVERIFY(sink.requests[2].atMs >= 880);
    }

    void resetAll()
    {
        InputViewFlag = false;
        panel->on_resetAll();
        // Flipped while the sequence is still waiting for its timers.
        InputViewFlag = true;  // the view when the slot ran counts
        // The second system record is the last step, so once it is there the request and the
        // loading notice must have come as well.
        QTRY_COMPARE(sink.systems.size(), size_t(2));
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).moduleId, int(MODULE_EQ_RESET));
        // 0xFF stands in place of a single channel's code when all are reset.
        QCOMPARE(int(sink.at(0).payload[0]), 0xFF);
        QVERIFY(sink.requests[0].atMs >= 700);
        QVERIFY(sink.systems[0].isResult);
        QCOMPARE(sink.systems[0].data->type, int(RESULT_SHOW_LOADING));
        QVERIFY(sink.systems[0].atMs >= 720);
        QVERIFY(!sink.systems[1].isResult);
        QCOMPARE(sink.systems[1].data->tag, 2);
        QCOMPARE(sink.systems[1].data->type, int(SYSTEM_READ_ALL_MODULES));
        QVERIFY(sink.systems[1].atMs >= 880);
    }

    void resetDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("requests");
        QTest::newRow("All") << "resetAll" << 1;
        QTest::newRow("Current") << "resetCurrent" << 3;
        QTest::newRow("Cancel") << "resetCancel" << 0;
        QTest::newRow("closed") << "" << 0;
    }

    void resetDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, requests);
        panel->retranslate(0);
        DialogClicker clicker;
        // Armed before the click, because the modal dialog holds up mouseClick() until it is
        // closed; the clicker has to answer it from within.
        clicker.arm(button);
        QTest::mouseClick(panel->eqResetButton(), Qt::LeftButton);
        QVERIFY(clicker.seen);
        QCOMPARE(clicker.size, QSize(315, 194));
        QVERIFY(clicker.texts.contains("  EQ reset"));
        QVERIFY(clicker.texts.contains("Current"));
        // The longest sequence ends at about 880 ms, so after a second the number of requests is
        // final, also for the rows that expect none.
        QTest::qWait(1000);
        QCOMPARE(sink.count(), requests);
    }

    void russianTexts()
    {
        panel->retranslate(2);
        QCOMPARE(panel->eqResetButton()->text(), QString::fromUtf8(" Сброс EQ"));
        QCOMPARE(panel->eqPassSwitch()->text(), QString::fromUtf8(" Байпас EQ"));
        DialogClicker clicker;
        clicker.arm("resetCancel");
        // The slot is called directly and returns once the armed clicker has pressed Cancel.
        panel->on_deal_btn_Reset();
        QVERIFY(clicker.texts.contains(QString::fromUtf8(" Сброс EQ")));
        QVERIFY(clicker.texts.contains(QString::fromUtf8("Выбранный")));
        // Switching back must replace the Russian texts again on controls that already exist.
        panel->retranslate(0);
        QCOMPARE(panel->eqResetButton()->text(), QString(" EQ reset"));
        QCOMPARE(panel->eqPassSwitch()->text(), QString(" EQ pass"));
    }

    void scaledPanelDoublesTheDialog()
    {
        // Twice the design size of 925 x 300, so the dialog's 315 x 194 is expected as 630 x 388.
        host->resize(1850, 600);
        panel->resize(1850, 600);
        QVERIFY(panel->isScaled());
        DialogClicker clicker;
        clicker.arm("resetCancel");
        panel->on_deal_btn_Reset();
        QCOMPARE(clicker.size, QSize(630, 388));
    }

    void eqPassKeepsItsStateOverResize()
    {
        panel->setEqPass(1);
        panel->resize(1000, 330);
        QCOMPARE(panel->eqPassValue(), 1);
        // The value alone is not enough: the resize sets new sheets, and the switch must wear the
        // one for "on" and not fall back to the other.
        QVERIFY(wearsSheet(panel->eqPassSwitch(), panel->eqPassSwitch()->onStyle()));
    }

    // A resize restyles the lit band's edits; another band's show the same
    // look when that band is lit. The panel's sheet carries it: the edits
    // have none of their own.
    void litBandTakesTheSheetOfTheSize()
    {
        const QString before = StyleSheetMap["WidgetPassEdit"];
        // The map is changed before the resize, since that is when the panel reads it.
        StyleSheetMap["WidgetPassEdit"] = QStringLiteral("QLineEdit{font-size:15px;}");
        panel->resize(1000, 330);
        for (LineEditNum* e : {panel->frequencyEdit(1), panel->qEdit(1)}) {
            QVERIFY(e->styleSheet().isEmpty());
            // A sheet's font reaches a widget when it is polished, so this makes the size readable
            // without waiting for a paint.
            e->ensurePolished();
            QCOMPARE(e->font().pixelSize(), 15);
        }
        panel->on_ConfigLightChanged(7, true);
        QCOMPARE(panel->litFrequencyEdit(), panel->frequencyEdit(7));
        QVERIFY(!panel->frequencyEdit(7)->isHidden());
        for (LineEditNum* e : {panel->frequencyEdit(7), panel->qEdit(7)}) {
            e->ensurePolished();
            QCOMPARE(e->font().pixelSize(), 15);
        }
        StyleSheetMap["WidgetPassEdit"] = before;
    }

    void refreshReadsTheModel()
    {
        // A copy of the band's entry is changed, so its other values, Q among them, go back as
        // they were.
        CurveInfo info = *CurveDataManager::instance()->bandInfo(kChannel, 9);
        info.gain = -6;
        info.freq = 130;
        CurveDataManager::instance()->updateBand(kChannel, 9, info);
        // The row and the panel's own frequency edit both take the new values from the model, and
        // reading it sends nothing.
        panel->refreshFromCurveData();
        QCOMPARE(panel->row(9)->gainEdit()->value(), -6.f);
        QCOMPARE(panel->frequencyEdit(9)->value(), 130.f);
        QCOMPARE(sink.count(), 0);
    }

    void modesEnableTheRows()
    {
        // In the input view ten bands can be edited, so row 10 is the last enabled one and row 11
        // the first disabled.
        panel->setInputAndOutput(true);
        QVERIFY(!panel->row(11)->gainEdit()->isEnabled());
        QVERIFY(panel->row(10)->gainEdit()->isEnabled());
        panel->setInputAndOutput(false);
        QVERIFY(panel->row(11)->gainEdit()->isEnabled());
        panel->setGraphicEqMode(true);
        QVERIFY(!panel->row(3)->frequencyEdit()->isEnabled());
        // Setting the view enables rows again, but must not unlock the frequencies that graphic EQ
        // mode holds fixed: the gain in row 20 is open, its frequency is not.
        panel->setInputAndOutput(false);
        QVERIFY(panel->row(20)->gainEdit()->isEnabled());
        QVERIFY(!panel->row(20)->frequencyEdit()->isEnabled());
        panel->setGraphicEqMode(false);
        QVERIFY(panel->row(3)->frequencyEdit()->isEnabled());
    }
};

QTEST_MAIN(TestBandPanel)
#include "test_band_panel.moc"
