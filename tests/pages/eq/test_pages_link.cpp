// A channel page in front of the real device link and the simulated
// amplifier: what its edits put on the wire, and that applying what the
// amplifier sent back puts nothing on it.
#include "PageTestSupport.h"

#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/device/DeviceLinkFixture.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/WidgetSliderGroup.h"

#include <QSlider>
#include <QtTest>
#include <cstring>

namespace {
// The same number is the high byte of the channel's address, the index into the amplifier's
// outputs, the payload byte of the reset and the channel read, and the channel given to
// CurveDataManager. These must agree, or the checks would look at another channel.
constexpr int kChannel = 1;

// Commits a value as a user would: setText replaces the whole content without emitting textEdited,
// so the Return key is what ends the edit.
void typeInto(LineEditNum* edit, const QString& text)
{
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Reads a float in the host's byte order. memcpy is used because the offset need not be aligned
// for a float. The length is not checked here, so the caller must know that offset + 4 bytes
// exist.
float floatAt(const QByteArray& b, int offset = 0)
{
    float v;
    std::memcpy(&v, b.constData() + offset, 4);
    return v;
}
}  // namespace

// Each test builds its own Setup, opens the link, works the page's controls and then reads the
// amplifier's log of received frames, so the frame counts do not depend on which test ran before.
class TestPagesLink : public QObject {
    Q_OBJECT

    struct Setup {
        // Declared before the page, so it is built first and destroyed last: the page cannot
        // outlive the link its records go to.
        DeviceLinkFixture link;
        WidgetTop_2 page{channelModuleId(kChannel, 0), kChannel, 31};

        explicit Setup(const VirtualDeviceRV278Executor::Timings& timings = DeviceLinkFixture::openOnly())
            : link(timings)
        {
            // As the window passes records on: the device link owns them.
            QObject::connect(&page, &Widget::evt_dataChanged, &link, [this](RequestData* d) { link.send(d); });
            page.show();
        }
        // The link drains what it still holds before it goes.
        ~Setup()
        {
            // The page is cut off before it is hidden, so hiding it cannot hand over another
            // record. qWait then keeps the event loop turning for 700 ms, which lets queued writes
            // still go out.
            QObject::disconnect(&page, nullptr, &link, nullptr);
            page.hide();
            QTest::qWait(700);
        }
        // Takes an int so that sums such as CH_EQ_BAND + band - 1 can be passed; the cast keeps
        // the low eight bits.
        QList<AmplifierFrame> frames(int function) const { return link.framesTo(kChannel, quint8(function)); }
    };

private slots:
    void initTestCase() { initPageEnvironment(); }
    // Runs after each test and each data row, also after a failed one, so a bulk-load flag left
    // set cannot leak into the next.
    void cleanup() { BulkLoadFlag = false; }

    // Tenths that a double or a careless rounding would turn into the code below.
    void bandWrite_data()
    {
        // Gain is coded in tenths with an offset of 120: -12 becomes 0 and 11.9 becomes 120 + 119
        // = 239. Q is coded in tenths without an offset, so 14.9 becomes 149. The frequency is
        // rounded to whole hertz but still sent as a float.
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("gain");
        QTest::addColumn<int>("gainCode");
        QTest::addColumn<QString>("q");
        QTest::addColumn<int>("qCode");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<float>("wireHz");
        QTest::newRow("-0.3") << 3 << "-0.3" << 117 << "0.7" << 7 << "33.5" << 34.f;
        QTest::newRow("-0.7") << 4 << "-0.7" << 113 << "1.1" << 11 << "41" << 41.f;
        QTest::newRow("0.1") << 7 << "0.1" << 121 << "2.3" << 23 << "80.4" << 80.f;
        QTest::newRow("0.7") << 12 << "0.7" << 127 << "4.1" << 41 << "250" << 250.f;
        // 500.5 tells two roundings apart: halves away from zero give the expected 501, halves to
        // even would give 500. For 33.5 and 2499.5 both roundings agree.
        QTest::newRow("1.1") << 15 << "1.1" << 131 << "5.7" << 57 << "500.5" << 501.f;
        QTest::newRow("2.3") << 18 << "2.3" << 143 << "8.2" << 82 << "1000" << 1000.f;
        QTest::newRow("4.6") << 22 << "4.6" << 166 << "9.9" << 99 << "2499.5" << 2500.f;
        QTest::newRow("-8.1") << 26 << "-8.1" << 39 << "12.3" << 123 << "6300" << 6300.f;
        QTest::newRow("11.9") << 30 << "11.9" << 239 << "14.9" << 149 << "15999.4" << 15999.f;
        // The lower end of the gain codes together with the last band.
        QTest::newRow("-12") << 31 << "-12" << 0 << "0.4" << 4 << "20000" << 20000.f;
    }

    // All three edits go to one address, so an early frame may hold just some of them. The wait
    // therefore looks at the last frame until it has both the typed frequency and the typed gain;
    // Q, typed first, is compared afterwards.
    void bandWrite()
    {
        QFETCH(int, band);
        QFETCH(QString, gain);
        QFETCH(int, gainCode);
        QFETCH(QString, q);
        QFETCH(int, qCode);
        QFETCH(QString, freq);
        QFETCH(float, wireHz);
        Setup s;
        QVERIFY(s.link.openLink());
        WidgetCurveConfig* panel = s.page.curveConfig();
        panel->on_ConfigLightChanged(band, true);
        typeInto(panel->qEdit(band), q);
        typeInto(panel->frequencyEdit(band), freq);
        typeInto(panel->row(band)->gainEdit(), gain);
        // Writes to one address are merged by the link: the last one counts.
        QTRY_VERIFY_WITH_TIMEOUT(!s.frames(CH_EQ_BAND + band - 1).isEmpty()
                                     && floatAt(s.frames(CH_EQ_BAND + band - 1).last().payload) == wireHz
                                     && quint8(s.frames(CH_EQ_BAND + band - 1).last().payload[4]) == gainCode,
                                 5000);
        const QByteArray p = s.frames(CH_EQ_BAND + band - 1).last().payload;
        // A band record is 14 bytes: the frequency as a float in bytes 0 to 3, the gain code in 4,
        // the Q code in 5 and eight zero bytes.
        QCOMPARE(p.size(), 14);
        QCOMPARE(int(s.frames(CH_EQ_BAND + band - 1).last().command), int(CMD_WRITE));
        // Without the cast to quint8 a code above 127 could come out negative where char is
        // signed: 149 would read as -107.
        QCOMPARE(int(quint8(p[5])), qCode);
        QCOMPARE(p.mid(6), QByteArray(8, 0));
    }

    // The panel's tick and the link's merging: the last HPF and the LPF
    // value leave, the HPF first.
    void crossoverWrites()
    {
        Setup s;
        QVERIFY(s.link.openLink());
        WidgetPass_2* pass = s.page.passPanel();
        // This 100 is replaced before it has been sent: the single HPF frame checked below carries
        // 150.
        typeInto(pass->highHzGroup()->edit(), "100");
        typeInto(pass->highHzGroup()->edit(), "150");
        typeInto(pass->lowHzGroup()->edit(), "6000");
        // The LPF frame is the later of the two, so once it has arrived the HPF frames can be
        // counted.
        QTRY_VERIFY_WITH_TIMEOUT(!s.frames(CH_LPF).isEmpty(), 5000);
        const QList<AmplifierFrame> hpf = s.frames(CH_HPF);
        QCOMPARE(hpf.size(), 1);
        // Seven bytes: the frequency as a float in 0 to 3, the slope position in 4 (the LPF check
        // below finds the slider's 8 there), one byte in 5, and in 6 the bypass state that
        // bypassDialog expects to turn 1.
        QCOMPARE(hpf.first().payload.size(), 7);
        QCOMPARE(floatAt(hpf.first().payload), 150.f);
        QCOMPARE(int(hpf.first().payload[4]), 4);
        QCOMPARE(int(hpf.first().payload[5]), 1);
        QCOMPARE(int(hpf.first().payload[6]), 0);
        QCOMPARE(floatAt(s.frames(CH_LPF).first().payload), 6000.f);
        const auto log = s.link.amp->received();
        // -1 stands for "not found", and the tests for a negative value keep the first match. If
        // the LPF frame were missing, hpfAt < lpfAt would fail too.
        int hpfAt = -1, lpfAt = -1;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].frame.addressHi == kChannel && log[i].frame.addressLo == CH_HPF && hpfAt < 0)
                hpfAt = i;
            if (log[i].frame.addressHi == kChannel && log[i].frame.addressLo == CH_LPF && lpfAt < 0)
                lpfAt = i;
        }
        QVERIFY(hpfAt >= 0 && hpfAt < lpfAt);
        // Slope moves within one period: one write of the last position.
        pass->lowSlopeSlider()->setValue(6);
        pass->lowSlopeSlider()->setValue(8);
        // Two frames in total: the LPF write from above and one for both slider moves.
        QTRY_VERIFY_WITH_TIMEOUT(s.frames(CH_LPF).size() == 2, 5000);
        QCOMPARE(int(s.frames(CH_LPF).last().payload[4]), 8);
        // The wait above ends as soon as the second frame is there, so this pause gives a surplus
        // third one time to show up.
        QTest::qWait(900);
        QCOMPARE(s.frames(CH_LPF).size(), 2);
        QCOMPARE(s.frames(CH_HPF).size(), 1);
    }

    void bypassDialog_data()
    {
        // The button column holds the object name of the dialog button to press, the frames column
        // how many HPF writes must follow.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("frames");
        QTest::newRow("OK") << "bypassOk" << 1;
        QTest::newRow("Cancel") << "bypassCancel" << 0;
    }

    void bypassDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, frames);
        Setup s;
        QVERIFY(s.link.openLink());
        DialogClicker clicker;
        // Must be armed before the mouse click: the dialog opens and is answered within that
        // click, and seen is checked directly after it.
        clicker.arm(button);
        QTest::mouseClick(s.page.passPanel()->highBypassSwitch(), Qt::LeftButton);
        QVERIFY(clicker.seen);
        // A fixed wait instead of polling, because the Cancel row has to show that no frame
        // arrives.
        QTest::qWait(1200);
        QCOMPARE(s.frames(CH_HPF).size(), frames);
        if (frames)
            QCOMPARE(int(s.frames(CH_HPF).first().payload[6]), 1);
    }

    void gainAndPhase()
    {
        Setup s;
        QVERIFY(s.link.openLink());
        WidgetPass_2* pass = s.page.passPanel();
        typeInto(pass->gainEdit(), "-6.5");
        QTest::mouseClick(pass->phaseButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!s.frames(CH_GAIN).isEmpty() && !s.frames(CH_PHASE).isEmpty(), 5000);
        QCOMPARE(floatAt(s.frames(CH_GAIN).last().payload), -6.5f);
        // QByteArray(1, 1) is one byte of value 1, not the character "1". Phase and EQ bypass both
        // travel in this form, the gain as a float.
        QCOMPARE(s.frames(CH_PHASE).last().payload, QByteArray(1, 1));
        QTest::mouseClick(s.page.curveConfig()->eqPassSwitch(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!s.frames(CH_EQ_BYPASS).isEmpty(), 5000);
        QCOMPARE(s.frames(CH_EQ_BYPASS).last().payload, QByteArray(1, 1));
    }

    // Reset at 500 ms, the channel read at 700 ms and the system read at
    // 880 ms: the wire keeps the order and the gaps (lower bounds).
    void resetCurrentSequence()
    {
        Setup s;
        QVERIFY(s.link.openLink());
        const qint64 start = s.link.amp->received().isEmpty() ? 0 : s.link.amp->received().last().atMs;
        // The loading notice is the window's to show and delete.
        connect(s.page.curveConfig(), &WidgetCurveConfig::evt_tUI, this, [](SystemData* d) { delete d; });
        QElapsedTimer t;
        t.start();
        s.page.curveConfig()->on_resetCurrent();
        QTRY_VERIFY_WITH_TIMEOUT(s.link.amp->received().size() >= 3, 5000);
        // The third frame is the system read planned for 880 ms, so seeing it sooner would mean
        // that a step was not held back.
        QVERIFY(t.elapsed() >= 880);
        const auto log = s.link.amp->received();
        QCOMPARE(int(log[0].frame.addressHi), 0);
        QCOMPARE(int(log[0].frame.addressLo), int(MODULE_EQ_RESET));
        QCOMPARE(int(log[0].frame.command), int(CMD_WRITE));
        // The reset goes to high address 0 and names its channel in the payload, unlike the
        // channel edits, which carry the channel in the address.
        QCOMPARE(log[0].frame.payload, QByteArray(1, char(kChannel)));
        QCOMPARE(int(log[1].frame.addressLo), int(MODULE_CHANNEL_DATA));
        QCOMPARE(int(log[1].frame.command), int(CMD_READ));
        QCOMPARE(log[1].frame.payload.left(1), QByteArray(1, char(kChannel)));
        QCOMPARE(int(log[2].frame.addressLo), int(MODULE_CHANNEL_DATA));
        QCOMPARE(log[2].frame.payload.left(1), QByteArray(1, 0));
        // The planned gaps are 700 - 500 = 200 ms and 880 - 700 = 180 ms; a bound of 150 leaves 50
        // and 30 ms for timer jitter.
        QVERIFY(log[1].atMs - log[0].atMs >= 150);
        QVERIFY(log[2].atMs - log[1].atMs >= 150);
        Q_UNUSED(start);
    }

    // What the window does with each channel record of a full read; nothing
    // of it may come back to the amplifier.
    void applyingAFullReadSendsNothing()
    {
        Setup s;
        {
            // The state is changed under the amplifier's lock and before the link opens, so the
            // read below returns these values.
            s.link.amp->lock().lock();
            OutputChannelRecord r;
            // Starting from the stored record keeps the fields that are not set here at the
            // simulator's own values.
            std::memcpy(&r, s.link.amp->state().outputs[kChannel].constData(), sizeof r);
            r.gain = -9;
            r.Channel_Phase = 1;
            r.hpf = {120, 2, 0, 0};
            r.lpf = {9000, 3, 2, 1};
            r.eqOn = 1;
            for (int i = 0; i < 31; ++i) {
                r.bands[i].frequency = WidgetCurveConfig::defaultFrequency(i + 1);
                // Codes 100 to 130, which is -2.0 to +1.0 dB, so neighbouring bands differ.
                r.bands[i].gainCode = quint8(100 + i);
                r.bands[i].qCode = 30;
            }
            // Index 4 is band 5, as bands count from 1. Code 250 would mean (250 - 120) / 10 = +13
            // dB, above the top code 240.
            r.bands[4].gainCode = 250;  // out of range: flagged, shown as +12
            s.link.amp->state().outputs[kChannel] =
                QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
            s.link.amp->lock().unlock();
        }
        QVERIFY(s.link.openLink());
        // The channel's record as the full read fetches it.
        s.link.send(s.link.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, kChannel));
        QTRY_COMPARE_WITH_TIMEOUT(s.link.updates.size(), 2, 5000);
        // Marks the end of the log, so that the last loop sees just the frames that follow the
        // applying.
        const int before = s.link.amp->received().size();
        int applied = 0;
        for (const auto& u : s.link.updates) {
            RequestData* d = u.data;
            // The read yields two updates, and just the channel record may pass. The size is
            // checked before memcpy copies a whole record from the pointer.
            if (d->moduleId != MODULE_CHANNEL_DATA || d->replyKind != PAYLOAD_CHANNEL_RECORD
                || d->payload[0] != kChannel || d->recordSize != OutputChannelRecord::kSize)
                continue;
            OutputChannelRecord r;
            std::memcpy(&r, d->recordPointer, sizeof r);
            BulkLoadFlag = true;
            // Cleared first; after applyDeviceBands it would wipe the error that band 5 is meant
            // to raise.
            s.page.curveConfig()->clearDataError();
            s.page.curveConfig()->applyDeviceBands(r.bands, r.eqOn != 0);
            RV278ModeFilePFInfo pair[2] = {r.hpf, r.lpf};
            s.page.passPanel()->applyPFInfo(pair);
            s.page.passPanel()->setGainValue(r.gain);
            s.page.passPanel()->setPhaseState(r.Channel_Phase);
            BulkLoadFlag = false;
            ++applied;
        }
        // Without this check a read that delivered no channel record could look like a page that
        // stays quiet.
        QCOMPARE(applied, 1);
        QVERIFY(s.page.curveConfig()->dataError());
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 5)->gain, 12.f);
        QCOMPARE(s.page.passPanel()->highHz(), 120.f);
        QCOMPARE(s.page.passPanel()->lowBypassSwitch()->value(), 1);
        QCOMPARE(s.page.passPanel()->gainValue(), -9.f);
        QCOMPARE(int(s.page.passPanel()->phaseState()), 1);
        // The flag is down again by now, so a write that the page or the link had merely put off
        // would appear during this wait.
        QTest::qWait(1200);
        for (const auto& r : s.link.receivedSince(before))
            QVERIFY2(r.frame.addressHi != kChannel,
                     qPrintable(QString("frame to %1 %2").arg(r.frame.addressHi).arg(r.frame.addressLo)));
    }
};

// The page consists of widgets, so the test needs the full application object that QTEST_MAIN
// creates.
QTEST_MAIN(TestPagesLink)
#include "test_pages_link.moc"
