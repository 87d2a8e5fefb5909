// The crossover panel: one pending request per filter sent by the 400 ms
// tick, family and slope rules, bypass and its dialog, frequency types,
// records from the amplifier, gain, delay and phase, texts.
#include "PageTestSupport.h"

#include "app/DeviceLimitInfo.h"
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/RV278ModeFilePFInfo.h"
#include "eq/ChannelFreqTypeIndex.h"
#include "eq/CurveDataManager.h"
#include "pages/eq/WidgetPass_2.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/WidgetSliderGroup.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSlider>
#include "tests/support/EventTally.h"
#include "widgets/SheetFontSplit.h"

#include <QtTest>
#include <limits>

// Drives one WidgetPass_2 through its real widgets and compares what comes out: records caught by
// a sink, bands in the curve model, emitted signals, and the values and texts shown. A typical
// test types or drags, waits in tick() until the pending request is gone, then decodes the
// captured payload with filterAt(). Tests that expect silence wait a fixed time instead, long
// enough for two ticks. The bulk-load flag, frequency types, device limits and curve data are
// shared globals, so init() and cleanup() put them back around each test and each data row.
Q_DECLARE_METATYPE(RV278ModeFilePFInfo*)

namespace {
// Channels count from 1 here, while ChannelFreqTypeIndex counts from 0, so channel 4 uses entry 3.
constexpr int kChannel = 4;
// The low-pass of the channel is addressed as kHpfId + 1 throughout the tests, so the two module
// ids must stay next to each other, high-pass first.
const int kHpfId = channelModuleId(kChannel, CH_HPF);

// Copies the payload bytes into a struct rather than casting the pointer, so the byte buffer's
// alignment does not matter. Meant for crossover records only: a gain or phase record carries a
// different payload and would decode to nonsense.
RV278ModeFilePFInfo filterAt(const RequestData& r)
{
    RV278ModeFilePFInfo f;
    std::memcpy(&f, r.payload, sizeof f);
    return f;
}

// The frequency by value: the record is packed.
float hzOf(const RV278ModeFilePFInfo& f)
{
    // QCOMPARE takes its arguments by const reference, and a member of a packed struct may be
    // misaligned for that. The copy gives it an ordinary float.
    const float v = f.frequency;
    return v;
}

// Builds a filter record without checking anything, so tests can pass values the panel has to
// repair, such as slope 9 or family 3. Slope, family and bypass are narrowed to one byte each. The
// argument order is slope, type, bypass.
RV278ModeFilePFInfo pf(float hz, int slope, int type, int bypass)
{
    RV278ModeFilePFInfo f;
    f.frequency = hz;
    f.slope = quint8(slope);
    f.type = quint8(type);
    f.bypass = quint8(bypass);
    return f;
}

// Setting the text alone does not finish an edit in Qt; the Return key does. Tests read the box's
// value straight after this call, so the box must clamp and take the number while the key event is
// handled, as when "500" becomes 1000.
void typeInto(LineEditNum* edit, const QString& text)
{
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}
}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the slot of the same name, and init() and cleanup() run around each row, so no row sees
// the panel of another.
class TestCrossoverPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<Widget> host;
    // Owned by host through the Qt parent link and deleted with it. The pointer is good only from
    // init() to cleanup().
    WidgetPass_2* panel = nullptr;
    RecordSink sink;

    // Returns a reference into the curve model, not a snapshot, and dereferences the lookup
    // directly, so the channel's curve data must exist first. Tests that want to change a band
    // copy it and hand the copy to updateBand().
    const CurveInfo& band(int key) { return *CurveDataManager::instance()->bandInfo(kChannel, key); }
    // Waits until the tick has taken what is pending.
    void tick() { QTRY_VERIFY(!panel->requestPending()); }

private slots:
    void initTestCase()
    {
        initPageEnvironment();
        // QSignalSpy can store a signal argument only if its type is known to the meta-object
        // system. The evt_HLPFChanged checks read this pointer type back out of the spy.
        qRegisterMetaType<RV278ModeFilePFInfo*>();
    }
    // Order matters: the globals are reset and the curve bands created before the panel is built,
    // because refreshFromCurveData() reads those bands. A test that needs another starting point
    // changes it after this has run.
    void init()
    {
        BulkLoadFlag = false;
        ChannelFreqTypeIndex[kChannel - 1] = kFreqTypeIndexFull;
        g_deviceLimitInfo = DeviceLimitInfo();
        CurveDataManager::instance()->createChannelCurveData(kChannel);
        host = std::make_unique<Widget>();
        // 262 x 658 is the design size, at which the layout table holds and the bypass dialog
        // measures 335 x 194.
        host->resize(262, 658);
        panel = new WidgetPass_2(kHpfId, kChannel, host.get());
        // Connected before the first refresh, so a record sent while the panel fills itself would
        // be counted too. startState() relies on this when it expects none.
        connect(panel, &Widget::evt_dataChanged, &sink, &RecordSink::take);
        panel->refreshFromCurveData();
        host->show();
        // Language 0 gives the English texts that the other tests compare with, such as "24
        // dB/oct"; russianTexts() switches to 2.
        panel->retranslate(0);
    }
    // Runs after a failed test as well, so a test that stops while BulkLoadFlag is set or the
    // limits are altered does not spoil the next one. The host goes first, and the sink is emptied
    // after it, so nothing sent on destruction is carried over.
    void cleanup()
    {
        host.reset();
        sink.clear();
        BulkLoadFlag = false;
        g_deviceLimitInfo = DeviceLimitInfo();
    }

    // A resize that leaves the sheets' texts as they are restyles nothing;
    // one under rescaled sheets restyles the read-outs.
    void resizeRestylesOnlyForNewSheets()
    {
        QWidget* edit = panel->highHzGroup()->edit();
        EventTally changes{QEvent::StyleChange};
        changes.watch(edit);
        // Old and new size are equal and the event is sent directly, so the resize handler runs
        // without any change of geometry. What happens afterwards can then come only from the
        // sheets.
        QResizeEvent same(panel->size(), panel->size());
        QCoreApplication::sendEvent(panel, &same);
        QCOMPARE(changes.total(QEvent::StyleChange), 0);

        // A guard object, because a failing QCOMPARE returns from the test at once. Its destructor
        // restores the global map on that path too; otherwise later panels would be built with the
        // altered sheet.
        struct Sheets {
            const QMap<QString, QString> saved = StyleSheetMap;
            ~Sheets() { StyleSheetMap = saved; }
        } sheets;
        // The read-outs' sheet as a wider window rescales it: the read-outs
        // take the new size as their font, and keep their style.
        // Their rules stand, by name, in the panel's sheet: none of their own.
        QVERIFY(edit->styleSheet().isEmpty());
        const QString sheetBefore = panel->styleSheet();
        // Edits the stored sheet in place. If the text "font-size:10px" were no longer in it,
        // nothing would be replaced and the check for 15 pixels below would fail.
        StyleSheetMap["WidgetPassEdit"].replace("font-size:10px", "font-size:15px");
        QCoreApplication::sendEvent(panel, &same);
        QCOMPARE(changes.total(QEvent::StyleChange), 0);
        QCOMPARE(panel->styleSheet(), sheetBefore);
        QCOMPARE(edit->font().pixelSize(), 15);
        // Any other change of the sheet restyles them.
        StyleSheetMap["WidgetPassEdit"].replace("#E6EAF0", "#E6EAF1");
        QCoreApplication::sendEvent(panel, &same);
        QVERIFY(changes.total(QEvent::StyleChange) > 0);
        QVERIFY(panel->styleSheet().contains("#E6EAF1"));
        // The font size is kept out of the panel's sheet even when the sheet is set anew for the
        // colour. It reaches the edit through its font, which is why the last check still finds 15
        // pixels.
        QVERIFY(!panel->styleSheet().contains("font-size:15px"));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor("#E6EAF1"));
        QCOMPARE(edit->font().pixelSize(), 15);
    }

    void startState()
    {
        QCOMPARE(panel->highHzGroup()->edit()->text(), QString("20 Hz"));
        QCOMPARE(panel->lowHzGroup()->edit()->text(), QString("20000 Hz"));
        QCOMPARE(panel->highTypeText()->text(), QString("Bessel"));
        QCOMPARE(panel->lowTypeText()->text(), QString("Bessel"));
        QCOMPARE(panel->highSlopeText()->text(), QString("24 dB/oct"));
        QCOMPARE(panel->lowSlopeText()->text(), QString("24 dB/oct"));
        QCOMPARE(panel->highBypassSwitch()->value(), 0);
        QCOMPARE(panel->lowBypassSwitch()->value(), 0);
        // The model's filter type combines kind and slope, so it has to follow the slope slider:
        // position 4 stands for 4 x 6 = 24 dB/oct.
        QCOMPARE(band(BAND_KEY_HPF).filterType, int(EQ_HPF_24));
        QCOMPARE(band(BAND_KEY_LPF).filterType, int(EQ_LPF_24));
        for (Combobox* c : panel->findChildren<Combobox*>())
            QVERIFY(!c->isVisible());
        QCOMPARE(panel->size(), QSize(262, 658));
        // Two ticks of 400 ms take 800 ms, so after 900 ms a request left pending by construction
        // would have reached the sink.
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Where the panel places its visible controls at the design size.
    void layoutAtTheDesignSize_data()
    {
        // Qt Test calls the _data slot before init() has built the panel for these rows, so a row
        // cannot hold a widget pointer. It names the control, and the test looks the name up once
        // the panel exists.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("HPF label") << "high label" << QRect(17, 26, 40, 14);
        QTest::newRow("LPF label") << "low label" << QRect(17, 210, 40, 14);
        QTest::newRow("HPF bypass") << "high bypass" << QRect(90, 16, 56, 29);
        QTest::newRow("LPF bypass") << "low bypass" << QRect(90, 202, 56, 29);
        QTest::newRow("HPF frequency") << "high group" << QRect(16, 42, 260, 50);
        QTest::newRow("LPF frequency") << "low group" << QRect(16, 228, 260, 50);
        QTest::newRow("HPF family label") << "high type label" << QRect(16, 109, 33, 14);
        QTest::newRow("LPF family label") << "low type label" << QRect(16, 292, 33, 14);
        QTest::newRow("HPF family slider") << "high type slider" << QRect(77, 102, 110, 29);
        QTest::newRow("LPF family slider") << "low type slider" << QRect(77, 284, 110, 29);
        QTest::newRow("HPF family text") << "high type text" << QRect(191, 102, 70, 29);
        QTest::newRow("LPF family text") << "low type text" << QRect(191, 284, 70, 29);
        QTest::newRow("HPF slope label") << "high slope label" << QRect(16, 142, 37, 14);
        QTest::newRow("LPF slope label") << "low slope label" << QRect(16, 325, 37, 14);
        QTest::newRow("HPF slope slider") << "high slope slider" << QRect(77, 135, 110, 29);
        QTest::newRow("LPF slope slider") << "low slope slider" << QRect(77, 318, 110, 29);
        QTest::newRow("HPF slope text") << "high slope text" << QRect(191, 135, 70, 29);
        QTest::newRow("LPF slope text") << "low slope text" << QRect(191, 318, 70, 29);
        QTest::newRow("gain label") << "gain label" << QRect(0, 395, 76, 14);
        QTest::newRow("gain slider") << "gain slider" << QRect(77, 390, 111, 25);
        QTest::newRow("gain edit") << "gain edit" << QRect(192, 390, 70, 26);
        QTest::newRow("delay label") << "delay label" << QRect(0, 420, 76, 26);
        QTest::newRow("delay slider") << "delay slider" << QRect(62, 420, 101, 25);
        QTest::newRow("delay edit") << "delay edit" << QRect(163, 420, 69, 26);
        QTest::newRow("phase switch") << "phase" << QRect(234, 420, 28, 26);
    }

    // The map is rebuilt for each row because each row has a new panel. A name that is not in the
    // map yields null, which is caught with the name printed before the geometry is read.
    // geometry() is relative to the control's parent widget.
    void layoutAtTheDesignSize()
    {
        QFETCH(QString, control);
        QFETCH(QRect, expected);
        const QMap<QString, QWidget*> controls = {
            {"high label", panel->highBlockLabel()},       {"low label", panel->lowBlockLabel()},
            {"high bypass", panel->highBypassSwitch()},    {"low bypass", panel->lowBypassSwitch()},
            {"high group", panel->highHzGroup()},          {"low group", panel->lowHzGroup()},
            {"high type label", panel->highTypeLabel()},   {"low type label", panel->lowTypeLabel()},
            {"high type slider", panel->highTypeSlider()}, {"low type slider", panel->lowTypeSlider()},
            {"high type text", panel->highTypeText()},     {"low type text", panel->lowTypeText()},
            {"high slope label", panel->highSlopeLabel()}, {"low slope label", panel->lowSlopeLabel()},
            {"high slope slider", panel->highSlopeSlider()}, {"low slope slider", panel->lowSlopeSlider()},
            {"high slope text", panel->highSlopeText()},   {"low slope text", panel->lowSlopeText()},
            {"gain label", panel->gainLabel()},            {"gain slider", panel->gainSlider()},
            {"gain edit", panel->gainEdit()},              {"delay label", panel->delayLabel()},
            {"delay slider", panel->delaySlider()},        {"delay edit", panel->delayEdit()},
            {"phase", panel->phaseButton()},
        };
        QWidget* w = controls.value(control);
        QVERIFY2(w, qPrintable(control));
        QCOMPARE(w->geometry(), expected);
    }

    // Both edits are made without returning to the event loop for a tick, so the second overwrites
    // the first: 100 is never sent, and a single record with 200 leaves. The untouched fields
    // travel along with it, slope 4 and family 1 (Bessel), as the panel started.
    void dragWithinOnePeriodSendsTheLastValue()
    {
        QSignalSpy pair(panel, &WidgetPass_2::evt_HLPFChanged);
        typeInto(panel->highHzGroup()->edit(), "100");
        typeInto(panel->highHzGroup()->edit(), "200");
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).payloadType, int(PAYLOAD_CROSSOVER));
        QCOMPARE(sink.at(0).moduleId, kHpfId);
        const RV278ModeFilePFInfo f = filterAt(sink.at(0));
        QCOMPARE(hzOf(f), 200.f);
        QCOMPARE(int(f.slope), 4);
        QCOMPARE(int(f.type), 1);
        QCOMPARE(int(f.bypass), 0);
        QCOMPARE(pair.count(), 1);
        // Points to two filters, high-pass at 0 and low-pass at 1, whichever one was edited. The
        // spy stores the pointer and not the pair, so the memory behind it must still be valid
        // when the test reads it after the tick.
        auto* sent = pair.at(0).at(1).value<RV278ModeFilePFInfo*>();
        QCOMPARE(pair.at(0).at(0).toInt(), kChannel);
        QCOMPARE(hzOf(sent[0]), 200.f);
        QCOMPARE(hzOf(sent[1]), 20000.f);
        QCOMPARE(band(BAND_KEY_HPF).freq, 200.f);
    }

    // Both filters edited in one period: both leave, the high-pass first,
    // followed by one pair report.
    void bothFiltersInOnePeriod()
    {
        QSignalSpy pair(panel, &WidgetPass_2::evt_HLPFChanged);
        typeInto(panel->highHzGroup()->edit(), "80");
        typeInto(panel->lowHzGroup()->edit(), "5000");
        tick();
        QCOMPARE(sink.count(), 2);
        QCOMPARE(sink.at(0).moduleId, kHpfId);
        QCOMPARE(hzOf(filterAt(sink.at(0))), 80.f);
        QCOMPARE(sink.at(1).moduleId, kHpfId + 1);
        QCOMPARE(hzOf(filterAt(sink.at(1))), 5000.f);
        QCOMPARE(pair.count(), 1);
    }

    // The edit is made first and the flag set afterwards, so the request is already pending when
    // the tick finds the bulk load. The tick must clear it without sending.
    void tickDuringBulkLoadDropsTheEdit()
    {
        typeInto(panel->lowHzGroup()->edit(), "3000");
        BulkLoadFlag = true;
        tick();
        BulkLoadFlag = false;
        // With the flag down again, two more ticks pass. This shows that the edit was dropped and
        // not merely postponed.
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Slope 3 is 18 dB/oct, which Linkwitz does not have, so choosing family 0 moves the slider to
    // 2. The text, the model's filter type, its q and the record sent must all follow that move.
    // The slider's single step becomes 2, so keyboard steps stay on even positions.
    void linkwitzCoercesTheSlope()
    {
        panel->highSlopeSlider()->setValue(3);
        panel->highTypeSlider()->setValue(0);
        QCOMPARE(panel->highSlopeSlider()->value(), 2);
        QCOMPARE(panel->highSlopeText()->text(), QString("12 dB/oct"));
        QCOMPARE(panel->highSlopeSlider()->singleStep(), 2);
        QCOMPARE(band(BAND_KEY_HPF).filterType, int(EQ_HPF_12));
        QCOMPARE(band(BAND_KEY_HPF).q, 0.64f);
        tick();
        const RV278ModeFilePFInfo f = filterAt(sink.at(sink.count() - 1));
        QCOMPARE(int(f.slope), 2);
        QCOMPARE(int(f.type), 0);
    }

    // Linkwitz has even slopes only: the filter takes the even one next to
    // its slope and stays on (6 dB/oct becomes 12, not off).
    void linkwitzTakesAnEvenSlope_data()
    {
        // An odd slope goes down by one: 3 to 2, 5 to 4, 7 to 6. Slope 1 is the exception and goes
        // up to 2, because 0 would switch the filter off. An even slope such as 8 stays as it is.
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("HPF 6 dB/oct") << true << 1 << 2 << "12 dB/oct" << int(EQ_HPF_12);
        QTest::newRow("HPF 18 dB/oct") << true << 3 << 2 << "12 dB/oct" << int(EQ_HPF_12);
        QTest::newRow("HPF 30 dB/oct") << true << 5 << 4 << "24 dB/oct" << int(EQ_HPF_24);
        QTest::newRow("HPF 42 dB/oct") << true << 7 << 6 << "36 dB/oct" << int(EQ_HPF_36);
        QTest::newRow("HPF 48 dB/oct") << true << 8 << 8 << "48 dB/oct" << int(EQ_HPF_48);
        QTest::newRow("LPF 6 dB/oct") << false << 1 << 2 << "12 dB/oct" << int(EQ_LPF_12);
    }

    void linkwitzTakesAnEvenSlope()
    {
        QFETCH(bool, high);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, text);
        QFETCH(int, code);
        const int key = high ? BAND_KEY_HPF : BAND_KEY_LPF;
        QSlider* slope = high ? panel->highSlopeSlider() : panel->lowSlopeSlider();
        const float hz = high ? 150.f : 6000.f;
        typeInto((high ? panel->highHzGroup() : panel->lowHzGroup())->edit(), QString::number(hz));
        // Frequency and starting slope are sent and cleared away first, so the single record
        // counted further down can come only from the change of family.
        slope->setValue(before);
        tick();
        sink.clear();
        QSignalSpy marker(panel, &WidgetPass_2::H_L_Btn_Switch);
        (high ? panel->highTypeSlider() : panel->lowTypeSlider())->setValue(CROSSOVER_LINKWITZ);
        QCOMPARE(slope->value(), after);
        QCOMPARE((high ? panel->highSlopeText() : panel->lowSlopeText())->text(), text);
        QCOMPARE(band(key).filterType, code);
        QCOMPARE(band(key).crossoverSlope, after);
        QCOMPARE(int((high ? panel->hpfInfo() : panel->lpfInfo()).slope), after);
        QCOMPARE(high ? panel->highInactive() : panel->lowInactive(), 0);
        QVERIFY((high ? panel->highHzGroup() : panel->lowHzGroup())->isEnabled());
        // The second argument is 0 when a filter is reported as off. No report caused by the
        // change of family may say so, not even a brief one followed by a correction; having no
        // report at all is fine.
        for (const auto& args : marker)
            QVERIFY(args.at(1).toInt() != 0);
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).moduleId, high ? kHpfId : kHpfId + 1);
        QCOMPARE(int(filterAt(sink.at(0)).slope), after);
        QCOMPARE(int(filterAt(sink.at(0)).type), int(CROSSOVER_LINKWITZ));
        QCOMPARE(hzOf(filterAt(sink.at(0))), hz);
        // A parking would be due 100 ms after the change: the band stays.
        QTest::qWait(3 * WidgetPass_2::kParkMs);
        QCOMPARE(band(key).freq, hz);
    }

    // While the Linkwitz handle is held odd positions pass by; what was
    // pending before stays pending.
    void oddLinkwitzPositionKeepsOtherEdits()
    {
        // The filter starts at slope 4. With the handle held at 5 the text stays at 24 dB/oct, and
        // the high-pass makes no request of its own. The one record that leaves is the low-pass
        // edit made before the drag, which the skipped position must not discard.
        panel->highTypeSlider()->setValue(0);
        tick();
        sink.clear();
        typeInto(panel->lowHzGroup()->edit(), "4000");
        panel->highSlopeSlider()->setSliderDown(true);
        panel->highSlopeSlider()->setSliderPosition(5);
        QCOMPARE(panel->highSlopeText()->text(), QString("24 dB/oct"));
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).moduleId, kHpfId + 1);
        QCOMPARE(hzOf(filterAt(sink.at(0))), 4000.f);
        panel->highSlopeSlider()->setSliderDown(false);
    }

    // A Linkwitz handle let go on an odd position goes to the slope shown:
    // shown, drawn, sent and saved agree.
    void linkwitzSlopeSnapsOnRelease_data()
    {
        // The path lists the positions the handle passes through, starting from 4. The last even
        // position reached counts, not the nearest one: over 5 and 6 to 7 gives 6, over 3 and 2 to
        // 1 gives 2, and a move to 3 or 5 alone gives 4 again.
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("slope");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("4 to 5") << QList<int>{5} << 4 << "24 dB/oct" << int(EQ_HPF_24);
        QTest::newRow("4 to 3") << QList<int>{3} << 4 << "24 dB/oct" << int(EQ_HPF_24);
        QTest::newRow("4 over 6 to 7") << QList<int>{5, 6, 7} << 6 << "36 dB/oct" << int(EQ_HPF_36);
        QTest::newRow("4 over 2 to 1") << QList<int>{3, 2, 1} << 2 << "12 dB/oct" << int(EQ_HPF_12);
        QTest::newRow("4 to 6") << QList<int>{5, 6} << 6 << "36 dB/oct" << int(EQ_HPF_36);
    }

    void linkwitzSlopeSnapsOnRelease()
    {
        QFETCH(QList<int>, path);
        QFETCH(int, slope);
        QFETCH(QString, text);
        QFETCH(int, code);
        panel->highTypeSlider()->setValue(CROSSOVER_LINKWITZ);
        typeInto(panel->highHzGroup()->edit(), "120");
        tick();
        sink.clear();
        QSlider* s = panel->highSlopeSlider();
        // A drag as the slider sees one: pressed, moved, let go.
        s->setSliderDown(true);
        for (int p : path)
            s->setSliderPosition(p);
        // Letting go is what moves the handle from an odd position to the even slope already
        // shown. The checks follow without a wait, so slider, text, model and record must agree as
        // soon as the release has been handled.
        s->setSliderDown(false);
        QCOMPARE(s->value(), slope);
        QCOMPARE(panel->highSlopeText()->text(), text);
        QCOMPARE(band(BAND_KEY_HPF).filterType, code);
        QCOMPARE(band(BAND_KEY_HPF).crossoverSlope, slope);
        QCOMPARE(int(panel->hpfInfo().slope), slope);
        tick();
        // A record must leave even in the rows where the slope ends where it began, such as 4 to
        // 5. Only the last record is compared, since that one decides what the amplifier keeps.
        QVERIFY(sink.count() >= 1);
        QCOMPARE(int(filterAt(sink.at(sink.count() - 1)).slope), slope);
        // The next edit of the filter carries the same slope.
        sink.clear();
        typeInto(panel->highHzGroup()->edit(), "130");
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(int(filterAt(sink.at(0)).slope), slope);
    }

    // Slope 0 means off. It locks the family, the frequency and the bypass but leaves the slope
    // slider enabled, because that slider is the way back on.
    void slopeOffParksTheFilter()
    {
        typeInto(panel->highHzGroup()->edit(), "150");
        QSignalSpy marker(panel, &WidgetPass_2::H_L_Btn_Switch);
        panel->highSlopeSlider()->setValue(0);
        QVERIFY(!panel->highTypeSlider()->isEnabled());
        QVERIFY(!panel->highHzGroup()->isEnabled());
        QVERIFY(!panel->highBypassSwitch()->isEnabled());
        QVERIFY(panel->highSlopeSlider()->isEnabled());
        // The first argument of H_L_Btn_Switch tells the filter, true for the high-pass and false
        // for the low-pass. The second is 0 when that filter is inactive.
        QCOMPARE(marker.last().at(0).toBool(), true);
        QCOMPARE(marker.last().at(1).toInt(), 0);
        QCOMPARE(panel->highInactive(), 1);
        tick();
        QCOMPARE(int(filterAt(sink.at(sink.count() - 1)).slope), 0);
        // The amplifier still gets the user's 150 Hz together with slope 0. Only the band in the
        // curve model moves to the parked frequency, and it does so a moment later, hence the
        // retrying compare below.
        QCOMPARE(hzOf(filterAt(sink.at(sink.count() - 1))), 150.f);
        QTRY_COMPARE(band(BAND_KEY_HPF).freq, WidgetPass_2::kParkedHpfHz);
    }

    // Switched back on before the parking is due: the parking does nothing,
    // and the filter counts as active again.
    void slopeBackOnCancelsTheParking()
    {
        // Slope 0 schedules the parking and slope 6 (36 dB/oct) follows before it is due. The 300
        // ms wait is longer than the parking delay, so a parking that was still carried out would
        // have moved the band away from 150 Hz by then.
        typeInto(panel->highHzGroup()->edit(), "150");
        panel->highSlopeSlider()->setValue(0);
        panel->highSlopeSlider()->setValue(6);
        QCOMPARE(panel->highInactive(), 0);
        QVERIFY(panel->highHzGroup()->isEnabled());
        QTest::qWait(300);
        QCOMPARE(band(BAND_KEY_HPF).freq, 150.f);
        QCOMPARE(band(BAND_KEY_HPF).filterType, int(EQ_HPF_36));
    }

    void highPassBypassDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("OK") << "bypassOk" << true;
        QTest::newRow("Cancel") << "bypassCancel" << false;
        QTest::newRow("closed") << "" << false;
    }

    void highPassBypassDialog()
    {
        QFETCH(QString, button);
        QFETCH(bool, confirmed);
        typeInto(panel->highHzGroup()->edit(), "90");
        typeInto(panel->lowHzGroup()->edit(), "6000");
        // The clicker has to be armed before the click, because the dialog opens and closes while
        // the click is being handled: the next line already expects it to have been seen.
        DialogClicker clicker;
        clicker.arm(button);
        QTest::mouseClick(panel->highBypassSwitch(), Qt::LeftButton);
        QVERIFY(clicker.seen);
        QCOMPARE(clicker.size, QSize(335, 194));
        QVERIFY(clicker.texts.contains("The high-pass filter will be disabled."));
        QCOMPARE(panel->highBypassSwitch()->value(), confirmed ? 1 : 0);
        QCOMPARE(panel->highInactive(), confirmed ? 1 : 0);
        // Confirming sends the two waiting edits at once, before any tick, so they leave without
        // the bypass. Cancelling or closing leaves them to the normal tick.
        if (confirmed)
            QCOMPARE(sink.count(), 2);  // the edits made before the dialog, at once
        tick();
        // The edits pending before the dialog always leave.
        QVERIFY(sink.count() >= 2);
        QCOMPARE(hzOf(filterAt(sink.at(0))), 90.f);
        QCOMPARE(hzOf(filterAt(sink.at(1))), 6000.f);
        // Once confirmed, the bypass is a third record for the high-pass. The first record still
        // says 90 Hz, so the amplifier learns the last frequency before the filter is switched
        // off.
        if (confirmed) {
            QCOMPARE(sink.count(), 3);
            QCOMPARE(sink.at(2).moduleId, kHpfId);
            QCOMPARE(int(filterAt(sink.at(2)).bypass), 1);
            QVERIFY(!panel->highHzGroup()->isEnabled());
            QTRY_COMPARE(band(BAND_KEY_HPF).freq, WidgetPass_2::kParkedHpfHz);
        } else {
            QCOMPARE(sink.count(), 2);
            QCOMPARE(int(filterAt(sink.at(0)).bypass), 0);
            QVERIFY(panel->highHzGroup()->isEnabled());
            // After a cancelled dialog the wait covers the parking delay, to show that the band
            // was not parked and still stands at 90 Hz.
            QTest::qWait(200);
            QCOMPARE(band(BAND_KEY_HPF).freq, 90.f);
        }
    }

    // Confirming sends waiting edits early only if there are any, so the sink is still empty right
    // after the click. The bypass itself waits for the tick like any other edit.
    void bypassDialogWithNothingPendingSendsOnlyTheBypass()
    {
        DialogClicker clicker;
        clicker.arm("bypassOk");
        QTest::mouseClick(panel->highBypassSwitch(), Qt::LeftButton);
        QCOMPARE(sink.count(), 0);
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(int(filterAt(sink.at(0)).bypass), 1);
    }

    // Twice the design size in both directions must give a dialog of twice its size: 335 x 194
    // becomes 670 x 388. Cancelling is enough, since only the size is of interest.
    void scaledPanelDoublesTheBypassDialog()
    {
        host->resize(524, 1316);
        panel->resize(524, 1316);
        QVERIFY(panel->isScaled());
        DialogClicker clicker;
        clicker.arm("bypassCancel");
        QTest::mouseClick(panel->highBypassSwitch(), Qt::LeftButton);
        QCOMPARE(clicker.size, QSize(670, 388));
    }

    // Unlike the high-pass, the low-pass is bypassed by the click alone. No clicker is armed here,
    // and lowInactive() is already 1 on the next line.
    void lowPassBypassNeedsNoDialog()
    {
        QSignalSpy marker(panel, &WidgetPass_2::H_L_Btn_Switch);
        QTest::mouseClick(panel->lowBypassSwitch(), Qt::LeftButton);
        QCOMPARE(panel->lowInactive(), 1);
        QCOMPARE(marker.last().at(0).toBool(), false);
        QCOMPARE(marker.last().at(1).toInt(), 0);
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).moduleId, kHpfId + 1);
        QCOMPARE(int(filterAt(sink.at(0)).bypass), 1);
        QTRY_COMPARE(band(BAND_KEY_LPF).freq, WidgetPass_2::kParkedLpfHz);
    }

    // A change for channel 5 must leave this panel at 20 Hz. Type 1 on its own channel puts the
    // high-pass at 2200 Hz, and from then on a typed 500 is raised to 1000. Type 2 sets both
    // filters, 300 and 2200 Hz. The typed edit is sent and cleared first, so the final silence
    // concerns only the change of type.
    void frequencyType()
    {
        panel->on_freqTypeChanged(kChannel + 1, 1);
        QCOMPARE(panel->highHz(), 20.f);
        panel->on_freqTypeChanged(kChannel, 1);
        QCOMPARE(panel->highHz(), 2200.f);
        QCOMPARE(panel->lowHz(), 20000.f);
        QCOMPARE(band(BAND_KEY_HPF).freq, 2200.f);
        QCOMPARE(panel->highHzGroup()->edit()->value(), 2200.f);
        panel->highHzGroup()->edit()->setFocus();
        typeInto(panel->highHzGroup()->edit(), "500");
        QCOMPARE(panel->highHzGroup()->edit()->value(), 1000.f);
        tick();
        sink.clear();
        panel->on_freqTypeChanged(kChannel, 2);
        QCOMPARE(panel->highHz(), 300.f);
        QCOMPARE(panel->lowHz(), 2200.f);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Limits from the amplifier are used only where they are frequencies.
    void frequencyTypeWithBrokenDeviceLimits()
    {
        // Each limit is unusable in another way: not a number, far above the audible range, and a
        // minimum above 20000 Hz. The panel must fall back to the frequencies it uses without
        // device limits, 2200, 2200 and 20 Hz. NaN compares false with everything, so a range test
        // has to be written to reject it.
        g_deviceLimitInfo.highHpf = std::numeric_limits<float>::quiet_NaN();
        g_deviceLimitInfo.midLpf = 1e9f;
        g_deviceLimitInfo.minFreq = 30000;
        panel->on_freqTypeChanged(kChannel, 1);
        QCOMPARE(panel->highHz(), 2200.f);
        panel->on_freqTypeChanged(kChannel, 2);
        QCOMPARE(panel->lowHz(), 2200.f);
        panel->on_freqTypeChanged(kChannel, 3);
        QCOMPARE(panel->highHz(), 20.f);
    }

    void recordRepair_data()
    {
        // A frequency that cannot be used goes to the end where the filter lets everything pass,
        // not to the nearest limit: 1e20 Hz for the high-pass becomes 20, and 0.00001 Hz for the
        // low-pass becomes 20000. An unknown slope becomes 4 and an unknown family becomes Bessel.
        // Slope and family of a row apply to the high-pass only.
        QTest::addColumn<float>("hpfHz");
        QTest::addColumn<float>("lpfHz");
        QTest::addColumn<int>("slope");
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("shownHpf");
        QTest::addColumn<float>("shownLpf");
        QTest::addColumn<QString>("slopeText");
        QTest::addColumn<QString>("typeText");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("slope 9, family 3, NaN") << nan << 20000.f << 9 << 3 << 20.f << 20000.f << "24 dB/oct" << "Bessel";
        QTest::newRow("1e20 Hz") << 1e20f << 20000.f << 2 << 2 << 20.f << 20000.f << "12 dB/oct" << "Butterworth";
        QTest::newRow("LPF 0.00001 Hz") << 100.f << 0.00001f << 4 << 0 << 100.f << 20000.f << "24 dB/oct" << "Linkwitz";
        QTest::newRow("LPF NaN") << 100.f << nan << 4 << 1 << 100.f << 20000.f << "24 dB/oct" << "Bessel";
        QTest::newRow("infinite") << inf << -inf << 4 << 1 << 20.f << 20000.f << "24 dB/oct" << "Bessel";
        QTest::newRow("out of range") << 5.f << 30000.f << 4 << 1 << 20.f << 20000.f << "24 dB/oct" << "Bessel";
    }

    void recordRepair()
    {
        QFETCH(float, hpfHz);
        QFETCH(float, lpfHz);
        QFETCH(int, slope);
        QFETCH(int, type);
        QFETCH(float, shownHpf);
        QFETCH(float, shownLpf);
        QFETCH(QString, slopeText);
        QFETCH(QString, typeText);
        typeInto(panel->lowHzGroup()->edit(), "7000");  // pending edit: dropped by the record
        RV278ModeFilePFInfo pair[2] = {pf(hpfHz, slope, type, 0), pf(lpfHz, 4, 1, 0)};
        panel->applyPFInfo(pair);
        QCOMPARE(panel->highHzGroup()->edit()->value(), shownHpf);
        QCOMPARE(panel->lowHzGroup()->edit()->value(), shownLpf);
        QCOMPARE(panel->highHz(), shownHpf);
        QCOMPARE(band(BAND_KEY_HPF).freq, shownHpf);
        QCOMPARE(band(BAND_KEY_LPF).freq, shownLpf);
        QCOMPARE(panel->highSlopeText()->text(), slopeText);
        QCOMPARE(panel->highTypeText()->text(), typeText);
        // applyPFInfo() writes the repaired values back into the caller's array, so whoever passed
        // the record continues with the same numbers the panel shows.
        QCOMPARE(hzOf(pair[0]), shownHpf);
        // Two things must stay unsent here: the repaired record, which came from the amplifier,
        // and the 7000 Hz edit that was waiting when the record arrived.
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    void recordWithBypassedHighPass()
    {
        QSignalSpy marker(panel, &WidgetPass_2::H_L_Btn_Switch);
        RV278ModeFilePFInfo pair[2] = {pf(120, 4, 1, 1), pf(8000, 4, 1, 0)};
        panel->applyPFInfo(pair);
        QCOMPARE(panel->highBypassSwitch()->value(), 1);
        QVERIFY(!panel->highHzGroup()->isEnabled());
        // Keeps the state from the last report about the high-pass. Starting with true makes the
        // test fail if no such report comes at all.
        bool highOn = true;
        for (const auto& args : marker)
            if (args.at(0).toBool())
                highOn = args.at(1).toInt() != 0;
        QVERIFY(!highOn);
        // Only the band in the curve model is parked. The panel's own frequency and record stay at
        // 120 Hz, so the value from the amplifier is not lost while the filter is bypassed.
        QTRY_COMPARE(band(BAND_KEY_HPF).freq, WidgetPass_2::kParkedHpfHz);
        QCOMPARE(panel->highHz(), 120.f);
        QCOMPARE(hzOf(panel->hpfInfo()), 120.f);
        QCOMPARE(int(panel->hpfInfo().bypass), 1);
        QCOMPARE(int(panel->lpfInfo().slope), 4);
    }

    // Slope 0 in a record has the same effect as moving the slope slider to 0: the controls are
    // locked and the band is parked. The parking is a matter of the drawn curve, so nothing is
    // sent back.
    void recordWithHighPassOff()
    {
        RV278ModeFilePFInfo pair[2] = {pf(120, 0, 1, 0), pf(8000, 4, 1, 0)};
        panel->applyPFInfo(pair);
        QVERIFY(!panel->highTypeSlider()->isEnabled());
        QVERIFY(!panel->highHzGroup()->isEnabled());
        QVERIFY(!panel->highBypassSwitch()->isEnabled());
        QCOMPARE(panel->highSlopeText()->text(), QString("OFF"));
        QTRY_COMPARE(band(BAND_KEY_HPF).freq, WidgetPass_2::kParkedHpfHz);
        QCOMPARE(sink.count(), 0);
    }

    // A record whose filters cross: each box shows what the panel keeps,
    // draws and saves, and focus leaving a box with nothing typed sends nothing.
    void crossedRecordKeepsWhatItShows_data()
    {
        // With 5000 and 1000 Hz the low-pass bypass decides who gives way. If the low-pass is
        // active it is raised to 5000, whether or not the high-pass is bypassed. If it is
        // bypassed, the high-pass comes down to 1000.
        QTest::addColumn<float>("hpfHz");
        QTest::addColumn<float>("lpfHz");
        QTest::addColumn<int>("highBypass");
        QTest::addColumn<int>("lowBypass");
        QTest::addColumn<float>("keptHpf");
        QTest::addColumn<float>("keptLpf");
        QTest::newRow("not crossed") << 1000.f << 5000.f << 0 << 0 << 1000.f << 5000.f;
        // The low-pass cannot stand below the high-pass...
        QTest::newRow("both active") << 5000.f << 1000.f << 0 << 0 << 5000.f << 5000.f;
        QTest::newRow("HPF bypassed") << 5000.f << 1000.f << 1 << 0 << 5000.f << 5000.f;
        // ...and the high-pass stops at a bypassed low-pass.
        QTest::newRow("LPF bypassed") << 5000.f << 1000.f << 0 << 1 << 1000.f << 1000.f;
        QTest::newRow("both bypassed") << 5000.f << 1000.f << 1 << 1 << 1000.f << 1000.f;
    }

    void crossedRecordKeepsWhatItShows()
    {
        QFETCH(float, hpfHz);
        QFETCH(float, lpfHz);
        QFETCH(int, highBypass);
        QFETCH(int, lowBypass);
        QFETCH(float, keptHpf);
        QFETCH(float, keptLpf);
        RV278ModeFilePFInfo pair[2] = {pf(hpfHz, 4, 1, highBypass), pf(lpfHz, 4, 1, lowBypass)};
        panel->applyPFInfo(pair);
        LineEditNum* high = panel->highHzGroup()->edit();
        LineEditNum* low = panel->lowHzGroup()->edit();
        // For each filter, the box's value, its text, the panel's frequency and its record must be
        // one and the same number, and the high-pass may not stand above the low-pass. It runs
        // once after the record and again after the focus changes.
        const auto agree = [&]() {
            QCOMPARE(high->value(), panel->highHz());
            QCOMPARE(high->text(), QString::number(double(panel->highHz()), 'f', 0) + " Hz");
            QCOMPARE(hzOf(panel->hpfInfo()), panel->highHz());
            QCOMPARE(low->value(), panel->lowHz());
            QCOMPARE(low->text(), QString::number(double(panel->lowHz()), 'f', 0) + " Hz");
            QCOMPARE(hzOf(panel->lpfInfo()), panel->lowHz());
            QVERIFY(panel->highHz() <= panel->lowHz());
        };
        agree();
        // A failing QCOMPARE inside the lambda returns only from the lambda, so the test has to
        // ask for the failure itself before it goes on.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(panel->highHz(), keptHpf);
        QCOMPARE(panel->lowHz(), keptLpf);
        // The band of a bypassed filter gets parked, so its frequency in the model is compared
        // only while the filter is active.
        if (highBypass == 0)
            QCOMPARE(band(BAND_KEY_HPF).freq, keptHpf);
        if (lowBypass == 0)
            QCOMPARE(band(BAND_KEY_LPF).freq, keptLpf);
        for (LineEditNum* edit : {high, low}) {
            // Focus events are sent directly, so the test does not depend on which window is
            // active. Losing focus ends an edit in the box, and with nothing typed that must not
            // count as a change.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &in);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &out);
        }
        // Returns at once if nothing is pending. If leaving a box had made a request, this would
        // wait for it to be sent and the count below would catch it.
        tick();
        QCOMPARE(sink.count(), 0);
        agree();
    }

    // A tweeter output's high-pass cannot go below its limit: a record below
    // it is kept at the limit the box shows, and the next edit sends that.
    void tweeterRecordBelowTheLimit()
    {
        // The type is set only in the global table and not through on_freqTypeChanged(), so
        // applyPFInfo() has to take the limit from there. The 500 Hz of the record becomes 1000 in
        // the box, the panel, the model and the panel's record.
        ChannelFreqTypeIndex[kChannel - 1] = kFreqTypeIndexHigh;
        QSignalSpy reported(panel, &WidgetPass_2::evt_HLPFChanged);
        RV278ModeFilePFInfo pair[2] = {pf(500, 4, 1, 0), pf(20000, 4, 1, 0)};
        panel->applyPFInfo(pair);
        QCOMPARE(panel->highHzGroup()->edit()->value(), 1000.f);
        QCOMPARE(panel->highHz(), 1000.f);
        QCOMPARE(band(BAND_KEY_HPF).freq, 1000.f);
        QCOMPARE(hzOf(panel->hpfInfo()), 1000.f);
        QCOMPARE(sink.count(), 0);
        // Changes only the family, so the frequency in the record that follows is the one the
        // panel kept. It must be 1000 and not the 500 that was received.
        panel->highTypeSlider()->setValue(CROSSOVER_BUTTERWORTH);
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(hzOf(filterAt(sink.at(0))), 1000.f);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(hzOf(reported.at(0).at(1).value<RV278ModeFilePFInfo*>()[0]), 1000.f);
    }

    // While a Linkwitz handle is held on an odd position, the tick sends the
    // even slope shown, and linked channels are told that same slope.
    void heldLinkwitzReportsWhatItSends()
    {
        panel->highTypeSlider()->setValue(CROSSOVER_LINKWITZ);
        tick();
        sink.clear();
        QSignalSpy reported(panel, &WidgetPass_2::evt_HLPFChanged);
        QSlider* s = panel->highSlopeSlider();
        // The handle ends at 7 and stays held during the tick. The last even position on the way
        // was 6, so the record, the reported pair and the panel's own record must all say 6,
        // although the handle stands elsewhere.
        s->setSliderDown(true);
        for (int p : {5, 6, 7})
            s->setSliderPosition(p);
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(int(filterAt(sink.at(0)).slope), 6);
        QCOMPARE(reported.count(), 1);
        const RV278ModeFilePFInfo* told = reported.at(0).at(1).value<RV278ModeFilePFInfo*>();
        QCOMPARE(int(told[0].slope), 6);
        QCOMPARE(int(told[1].slope), int(panel->lpfInfo().slope));
        QCOMPARE(int(panel->hpfInfo().slope), 6);
        s->setSliderDown(false);
    }

    void linkedRecordLeavesTheShownFrequency()
    {
        // Family and slope are taken over in the controls, and 300 Hz is kept by the panel, but
        // the box goes on showing 20 Hz. Here, unlike after applyPFInfo(), the shown and the kept
        // frequency may differ.
        RV278ModeFilePFInfo pair[2] = {pf(300, 2, 2, 0), pf(3000, 6, 0, 0)};
        panel->updateModuleInfo1(pair);
        QCOMPARE(panel->highTypeText()->text(), QString("Butterworth"));
        QCOMPARE(panel->lowSlopeText()->text(), QString("36 dB/oct"));
        QCOMPARE(panel->highHzGroup()->edit()->value(), 20.f);
        QCOMPARE(panel->highHz(), 300.f);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    void refreshFollowsTheModel()
    {
        CurveInfo h = band(BAND_KEY_HPF);
        h.freq = 250;
        CurveDataManager::instance()->updateBand(kChannel, BAND_KEY_HPF, h);
        CurveInfo l = band(BAND_KEY_LPF);
        // The NaN must be repaired in the model too and not just in the box, as the check of the
        // band after the refresh shows. The valid 250 Hz of the high-pass is taken as it is.
        l.freq = std::numeric_limits<float>::quiet_NaN();
        CurveDataManager::instance()->updateBand(kChannel, BAND_KEY_LPF, l);
        panel->refreshFromCurveData();
        QCOMPARE(panel->highHzGroup()->edit()->value(), 250.f);
        QCOMPARE(panel->lowHzGroup()->edit()->value(), 20000.f);
        QCOMPARE(band(BAND_KEY_LPF).freq, 20000.f);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Moves the band in the model as a dragged marker would and then tells the panel.
    // on_CurvePFChanged() makes the request from the model's value, raising 15 Hz to the lower
    // limit of 20 before the tick sends it.
    void markerDragPreparesTheRequest()
    {
        CurveInfo h = band(BAND_KEY_HPF);
        h.freq = 15;
        CurveDataManager::instance()->updateBand(kChannel, BAND_KEY_HPF, h);
        panel->on_CurvePFChanged(BAND_KEY_HPF);
        tick();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(hzOf(filterAt(sink.at(0))), 20.f);
    }

    void stepModeIsSilent()
    {
        typeInto(panel->highHzGroup()->edit(), "123");
        tick();
        sink.clear();
        // False shows tenths of a hertz and true shows whole hertz. Only the text changes, "123
        // Hz" to "123.0 Hz" and back; the box's rewriting of its text must not be taken for an
        // edit.
        panel->setFrequencyStepMode(false);
        QCOMPARE(panel->highHzGroup()->edit()->text(), QString("123.0 Hz"));
        QCOMPARE(panel->lowHzGroup()->edit()->text(), QString("20000.0 Hz"));
        panel->setFrequencyStepMode(true);
        QCOMPARE(panel->highHzGroup()->edit()->text(), QString("123 Hz"));
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
        QCOMPARE(band(BAND_KEY_HPF).freq, 123.f);
    }

    // A step-mode switch keeps the channel's limits: the tweeter's lowest
    // high-pass and each filter's bound by the other.
    void stepModeKeepsTheLimits_data()
    {
        // Each row is a sequence of switches. The second goes to tenths and back, so limits lost
        // on either switch would show up.
        QTest::addColumn<QList<bool>>("modes");
        QTest::addColumn<QString>("hpfText");
        QTest::newRow("tenths") << QList<bool>{false} << "1000.0 Hz";
        QTest::newRow("tenths and back") << QList<bool>{false, true} << "1000 Hz";
    }

    void stepModeKeepsTheLimits()
    {
        QFETCH(QList<bool>, modes);
        QFETCH(QString, hpfText);
        panel->on_freqTypeChanged(kChannel, 1);  // "high": the high-pass stays at or above 1000 Hz
        typeInto(panel->highHzGroup()->edit(), "2500");
        typeInto(panel->lowHzGroup()->edit(), "5000");
        for (bool wholeHertz : modes)
            panel->setFrequencyStepMode(wholeHertz);
        // Each typed value meets another bound. 500 is raised to the channel's 1000; 8000 stops at
        // the low-pass at 5000; then 3000 for the low-pass is raised to 5000, where the high-pass
        // now stands.
        typeInto(panel->highHzGroup()->edit(), "500");
        QCOMPARE(panel->highHzGroup()->edit()->value(), 1000.f);
        QCOMPARE(panel->highHzGroup()->edit()->text(), hpfText);
        QCOMPARE(panel->highHz(), 1000.f);
        typeInto(panel->highHzGroup()->edit(), "8000");
        QCOMPARE(panel->highHzGroup()->edit()->value(), 5000.f);
        typeInto(panel->lowHzGroup()->edit(), "3000");
        QCOMPARE(panel->lowHzGroup()->edit()->value(), 5000.f);
        tick();
        QCOMPARE(hzOf(panel->hpfInfo()), 5000.f);
    }

    // The box already stands at its lowest value, so the switch changes no number. The text must
    // still be written anew with its tenth.
    void stepModeShowsTenthsAtTheLimit()
    {
        panel->setFrequencyStepMode(false);
        QCOMPARE(panel->highHzGroup()->edit()->text(), QString("20.0 Hz"));
    }

    void russianTexts()
    {
        panel->retranslate(2);
        QCOMPARE(panel->slopeTexts().first(), QString::fromUtf8("ВЫКЛ"));
        QCOMPARE(panel->highSlopeText()->text(), QString::fromUtf8("24 дБ/окт"));
        QCOMPARE(panel->highBypassSwitch()->text(), QString::fromUtf8(" Байпас"));
        QCOMPARE(panel->gainLabel()->text(), QString::fromUtf8("Ур. канала"));
        QCOMPARE(panel->delayLabel()->text(), QString::fromUtf8("Задержка"));
        QCOMPARE(panel->highHzGroup()->edit()->text(), QString::fromUtf8("20 Гц"));
        // The slope is kept as a position and not as a text, so exchanging the texts for another
        // language must leave it at 4.
        QCOMPARE(panel->highSlopeSlider()->value(), 4);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // Gain does not wait for the tick: each change is in the sink as soon as the call returns. The
    // slider counts hundredths, so position -250 is sent as -2.5. Box and slider follow each
    // other, and one typed value yields one record and one report, not a second from the slider
    // moving along.
    void gainSendsEachChange()
    {
        QSignalSpy reported(panel, &WidgetPass_2::evt_ChannelValueChannge);
        typeInto(panel->gainEdit(), "-1");
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).payloadType, int(PAYLOAD_FLOAT));
        QCOMPARE(sink.at(0).moduleId, channelModuleId(kChannel, CH_GAIN));
        QCOMPARE(sink.payloadFloat(0), -1.f);
        QCOMPARE(panel->gainSlider()->currentValue(), -1.f);
        QCOMPARE(reported.count(), 1);
        panel->gainSlider()->setSliderPosition(-250);
        QCOMPARE(sink.count(), 2);
        QCOMPARE(sink.payloadFloat(1), -2.5f);
        QCOMPARE(panel->gainEdit()->value(), -2.5f);
    }

    void settersAreSilent()
    {
        QSignalSpy gain(panel, &WidgetPass_2::evt_ChannelValueChannge);
        QSignalSpy delay(panel, &WidgetPass_2::evt_Channel_Dealys);
        QSignalSpy phase(panel, &WidgetPass_2::evt_Channel_Phase);
        panel->setGainValue(-12);
        panel->setDelayValue(1.0f);
        panel->setPhaseState(1);
        QCOMPARE(panel->gainValue(), -12.f);
        QCOMPARE(panel->delayEdit()->value(), 1.0f);
        QCOMPARE(int(panel->phaseState()), 1);
        // The phase is either 0 or 1. Any other value, such as 7, is ignored and the state stays
        // at 1.
        panel->setPhaseState(7);
        QCOMPARE(int(panel->phaseState()), 1);
        QCOMPARE(gain.count() + delay.count() + phase.count(), 0);
        QCOMPARE(sink.count(), 0);
    }

    void delayIsQuantised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("reported");
        // The results are whole multiples of 0.023: 44 steps for 1.000, none for 0.007, one for
        // 0.008 and 870 for 20.01. This is not plain rounding, since 1.000 lies nearer to 43 steps
        // (0.989) and still goes up; the turning point of a step lies between 0.007 and 0.008.
        QTest::newRow("1.000") << "1.000" << 1.012f;
        QTest::newRow("0.007") << "0.007" << 0.f;
        QTest::newRow("0.008") << "0.008" << 0.023f;
        QTest::newRow("20.01") << "20.01" << 20.01f;
    }

    void delayIsQuantised()
    {
        QFETCH(QString, typed);
        QFETCH(float, reported);
        QSignalSpy delay(panel, &WidgetPass_2::evt_Channel_Dealys);
        typeInto(panel->delayEdit(), typed);
        QCOMPARE(delay.count(), 1);
        QCOMPARE(delay.at(0).at(0).toInt(), kChannel);
        // Multiples of 0.023 are not exact as floats, hence the small tolerance. The box must show
        // the quantised delay and not the typed one, and the delay is announced by the signal
        // only, with no record from this panel.
        QVERIFY(qAbs(delay.at(0).at(1).toFloat() - reported) < 1e-5f);
        QVERIFY(qAbs(panel->delayEdit()->value() - reported) < 1e-5f);
        QCOMPARE(sink.count(), 0);
    }

    // The two clicks are not merged as filter edits within one tick are. Each sends its own record
    // and its own report at once, first 1 and then 0, which is what 1 - i stands for.
    void phaseClickedTwice()
    {
        QSignalSpy phase(panel, &WidgetPass_2::evt_Channel_Phase);
        QTest::mouseClick(panel->phaseButton(), Qt::LeftButton);
        QTest::mouseClick(panel->phaseButton(), Qt::LeftButton);
        QCOMPARE(sink.count(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(sink.at(i).payloadType, int(PAYLOAD_U8));
            QCOMPARE(sink.at(i).moduleId, channelModuleId(kChannel, CH_PHASE));
            QCOMPARE(int(sink.at(i).payload[0]), 1 - i);
            QCOMPARE(phase.at(i).at(1).toInt(), 1 - i);
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCrossoverPanel)
#include "test_crossover_panel.moc"
