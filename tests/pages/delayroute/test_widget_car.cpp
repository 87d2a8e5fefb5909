// The car delay page: typed delays in each unit, quantising, the unit byte,
// values from the amplifier, the channel circles and the two views.
#include "app/GlobalFlags.h"
#include "app/UiDefaults.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/WidgetCar.h"
#include "tests/pages/delayroute/PageRequestLog.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "ShotCompare.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonChoose.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// Drives the car delay page both as a user and as the amplifier would, and checks that four things
// agree: the text in the edit, the delay held in ms, the request caught by PageRequestLog and the
// signal to the strip. Typing and unit clicks go through key and mouse events, values from outside
// through setChannelDelay and setChannelDelayUnit. The held delay stays in ms whatever unit is
// shown. Where requests are counted, the log is cleared first so that earlier traffic does not
// enter the count.
void type(LineEditNum* edit, const QString& text)
{
    // The old text has to go first, or the keys would be added to it; Return then ends the entry.
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool near(float a, float b, float eps = 1e-4f)
{
    // A difference equal to eps still passes, and NaN does not, since a comparison with NaN is
    // false.
    return std::fabs(a - b) <= eps;
}
}  // namespace

class TestWidgetCar : public QObject {
    Q_OBJECT
    QTranslator m_translator;

private slots:
    void initTestCase() { loadPageResources(); }
    void init()
    {
        // Both are globals that tests here change: views() sets the flag and typedDelay() the step
        // mode. init() also runs before each data row, so a test that stops at a failed check
        // cannot hand its setting to the next.
        InputViewFlag = false;
        g_uiDefaults = UiDefaults();
    }

    void startState()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        QCOMPARE(car.delayUnit(), int(UNIT_MS));
        QCOMPARE(car.currentUnitButton(), car.unitButton(UNIT_MS));
        QVERIFY(car.unitButton(UNIT_MS)->isOn());
        QVERIFY(!car.unitButton(UNIT_CM)->isOn());
        QCOMPARE(car.currentCircle(), car.circle(1));
        QCOMPARE(car.delayEdit(1)->text(), QString("0.000"));
        QCOMPARE(car.nameLabel(1)->text(), QString("CH1"));
        QCOMPARE(car.nameLabel(10)->text(), QString("CH10"));
        // The page is not shown in this test, so isVisible() would be false for all its controls;
        // isHidden() tells which ones were hidden on purpose. Ten of the 17 channels are on show
        // at the start.
        QVERIFY(!car.delayEdit(10)->isHidden());
        QVERIFY(car.delayEdit(11)->isHidden());
        QVERIFY(car.nameLabel(17)->isHidden());
        QVERIFY(car.circle(12)->isHidden());
    }

    void typedDelay_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("stepMode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("storedMs");
        QTest::addColumn<QString>("shown");
        // 1 / 0.023 is 43.48, which goes down to 43 steps: 43 * 0.023 = 0.989.
        QTest::newRow("1 ms -> 43 steps") << int(UNIT_MS) << 1 << "1" << 0.989f << "0.989";
        // 870 steps would be 20.01 ms: what leaves is what the edit shows.
        QTest::newRow("20 ms -> 20.0") << int(UNIT_MS) << 1 << "20" << 20.0f << "20.000";
        QTest::newRow("above the range") << int(UNIT_MS) << 1 << "35" << 20.0f << "20.000";
        QTest::newRow("19.99 ms -> 869 steps") << int(UNIT_MS) << 1 << "19.99" << 19.987f << "19.987";
        // 10 / 0.78 is 12.8, so 13 steps or 0.299 ms are held. The text follows from those ms at
        // 34 cm per ms, 10.166 shown as 10.17, and not from 13 * 0.78 = 10.14.
        QTest::newRow("10 cm -> 13 steps") << int(UNIT_CM) << 1 << "10" << 0.299f << "10.17";
        QTest::newRow("0.78 cm -> one step") << int(UNIT_CM) << 1 << "0.78" << 0.023f << "0.78";
        // 4 / 0.31 is 12.9, so 13 steps again; 0.299 * 34 / 2.54 is 4.002, shown with two
        // decimals.
        QTest::newRow("4 in -> 13 steps") << int(UNIT_IN) << 1 << "4" << 0.299f << "4.00";
        QTest::newRow("fine steps keep 1 ms") << int(UNIT_MS) << 3 << "1" << 1.0f << "1.000";
        // In step mode 3 a step is 0.01 ms or 0.34 cm. 10 / 0.34 is 29.4, so 29 steps or 0.29 ms
        // are held, shown as 0.29 * 34 = 9.86.
        QTest::newRow("fine steps, 10 cm") << int(UNIT_CM) << 3 << "10" << 0.29f << "9.86";
    }

    void typedDelay()
    {
        QFETCH(int, unit);
        QFETCH(int, stepMode);
        QFETCH(QString, typed);
        QFETCH(float, storedMs);
        QFETCH(QString, shown);
        g_uiDefaults.applyDelayStepMode(stepMode);
        WidgetCar car;
        PageRequestLog log(&car);
        log.clear();
        QSignalSpy toStrip(&car, &WidgetCar::evt_dataChanged1);
        // A click on a unit button sends a request of its own, which is why the log is cleared
        // again afterwards. The spy is not cleared: its single entry at the end also shows that a
        // unit click reports no delay to the strip.
        if (unit != UNIT_MS)
            QTest::mouseClick(car.unitButton(unit), Qt::LeftButton);
        log.clear();

        type(car.delayEdit(3), typed);
        QVERIFY2(near(car.storedDelay(3), storedMs), qPrintable(QString::number(car.storedDelay(3), 'f', 6)));
        QCOMPARE(car.delayEdit(3)->text(), shown);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_FLOAT));
        // The id is written out instead of asking channelModuleId, so the layout itself is
        // checked: 43 ids per channel put channel 3 at 75 + 86 = 161.
        QCOMPARE(log.at(0).moduleId, 75 + 43 * 2);
        QCOMPARE(int(log.at(0).command), 0xB7);
        QCOMPARE(PageRequestLog::floatOf(log.at(0)), car.storedDelay(3));
        QCOMPARE(toStrip.size(), 1);
        // This signal counts channels from 0, so channel 3 arrives as 2.
        QCOMPARE(toStrip.at(0).at(0).toInt(), 2);
        QCOMPARE(toStrip.at(0).at(1).toFloat(), car.storedDelay(3));
    }

    void fineStepsChangeTheEditSteps()
    {
        g_uiDefaults.applyDelayStepMode(3);
        WidgetCar car;
        PageRequestLog log(&car);
        QTest::mouseClick(car.unitButton(UNIT_CM), Qt::LeftButton);
        // The edit's step depends on the step mode and on the unit: 0.01 ms at 34 cm per ms is
        // 0.34 cm.
        QVERIFY(near(car.delayEdit(1)->step(), 0.34f));
        QTest::mouseClick(car.unitButton(UNIT_MS), Qt::LeftButton);
        QVERIFY(near(car.delayEdit(1)->step(), 0.01f));
    }

    void unitSwitchReformatsAndSendsOnlyTheUnit()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        log.clear();
        // The last argument decides about sending: with false the page takes the delay and no
        // request leaves.
        car.setChannelDelay(1, 0.299f, false);
        QCOMPARE(log.size(), 0);
        const struct {
            int unit;
            const char* text;
        } steps[] = {{UNIT_CM, "10.17"}, {UNIT_IN, "4.00"}, {UNIT_MS, "0.299"}};
        for (const auto& s : steps) {
            QTest::mouseClick(car.unitButton(s.unit), Qt::LeftButton);
            QCOMPARE(car.delayEdit(1)->text(), QString(s.text));
            QCOMPARE(car.delayUnit(), s.unit);
            QCOMPARE(car.currentUnitButton(), car.unitButton(s.unit));
            QCOMPARE(log.last().moduleId, int(MODULE_DELAY_UNIT));
            QCOMPARE(log.last().payloadType, int(PAYLOAD_U8));
            QCOMPARE(int(log.last().payload[0]), s.unit);
        }
        // One request per switch: the delays are only reformatted, and their ms are not sent
        // again.
        QCOMPARE(log.size(), 3);
        // The ms must not be read back from the text. From 4.00 in they would come to about 0.2988
        // (4 * 2.54 / 34), outside the 0.0001 that near() allows.
        QVERIFY(near(car.storedDelay(1), 0.299f));
        // The highlighted button clicked again stays highlighted.
        QTest::mouseClick(car.unitButton(UNIT_MS), Qt::LeftButton);
        QVERIFY(car.unitButton(UNIT_MS)->isOn());
    }

    void channelDelayRoundsToATenth_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<float>("ms");
        QTest::addColumn<float>("answer");
        QTest::newRow("0.989 -> 1.0") << 2 << 1.0f << 1.0f;
        QTest::newRow("0.299 -> 0.3") << 2 << 0.3f << 0.3f;
        // Channel 17 has its controls hidden at the start but still keeps a delay. 0 and 18 are
        // outside the range and are answered with 0.
        QTest::newRow("channel 17") << 17 << 5.0f << 5.0f;
        QTest::newRow("channel 0") << 0 << 5.0f << 0.0f;
        QTest::newRow("channel 18") << 18 << 5.0f << 0.0f;
    }

    void channelDelayRoundsToATenth()
    {
        QFETCH(int, channel);
        QFETCH(float, ms);
        QFETCH(float, answer);
        WidgetCar car;
        PageRequestLog log(&car);
        car.setChannelDelay(channel, ms, false);
        QCOMPARE(car.channelDelay(channel), answer);
    }

    void delaysFromOutsideAreMadeSafe_data()
    {
        QTest::addColumn<float>("ms");
        QTest::addColumn<float>("stored");
        QTest::addColumn<float>("sent");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0.0f << 0.0f;
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 0.0f << 0.0f;
        QTest::newRow("negative") << -3.0f << 0.0f << 0.0f;
        // Kept as the amplifier may hold it; sent no longer than the edit shows.
        QTest::newRow("too long") << 500.0f << 20.01f << 20.0f;
        QTest::newRow("in range") << 4.6f << 4.6f << 4.6f;
    }

    void delaysFromOutsideAreMadeSafe()
    {
        QFETCH(float, ms);
        QFETCH(float, stored);
        QFETCH(float, sent);
        WidgetCar car;
        PageRequestLog log(&car);
        log.clear();
        QSignalSpy toStrip(&car, &WidgetCar::evt_dataChanged1);
        // The strip hears of the delay even when nothing is sent, and gets the value after
        // limiting, not the raw one.
        car.setChannelDelay(5, ms, false);
        QVERIFY(near(car.storedDelay(5), stored));
        QCOMPARE(toStrip.size(), 1);
        QVERIFY(near(toStrip.at(0).at(1).toFloat(), stored));
        QCOMPARE(log.size(), 0);
        // Sending it goes out as a safe value, the one the page then holds.
        car.setChannelDelay(5, ms, true);
        QCOMPARE(log.size(), 1);
        QVERIFY(near(PageRequestLog::floatOf(log.at(0)), sent));
        // Sending can change what is held: 500 ms is first kept as 20.01, then becomes 20.0, the
        // value that went out.
        QVERIFY(near(car.storedDelay(5), sent));
        QCOMPARE(log.at(0).moduleId, channelModuleId(5, CH_DELAY));
    }

    void outsideChannelsAreIgnored()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        log.clear();
        QSignalSpy toStrip(&car, &WidgetCar::evt_dataChanged1);
        // Sending is asked for here on purpose, so that a channel let through by mistake would
        // show up in the log as well as at the strip.
        car.setChannelDelay(0, 3.0f, true);
        car.setChannelDelay(18, 3.0f, true);
        QCOMPARE(toStrip.size(), 0);
        QCOMPARE(log.size(), 0);
    }

    void unitFromTheAmplifier_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inches") << 2 << int(UNIT_IN) << "4.00";
        QTest::newRow("centimetres") << 1 << int(UNIT_CM) << "10.17";
        QTest::newRow("milliseconds") << 0 << int(UNIT_MS) << "0.299";
        // The page starts in ms, so a unit number outside 0 to 2 leaves both the unit and the text
        // as they were.
        QTest::newRow("5 is ignored") << 5 << int(UNIT_MS) << "0.299";
        QTest::newRow("-1 is ignored") << -1 << int(UNIT_MS) << "0.299";
        QTest::newRow("255 is ignored") << 255 << int(UNIT_MS) << "0.299";
    }

    void unitFromTheAmplifier()
    {
        QFETCH(int, unit);
        QFETCH(int, expected);
        QFETCH(QString, shown);
        WidgetCar car;
        PageRequestLog log(&car);
        log.clear();
        car.setChannelDelay(1, 0.299f, false);
        car.setChannelDelayUnit(unit);
        QCOMPARE(car.delayUnit(), expected);
        QCOMPARE(car.currentUnitButton(), car.unitButton(expected));
        // Exactly one button may be lit, also after a refused unit.
        for (int u = 0; u < 3; ++u)
            QCOMPARE(car.unitButton(u)->isOn(), u == expected);
        QCOMPARE(car.delayEdit(1)->text(), shown);
        // A unit that came from the amplifier is not sent back to it.
        QCOMPARE(log.size(), 0);
        // A typed delay still lands in the unit shown.
        type(car.delayEdit(1), shown);
        // Rounding to whole steps absorbs the rounding of the text: 10.17 / 0.78 is 13.04 and 4.00
        // / 0.31 is 12.90, both 13 steps and so 0.299 ms.
        QVERIFY(near(car.storedDelay(1), 0.299f));
    }

    void circles()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        QSignalSpy checked(&car, &WidgetCar::evt_channelChecked);
        QTest::mouseClick(car.circle(1), Qt::LeftButton);
        QCOMPARE(checked.size(), 1);
        // Channels count from 1 in this signal, unlike in evt_dataChanged1.
        QCOMPARE(checked.at(0).at(0).toInt(), 1);
        QVERIFY(car.circle(1)->isOn());
        QTest::mouseClick(car.circle(6), Qt::LeftButton);
        QCOMPARE(checked.last().at(0).toInt(), 6);
        QVERIFY(car.circle(6)->isOn());
        QVERIFY(!car.circle(1)->isOn());

        // A selection made through the slot moves the highlight without reporting it, so two views
        // connected to each other do not keep answering.
        car.on_channelChecked(4);
        QCOMPARE(checked.size(), 2);
        QCOMPARE(car.currentCircle(), car.circle(4));
        QVERIFY(!car.circle(6)->isOn());
        // There is no circle 40, and the selection stays where it was.
        car.on_channelChecked(40);
        QCOMPARE(car.currentCircle(), car.circle(4));
    }

    void views()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        InputViewFlag = true;
        car.setInputAndOutput(true);
        QCOMPARE(car.nameLabel(1)->text(), QString("Hi-1"));
        QCOMPARE(car.nameLabel(7)->text(), QString("Low-1"));
        QCOMPARE(car.nameLabel(8)->text(), QString("Low-2"));
        // The input view has eight channels, so 9 and 10 disappear too; 11 and 17 were hidden
        // already.
        for (int n : {9, 10, 11, 17}) {
            QVERIFY(car.delayEdit(n)->isHidden());
            QVERIFY(car.nameLabel(n)->isHidden());
            QVERIFY(car.circle(n)->isHidden());
        }
        // A unit switch rewrites the edits and must not bring the hidden ones back into view.
        QTest::mouseClick(car.unitButton(UNIT_CM), Qt::LeftButton);
        QVERIFY(car.delayEdit(9)->isHidden());
        QVERIFY(car.delayEdit(10)->isHidden());
        QVERIFY(!car.delayEdit(8)->isHidden());

        InputViewFlag = false;
        car.setInputAndOutput(false);
        QCOMPARE(car.nameLabel(9)->text(), QString("CH9"));
        QVERIFY(!car.delayEdit(9)->isHidden());
        QVERIFY(!car.nameLabel(10)->isHidden());
        QVERIFY(!car.circle(10)->isHidden());
        // Going back shows ten channels again, not all 17.
        QVERIFY(car.delayEdit(11)->isHidden());
    }

    void namesArePlainText()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        // As plain text, a name that contains markup appears letter by letter; Qt's default
        // setting would decide from the content whether to format it.
        for (int n = 1; n <= WidgetCar::kChannels; ++n)
            QCOMPARE(car.nameLabel(n)->textFormat(), Qt::PlainText);
    }

    void focusListHasTheEditsInOrder()
    {
        WidgetCar car;
        PageRequestLog log(&car);
        QList<QWidget*> list;
        car.appendDelayEdits(list);
        // Edits of hidden channels are in the list too, so code that walks it must expect widgets
        // that are not on show.
        QCOMPARE(list.size(), 17);
        QCOMPARE(list.first(), static_cast<QWidget*>(car.delayEdit(1)));
        QCOMPARE(list.last(), static_cast<QWidget*>(car.delayEdit(17)));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::addColumn<QString>("ms");
        QTest::addColumn<QString>("unitCaption");
        QTest::newRow("English") << "english2" << "MS" << "Delay unit:";
        QTest::newRow("Russian") << "Russian" << QString::fromUtf8("мс")
                                 << QString::fromUtf8("Единицы:");
    }

    void texts()
    {
        QFETCH(QString, qm);
        QFETCH(QString, ms);
        QFETCH(QString, unitCaption);
        QVERIFY(useTranslation(m_translator, qm));
        WidgetCar car;
        PageRequestLog log(&car);
        car.retranslateUnitCaptions();
        car.retranslateUnitLabel(qm != "english2");
        bool found = false;
        // The ms caption is looked for by its text among all labels, so the test does not depend
        // on where it stands.
        for (Label* l : car.findChildren<Label*>())
            found = found || l->text() == ms;
        QVERIFY(found);
        QCOMPARE(car.unitLabel()->text(), unitCaption);
        // The translator is a member and outlives this row, so it has to be taken out by hand or
        // the next one would start translated.
        QCoreApplication::removeTranslator(&m_translator);
    }

    // The page's edits and texts take their looks from its one sheet, and its
    // picture is decoded when first drawn: a hidden page parses and decodes
    // no copy per control (the shots show the looks are kept).
    void sharesOneSheetAndDrawsItsPictureLate()
    {
        QWidget dialog;
        // The colours differ sharply from the page's own, so a dialog rule that won over the
        // page's would show in the palette check below.
        dialog.setStyleSheet("QLabel{color:#FF0000;background-color:#00FF00;}QLineEdit{color:#FF0000;}");
        auto* car = new WidgetCar(&dialog);
        car->resize(590, 370);
        dialog.resize(600, 400);
        int edits = 0;
        int texts = 0;
        for (QWidget* w : car->findChildren<QWidget*>()) {
            // Choose buttons are exempt: they may carry sheets of their own.
            if (qobject_cast<PushButtonChoose*>(w))
                continue;
            QVERIFY2(w->styleSheet().isEmpty(), qPrintable(w->metaObject()->className()));
            edits += qobject_cast<LineEditNum*>(w) ? 1 : 0;
            texts += qobject_cast<Label*>(w) && !qobject_cast<PictureLabel*>(w) ? 1 : 0;
        }
        // A delay and a name per channel; three unit captions and the unit label.
        QCOMPARE(edits, WidgetCar::kChannels);
        QCOMPARE(texts, WidgetCar::kChannels + 4);
        // The page's rules outrank those of the dialog around it.
        dialog.ensurePolished();
        // Polishing applies the sheets without drawing, so the colour can be read while the
        // picture is still not loaded.
        car->unitLabel()->ensurePolished();
        QCOMPARE(car->unitLabel()->palette().color(QPalette::WindowText), QColor("#E6EAF0"));
        auto* picture = car->findChild<PictureLabel*>();
        QVERIFY(picture);
        QVERIFY(!picture->pictureLoaded());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // grab() paints the dialog with its children, so by then the picture must have been
        // loaded.
        dialog.grab();
        QVERIFY(picture->pictureLoaded());
    }

    void render_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::addColumn<QString>("shot");
        QTest::newRow("English") << "english2" << "car_page_en";
        QTest::newRow("Russian") << "Russian" << "car_page_ru";
    }

    void render()
    {
        QFETCH(QString, qm);
        QFETCH(QString, shot);
        QVERIFY(useTranslation(m_translator, qm));
        WidgetCar car;
        PageRequestLog log(&car);
        car.resize(590, 370);
        // The page carries the looks of its edits and texts: the background
        // goes with them. Polished first: a sheet changed on a page not yet
        // polished is not read again once its children have read it.
        car.ensurePolished();
        car.setStyleSheet(car.styleSheet() + "WidgetCar{background-color:#141B26;}");
        car.retranslateUnitLabel(qm != "english2");
        // Two delays other than the starting 0.000 make the shot cover filled edits as well.
        car.setChannelDelay(1, 1.2f, false);
        car.setChannelDelay(4, 3.45f, false);
        car.show();
        QVERIFY(QTest::qWaitForWindowExposed(&car));
        DSP_COMPARE_SHOT(renderedPage(&car), shot);
        QCoreApplication::removeTranslator(&m_translator);
    }
};

// Widgets need a QApplication, which this main creates before the tests run.
QTEST_MAIN(TestWidgetCar)
#include "test_widget_car.moc"
