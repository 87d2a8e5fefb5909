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
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/WidgetSliderGroup.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {
constexpr int kChannel = 2;
const int kBase = channelModuleId(kChannel, 0);
}  // namespace

class TestChannelPage : public QObject {
    Q_OBJECT
    std::unique_ptr<WidgetTop_2> page;
    RecordSink sink;

    const CurveInfo& band(int key) { return *CurveDataManager::instance()->bandInfo(kChannel, key); }

    QTranslator english;

private slots:
    void initTestCase()
    {
        initPageEnvironment();
        // As the program starts: English installed.
        QVERIFY(english.load(QStringLiteral(":/res/tr/english2.qm")));
        QCoreApplication::installTranslator(&english);
    }
    void init()
    {
        BulkLoadFlag = false;
        page = std::make_unique<WidgetTop_2>(kBase, kChannel, 31);
        connect(page.get(), &Widget::evt_dataChanged, &sink, &RecordSink::take);
        connect(page.get(), &Widget::evt_systemFunc, &sink, &RecordSink::takeSystem);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    void cleanup()
    {
        page.reset();
        sink.clear();
    }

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
        QCOMPARE(page->children().last(), static_cast<QObject*>(page->curveConfig()));
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    // The crossover bands are written before the graph has its points: the
    // first picture of a new page still shows their slopes.
    void freshPageDrawsTheCrossovers()
    {
        WidgetTop_2 fresh(channelModuleId(9, 0), 9, 31);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        const EQPointInfo* lpf = CurveDataManager::instance()->curveData(9)->bandPoint(BAND_KEY_LPF);
        QVERIFY(lpf && lpf->pointCount() > 0);
        QVERIFY(lpf->point(lpf->pointCount() - 1)->dB < -1.f);
        QVERIFY(qAbs(lpf->point(0)->dB) < 0.1f);
    }

    void graphicMode()
    {
        QSignalSpy balance(page.get(), &WidgetTop_2::evt_balanceClicked);
        page->setGraphicEqMode(true);
        QVERIFY(page->balanceShow()->isVisible());
        QVERIFY(!page->separatorLine()->isVisible());
        QCOMPARE(page->eqToggle()->value(), 1);
        QCOMPARE(page->eqToggle()->text(), QString("GEQ"));
        QVERIFY(!page->curveConfig()->row(4)->frequencyEdit()->isEnabled());
        page->setGraphicEqMode(false);
        QVERIFY(!page->balanceShow()->isVisible());
        QVERIFY(page->separatorLine()->isVisible());
        QCOMPARE(balance.count(), 0);
        QCOMPARE(sink.count(), 0);
        page->eqToggle()->click();
        QCOMPARE(balance.count(), 1);
        QCOMPARE(balance.at(0).at(0).toBool(), true);
    }

    void crossoverMarkerSwitch()
    {
        WidgetOnPainting* painting = page->curve()->paintingWidget();
        page->on_H_L_Btn_Switch(true, 0);
        QVERIFY(!painting->marker(BAND_KEY_HPF)->isEnabled());
        QVERIFY(painting->marker(BAND_KEY_LPF)->isEnabled());
        page->on_H_L_Btn_Switch(false, 5);
        QVERIFY(painting->marker(BAND_KEY_LPF)->isEnabled());
        page->on_H_L_Btn_Switch(true, 1);
        QVERIFY(painting->marker(BAND_KEY_HPF)->isEnabled());
    }

    // EQ pass writes the bands without sending: the graph's markers follow
    // at once, not at the next show of the page.
    void eqPassMovesTheMarkersAtOnce()
    {
        WidgetOnPainting* painting = page->curve()->paintingWidget();
        PushButtonEQ* marker = painting->marker(10);
        QVERIFY(marker);
        const int flatY = marker->y();
        WidgetCurveConfigItem* row = page->curveConfig()->row(10);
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
        page->updatePassData(0x80000005u);
        QCOMPARE(page->curveConfig()->row(1)->bandSwitchValue(), 1);
        QCOMPARE(page->curveConfig()->row(2)->bandSwitchValue(), 0);
        QCOMPARE(page->curveConfig()->row(3)->bandSwitchValue(), 1);
        QCOMPARE(page->bandSwitchMask(), 0x80000005u);
        page->updatePassData(0);
        QCOMPARE(page->bandSwitchState(), 0x80000000u);
    }

    void showBringsHiddenChangesUp()
    {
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

    // Keyboard on a row, mouse on the graph: each change leaves once.
    void editedWithKeyboardAndMouse()
    {
        LineEditNum* gain = page->curveConfig()->row(10)->gainEdit();
        QTest::mouseClick(gain, Qt::LeftButton);
        QTRY_COMPARE(gain->selectedText(), gain->text());  // the click selects the whole text
        QTest::keyClicks(gain, "4.5");
        QTest::keyClick(gain, Qt::Key_Return);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0).moduleId, kBase + CH_EQ_BAND + 9);
        QCOMPARE(int(sink.at(0).payload[4]), 165);
        QTest::keyClick(gain, Qt::Key_Up);
        QCOMPARE(sink.count(), 2);
        QCOMPARE(int(sink.at(1).payload[4]), 166);

        PushButtonEQ* marker = page->curve()->paintingWidget()->marker(10);
        QVERIFY(marker);
        const float before = band(10).gain;
        dragBy(marker, QPoint(0, -20));
        QVERIFY(band(10).gain > before);
        QCOMPARE(sink.count(), 3);
        QCOMPARE(sink.at(2).moduleId, kBase + CH_EQ_BAND + 9);
        QCOMPARE(page->curveConfig()->row(10)->gainEdit()->value(), band(10).gain);

        PushButtonEQ* high = page->curve()->paintingWidget()->marker(BAND_KEY_HPF);
        dragBy(high, QPoint(60, 0));
        QVERIFY(band(BAND_KEY_HPF).freq > 20);
        QTRY_VERIFY(sink.count() >= 4 && sink.at(sink.count() - 1).moduleId == kBase + CH_HPF);
        // The band drag hands the focus to its row's gain edit a moment later;
        // when that focus leaves, the gain as shown (one decimal) is sent once.
        QVERIFY(sink.count() <= 5);
        if (sink.count() == 5)
            QCOMPARE(sink.at(3).moduleId, kBase + CH_EQ_BAND + 9);
        QCOMPARE(page->passPanel()->highHz(), band(BAND_KEY_HPF).freq);
    }

    void recordsReachTheWindowOnce()
    {
        Widget window;
        RecordSink windowSink;
        connect(page.get(), &Widget::evt_dataChanged, &window, &Widget::evt_dataChanged);
        connect(&window, &Widget::evt_dataChanged, &windowSink, &RecordSink::take);
        disconnect(page.get(), &Widget::evt_dataChanged, &sink, &RecordSink::take);
        page->curveConfig()->eqPassSwitch()->click();
        page->passPanel()->phaseButton()->click();
        QCOMPARE(windowSink.count(), 2);
    }

    void englishAndRussian()
    {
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
        QCOMPARE(names, (QStringList{"Subwoofer", "Bass", "Mid-Bass", "Mid-Range", "Mid-High", "Treble", "SuTre"}));
        texts.clear();
        for (Label* l : page->curveConfig()->findChildren<Label*>())
            texts << l->text();
        QVERIFY(texts.contains(QString::fromUtf8("Частота")));
        QCoreApplication::removeTranslator(&ru);
        QCoreApplication::installTranslator(&english);
        QTest::qWait(900);
        QCOMPARE(sink.count(), 0);
    }

    void variantPanels()
    {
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
        two.on_CurveChanged(12);
        QCOMPARE(variantSink.count(), 1);

        WidgetCurveConfig_3 three(first, kChannel);
        QCOMPARE(three.bandCount(), 15);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 15)->freq, 16000.f);
        std::vector<uint8_t> records14(31 * 14, 0);
        for (int n = 0; n < 15; ++n) {
            const float hz = 300 + n, gainCode = 150, qCode = 20;
            std::memcpy(&records14[n * 14 + 2], &hz, 4);
            std::memcpy(&records14[n * 14 + 6], &gainCode, 4);
            std::memcpy(&records14[n * 14 + 10], &qCode, 4);
        }
        three.applyBandRecords14(records14.data(), true);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 10)->freq, 309.f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 10)->gain, 3.f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 11)->freq, 6300.f);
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

    // Not an assertion: the page as the user sees it, for a look.
    void renderForALook_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Russian") << 2;
    }

    void renderForALook()
    {
        QFETCH(int, language);
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/res/tr/Russian.qm")));
        if (language == 2)
            QCoreApplication::installTranslator(&russian);
        page->curveConfig()->retranslate(language);
        page->passPanel()->retranslate(language);
        page->curve()->paintingWidget()->setLanguage(language);
        const float gains[] = {3, 5.5f, 2, -4, -6, 1.5f};
        const int bands[] = {4, 6, 9, 16, 22, 27};
        for (int i = 0; i < 6; ++i) {
            CurveInfo b = band(bands[i]);
            b.gain = gains[i];
            CurveDataManager::instance()->updateBand(kChannel, bands[i], b);
        }
        page->hide();
        page->show();
        page->passPanel()->highHzGroup()->setFrequency(80);
        page->passPanel()->on_HzChanged_1(80);
        page->curveConfig()->on_ConfigLightChanged(6, true);
        QTest::qWait(50);
        const QString file = QStringLiteral(DSP_SHOT_DIR) + (language == 0 ? "/channel_page_en.png" : "/channel_page_ru.png");
        QVERIFY(page->grab().save(file));
        QCoreApplication::removeTranslator(&russian);
    }
};

QTEST_MAIN(TestChannelPage)
#include "test_channel_page.moc"
