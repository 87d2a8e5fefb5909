// EQ pass greys its channel's band controls out: the real window on the
// device link, the simulated amplifier behind it. While EQ pass is on, the
// band faders and the panel's frequency and Q sliders wear the disabled look
// (handle in the disabled fill and text colours, nothing of the accent) and
// take no drag, wheel or key: nothing reaches the wire. They come back with
// EQ pass off, stay as their own channel has them across channel switches,
// and follow the EQ pass byte of a record the amplifier sends, which applies
// without a write.
#include "communication/records/FrameCommand.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "mainwindow/RV279_MainWindow.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/UserGestures.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"

#include <QColor>
#include <QImage>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
constexpr int kBand = 5;  // +3 dB on every channel's record
const float kIsoBands[31] = {20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                             800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

QByteArray outputRecord(int ch, bool eqPass)
{
    OutputChannelRecord r;
    r.routeMask = 1u << (ch - 1);
    r.gain = -6.0f;
    for (int i = 0; i < 31; ++i) {
        r.bands[i].frequency = kIsoBands[i];
        r.bands[i].gainCode = i == kBand - 1 ? 150 : 120;
        r.bands[i].qCode = 43;
    }
    r.hpf = {20.0f, 4, 1, 0};
    r.lpf = {20000.0f, 4, 1, 0};
    r.eqOn = eqPass ? 1 : 0;
    return QByteArray(reinterpret_cast<const char*>(&r), OutputChannelRecord::kSize);
}

// Pixels of a picture within `tolerance` of a colour, in every channel.
int pixelsNear(const QImage& picture, const QColor& c, int tolerance)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qAbs(qRed(p) - c.red()) <= tolerance && qAbs(qGreen(p) - c.green()) <= tolerance
                         && qAbs(qBlue(p) - c.blue()) <= tolerance
                     ? 1
                     : 0;
        }
    return n;
}

const QColor kAccent(0x22, 0x95, 0xFF), kLight(0xE6, 0xEA, 0xF0);
const QColor kDisabledFill(0x19, 0x1F, 0x27), kDisabledText(0x75, 0x79, 0x7D);

// Empty when the slider's handle, as drawn, is the enabled one (light fill,
// accent edge) or the disabled one (disabled fill and text, no accent, no
// light), as asked.
QString lookFault(const char* what, Slider* s, bool disabled)
{
    // Taken from the window: what lies behind the handle shows through.
    QWidget* window = s->window();
    const QRect r = s->handleRect();
    const QImage handle = window->grab(QRect(s->mapTo(window, r.topLeft()), r.size())).toImage();
    const int accent = pixelsNear(handle, kAccent, 40), light = pixelsNear(handle, kLight, 40);
    const int fill = pixelsNear(handle, kDisabledFill, 6), text = pixelsNear(handle, kDisabledText, 12);
    const bool ok = disabled ? accent == 0 && light == 0 && fill > 0 && text > 0 : accent > 0 && light > 0;
    if (ok)
        return QString();
    return QString("%1 (%2, %3): handle with %4 accent, %5 light, %6 disabled-fill and %7 disabled-text pixels")
        .arg(what).arg(disabled ? "greyed" : "live").arg(s->isEnabled() ? "enabled" : "disabled")
        .arg(accent).arg(light).arg(fill).arg(text);
}
}  // namespace

class TestWindowEqPassLook : public QObject {
    Q_OBJECT

    WholeWindow::Rig m_rig;

    RV279_MainWindow* w() const { return m_rig.window.get(); }
    WidgetCurveConfig* bands(int ch) const { return w()->page(ch)->curveConfig(); }
    Slider* fader(int ch) const { return bands(ch)->row(kBand)->gainSlider(); }

    void select(int ch)
    {
        WholeWindow::selectChannel(w(), ch);
        m_rig.sync();
    }

    // The amplifier's records of outputs 1..6, EQ pass on for those in
    // `passOn`, read in by a full read; nothing is written meanwhile.
    void readRecords(const QList<int>& passOn)
    {
        {
            QMutexLocker lock(&m_rig.amp->lock());
            for (int ch = 1; ch <= 6; ++ch)
                m_rig.amp->state().outputs[ch] = outputRecord(ch, passOn.contains(ch));
        }
        m_rig.amp->clearLog();
        auto* read = new SystemData;
        read->type = SYSTEM_READ_ALL_MODULES;
        emit w()->evt_systemFunc(read, false);
        QTRY_VERIFY_WITH_TIMEOUT(WholeWindow::sawRead(*m_rig.amp, 0x04, 0x00), 15000);
        m_rig.sync();
        QCOMPARE(writes(), QStringList());
    }

    // The writes on the wire since the log was last cleared, as "hi lo [payload]".
    QStringList writes() const
    {
        QStringList out;
        for (const AmplifierFrame& f : m_rig.amp->frames())
            if (f.command == CMD_WRITE)
                out << QString("%1 %2 [%3]")
                           .arg(f.addressHi, 2, 16, QChar('0'))
                           .arg(f.addressLo, 2, 16, QChar('0'))
                           .arg(QString::fromLatin1(f.payload.toHex(' ')));
        return out;
    }

    // The three sliders of a channel's page and whether each looks as asked.
    QStringList looks(int ch, bool disabled) const
    {
        QStringList faults;
        const struct {
            const char* what;
            Slider* slider;
        } sliders[] = {{"band fader", fader(ch)},
                       {"frequency slider", bands(ch)->litFrequencySlider()},
                       {"Q slider", bands(ch)->litQSlider()}};
        for (const auto& s : sliders) {
            if (s.slider->isEnabled() == disabled)
                faults << QString("CH%1 %2 is %3").arg(ch).arg(s.what).arg(disabled ? "enabled" : "disabled");
            const QString f = lookFault(s.what, s.slider, disabled);
            if (!f.isEmpty())
                faults << QString("CH%1 %2").arg(ch).arg(f);
        }
        return faults;
    }

    // Every gesture a user has on the three sliders: drag, wheel, arrow keys.
    void workTheSliders(int ch)
    {
        for (Slider* s : {fader(ch), bands(ch)->litFrequencySlider(), bands(ch)->litQSlider()}) {
            dragHandle(s, 20);
            turnWheel(s, 120);
            QTest::keyClick(s, Qt::Key_Up);
        }
        m_rig.sync();
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_rig.open(this);
        QTRY_VERIFY_WITH_TIMEOUT(!w()->connectResultDialog() && !QApplication::activeModalWidget(), 10000);
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
        readRecords({});
    }

    void cleanupTestCase() { m_rig.close(); }

    // Switched on and off by the user's click on " EQ pass".
    void greyedWhileEqPassIsOn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200") << 1200;
        QTest::newRow("1800") << 1800;
    }
    void greyedWhileEqPassIsOn()
    {
        QFETCH(int, width);
        w()->resize(width, width * 7 / 12);
        QTRY_COMPARE(w()->width(), width);
        readRecords({});
        select(1);
        QCOMPARE(bands(1)->eqPassValue(), 0);
        QStringList faults = looks(1, false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        const QString shown = bands(1)->row(kBand)->gainEdit()->text();
        QCOMPARE(shown, QString("3.0"));

        m_rig.amp->clearLog();
        QTest::mouseClick(bands(1)->eqPassSwitch(), Qt::LeftButton);
        m_rig.sync();
        QCOMPARE(writes(), QStringList({"01 07 [01]"}));
        QCOMPARE(bands(1)->row(kBand)->gainEdit()->text(), QString("0.0"));
        faults = looks(1, true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

        m_rig.amp->clearLog();
        workTheSliders(1);
        QCOMPARE(writes(), QStringList());
        QCOMPARE(bands(1)->row(kBand)->gainEdit()->text(), QString("0.0"));

        QTest::mouseClick(bands(1)->eqPassSwitch(), Qt::LeftButton);
        m_rig.sync();
        QCOMPARE(writes(), QStringList({"01 07 [00]"}));
        QCOMPARE(bands(1)->row(kBand)->gainEdit()->text(), shown);
        faults = looks(1, false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // Live again, the same gestures reach the amplifier: the fader's band
        // and the band the panel's sliders belong to (taken before a gesture
        // lights another), and nothing else.
        const int lit = bands(1)->litBand() > 0 ? bands(1)->litBand() : 1;
        m_rig.amp->clearLog();
        workTheSliders(1);
        const QStringList sent = writes();
        QSet<QString> addresses;
        for (const QString& write : sent)
            addresses << write.left(5);
        const auto bandAddress = [](int band) { return QString("01 %1").arg(CH_EQ_BAND + band - 1, 2, 16, QChar('0')); };
        QVERIFY2(addresses == QSet<QString>({bandAddress(kBand), bandAddress(lit)}), qPrintable(sent.join('\n')));
    }

    // Each page keeps its own channel's state across channel switches, and a
    // record read from the amplifier greys out or brings back what its EQ
    // pass byte says, silently.
    void followsTheChannelAndTheRecord()
    {
        w()->resize(1200, 700);
        QTRY_COMPARE(w()->width(), 1200);
        readRecords({});
        select(1);
        QTest::mouseClick(bands(1)->eqPassSwitch(), Qt::LeftButton);
        m_rig.sync();
        QCOMPARE(bands(1)->eqPassValue(), 1);
        select(2);
        QStringList faults = looks(2, false);
        select(1);
        faults += looks(1, true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

        // The amplifier has EQ pass off on output 1 and on on output 3.
        readRecords({3});
        QCOMPARE(bands(1)->eqPassValue(), 0);
        faults = looks(1, false);
        select(3);
        QCOMPARE(bands(3)->eqPassValue(), 1);
        faults += looks(3, true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        m_rig.amp->clearLog();
        workTheSliders(3);
        QCOMPARE(writes(), QStringList());

        // And off again on output 3, read while its page is shown.
        readRecords({});
        faults = looks(3, false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QCOMPARE(bands(3)->row(kBand)->gainEdit()->text(), QString("3.0"));
    }
};

QTEST_MAIN(TestWindowEqPassLook)
#include "test_window_eq_pass_look.moc"
