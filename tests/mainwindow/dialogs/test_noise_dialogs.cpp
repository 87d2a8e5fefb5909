// The noise gate's threshold dialog and its on/off dialog.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogNoise.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {
// Whether the light text inside a button's frame is centred in it, to a pixel.
bool textCentred(QWidget* button)
{
    // grab() paints the button into a picture, so nothing is read from the screen. A fixed 32-bit
    // format gives pixel() plain colours to measure.
    const QImage img = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int first = -1, last = -1;
    // Goes column by column, leaving out two pixels on each side for the frame. One light pixel is
    // enough for a column to count, hence the break; first keeps the leftmost such column and last
    // the rightmost.
    for (int x = 2; x < img.width() - 2; ++x)
        for (int y = 2; y < img.height() - 2; ++y)
            if (qGray(img.pixel(x, y)) > 140) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    // Compares the middle of the text with the middle of the button. In a width of 60, columns 20
    // to 39 give 30 - 30 = 0, while columns 22 to 41 give an offset of 2 and fail.
    const double offset = (first + last + 1) / 2.0 - img.width() / 2.0;
    // With no light pixel, first is still -1 and the offset means nothing, so that case fails by
    // itself.
    if (first < 0 || std::abs(offset) > 1.0) {
        qWarning("text in columns %d..%d of %d", first, last, img.width());
        return false;
    }
    return true;
}
}  // namespace

// Covers two dialogs that report differently. DialogNoiseThreshold emits records for the gate and
// the threshold, which a RecordSink collects; DialogNoise emits the gate's value as a plain
// number, which a QSignalSpy counts. In both, the gate's value is 3 for on and 0 for off.
class TestNoiseDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }

    void gateSwitchShowsAndSends()
    {
        RecordSink sink;
        // The arguments are, in order, the gate's value, the source mode, whether the source is
        // playing, the language and the doubled form.
        DialogNoiseThreshold d(0, 1, 1, 0, false);
        connect(&d, &DialogNoiseThreshold::evt_dataChanged, &sink, &RecordSink::take);
        QSignalSpy changed(&d, &DialogNoiseThreshold::evt_noiseEnableChanged);
        d.show();
        QVERIFY(!d.noiseSwitch()->isOn());
        for (QWidget* w : d.noiseWidgets())
            QVERIFY(!w->isVisible());
        // Opening and showing the dialog with the gate off sends nothing; the first record comes
        // from the click.
        QCOMPARE(sink.count(), 0);
        d.noiseSwitch()->click();
        for (QWidget* w : d.noiseWidgets())
            QVERIFY(w->isVisible());
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_NOISE_GATE));
        // On is sent as 3 and not as 1, and evt_noiseEnableChanged carries the same number as the
        // record.
        QCOMPARE(int(sink.at(0)->payload[0]), 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        d.noiseSwitch()->click();
        QCOMPARE(int(sink.last()->payload[0]), 0);
        QVERIFY(!d.thresholdEdit()->isVisible());
        QCOMPARE(d.noiseEnable(), 0);
    }

    // The dialog speaks its language, as the route matrix does, in both
    // forms: the hint, the placeholder with its unit after one space, and the
    // gate's switch, whose text stands centred in it, off and on.
    void gateSwitchTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("doubled");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("placeholder");
        const QString ru[] = {QString::fromUtf8("ВЫКЛ"), QString::fromUtf8("ВКЛ"),
                              QString::fromUtf8(" Установите громкость на минимум"), QString::fromUtf8("-88.0 дБ")};
        for (bool doubled : {false, true}) {
            const char* form = doubled ? ", doubled" : "";
            // The tag is a temporary string that lives until the end of the statement, which is
            // long enough because newRow() copies it.
            QTest::newRow(qPrintable(QString("English%1").arg(form)))
                << 0 << doubled << "OFF" << "ON" << " Keep the volume to minimum" << "-88.0 dB";
            QTest::newRow(qPrintable(QString("Russian%1").arg(form))) << 2 << doubled << ru[0] << ru[1] << ru[2] << ru[3];
        }
    }
    void gateSwitchTexts()
    {
        QFETCH(int, language);
        QFETCH(bool, doubled);
        QFETCH(QString, off);
        QFETCH(QString, on);
        QFETCH(QString, hint);
        QFETCH(QString, placeholder);
        // The language must be set before the dialog is built, since the texts are checked without
        // any later call to translate them.
        DialogTestSupport::useLanguage(language);
        RecordSink sink;  // owns the gate write the click emits
        DialogNoiseThreshold d(0, 1, 1, language, doubled);
        connect(&d, &DialogNoiseThreshold::evt_dataChanged, &sink, &RecordSink::take);
        d.show();
        QCOMPARE(d.hintLabel()->text(), hint);
        QCOMPARE(d.thresholdEdit()->text(), placeholder);
        QCOMPARE(d.noiseSwitch()->text(), off);
        // Measured once for each word, as the off and on texts differ in width and a fixed offset
        // could suit one and not the other.
        QVERIFY2(textCentred(d.noiseSwitch()), qPrintable(off));
        d.noiseSwitch()->click();
        QCOMPARE(d.noiseSwitch()->text(), on);
        QVERIFY2(textCentred(d.noiseSwitch()), qPrintable(on));
        QCOMPARE(sink.count(), 1);
        DialogTestSupport::useLanguage(-1);
    }

    void setWaitsForAGetReply()
    {
        RecordSink sink;
        // The gate is on and the source is playing, so Get is usable at once. Set stays disabled
        // because the threshold shown is still a placeholder and not a value from the device.
        DialogNoiseThreshold d(3, 1, 1, 0, false);
        connect(&d, &DialogNoiseThreshold::evt_dataChanged, &sink, &RecordSink::take);
        QCOMPARE(d.thresholdEdit()->text(), QStringLiteral("-88.0 dB"));
        QVERIFY(!d.thresholdEdit()->isEnabled());
        QVERIFY(d.getButton()->isEnabled());
        QVERIFY(!d.setButton()->isEnabled());
        d.on_action_11Set(0);  // the placeholder is never written
        QCOMPARE(sink.count(), 0);
        // Get asks with a read that has no payload. The value comes back through
        // on_action_11SetUIValue, which the test calls itself in place of a reply.
        d.getButton()->click();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_NOISE_THRESHOLD));
        QCOMPARE(int(sink.at(0)->command), int(CMD_READ));
        QCOMPARE(sink.at(0)->payloadType, int(PAYLOAD_NONE));

        // A reply above the range is shown at its upper end, so -40 becomes -55.0, and it enables
        // Set all the same.
        d.on_action_11SetUIValue(-40.0f);
        QCOMPARE(d.thresholdEdit()->text(), QStringLiteral("-55.0 dB"));
        QVERIFY(d.setButton()->isEnabled());
        // The reply is rounded to one decimal, -70.26 to -70.3. Set then writes the rounded value
        // on display and not the one received.
        d.on_action_11SetUIValue(-70.26f);
        QCOMPARE(d.thresholdEdit()->text(), QStringLiteral("-70.3 dB"));
        d.setButton()->click();
        QCOMPARE(sink.count(), 2);
        QCOMPARE(sink.at(1)->moduleId, int(MODULE_NOISE_THRESHOLD));
        QCOMPARE(int(sink.at(1)->command), int(CMD_WRITE));
        QCOMPARE(sink.at(1)->payloadType, int(PAYLOAD_FLOAT));
        QCOMPARE(RecordSink::floatOf(sink.at(1)), -70.3f);
    }

    void sourceDecidesGetAndSet_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("active");
        QTest::addColumn<bool>("usable");
        QTest::newRow("high level, playing") << 1 << 1 << true;
        QTest::newRow("low level, playing") << 2 << 1 << true;
        // Get and Set need mode 1 or 2 and a source that is playing; each of the last two rows
        // breaks one of these conditions.
        QTest::newRow("optical") << 3 << 1 << false;
        QTest::newRow("high level, silent") << 1 << 0 << false;
    }
    void sourceDecidesGetAndSet()
    {
        QFETCH(int, mode);
        QFETCH(int, active);
        QFETCH(bool, usable);
        RecordSink sink;
        DialogNoiseThreshold d(3, mode, active, 0, false);
        connect(&d, &DialogNoiseThreshold::evt_dataChanged, &sink, &RecordSink::take);
        QCOMPARE(d.getButton()->isEnabled(), usable);
        // The warning label exists only when the source does not allow setting. It is null
        // otherwise, so its text is read only in that case.
        QCOMPARE(d.warningLabel() != nullptr, !usable);
        if (!usable)
            QCOMPARE(d.warningLabel()->text(), QStringLiteral("Please set when playing high/low level"));
        // A reply enables Set only for a usable source; for the others the button stays disabled.
        d.on_action_11SetUIValue(-60.0f);
        QCOMPARE(d.setButton()->isEnabled(), usable);
        // The slots are called directly because a disabled button ignores clicks. They must hold
        // back by themselves: a usable source gives one read and one write, the others nothing.
        d.on_action_11Get();
        d.on_action_11Set(0);
        QCOMPARE(sink.count(), usable ? 2 : 0);
    }

    void onOffDialog_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("on") << 3;
        QTest::newRow("off") << 0;
    }
    void onOffDialog()
    {
        QFETCH(int, value);
        DialogNoise d(value);
        d.show();
        QSignalSpy spy(&d, &DialogNoise::evt_noiseEnable);
        QCOMPARE(d.noiseSwitch()->isOn(), value != 0);
        // The hint goes with the gate being on and changes over with the click, while the failure
        // label stays hidden on opening.
        QCOMPARE(d.hintLabel()->isVisible(), value != 0);
        QVERIFY(!d.failureLabel()->isVisible());
        d.noiseSwitch()->click();
        QCOMPARE(spy.count(), 1);
        // The click sends the opposite of the value the dialog opened with: 3 gives 0, and 0 gives
        // 3.
        QCOMPARE(spy.at(0).at(0).toInt(), value != 0 ? 0 : 3);
        QCOMPARE(d.hintLabel()->isVisible(), value == 0);
        QSignalSpy autoSpy(&d, &DialogNoise::evt_noiseAuto);
        d.on_noiseAutoClick();
        QCOMPARE(autoSpy.count(), 1);
    }
};

QTEST_MAIN(TestNoiseDialogs)
#include "test_noise_dialogs.moc"
