// One number per setting on the EQ page, whatever the gesture: the real
// window wired to the real device link, the simulated amplifier behind it.
// Each row drives one control of channel 1's page as a user would (typing,
// dragging a slider or a marker, a press beside a handle, the wheel, the
// arrow keys) and then reads the setting five ways: the read-out's text,
// the curve model the graph draws (or the page's kept value where no curve
// holds it), the last write on the wire, a mode file saved next, and the
// read-out after a full read of the amplifier. They must be one number.
// One window for the whole suite, resized once to the wide size.
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/DeviceLinkStartup.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/ScaledSlider.h"
#include "widgets/Slider.h"
#include "widgets/WidgetSliderGroup.h"
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {
// The gestures, address filters and model look-ups below work on this one output channel, counted
// from 1. writesTo drops frames for other channels, so a write that went to channel 2 would read
// as nothing written.
constexpr int kChannel = 1;
// Counted from 1 like the page's rows and the graph's markers, while the record arrays count from
// 0. Band 18 is therefore bands[17], and kIsoBands[17] is 1000.
constexpr int kBand = 18;  // 1000 Hz
constexpr float kIsoBands[31] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                                 250,  315,  400,   500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                                 3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

// Flat bands on the standard frequencies, and the two filters.
template <typename Record>
QByteArray withBands(Record r, float hpf, float lpf)
{
    // Gain and Q are stored as codes that the readings below undo: (120 - 120) / 10 is 0 dB and 43
    // / 10 is a Q of 4.3.
    for (int i = 0; i < 31; ++i) {
        r.bands[i].frequency = kIsoBands[i];
        r.bands[i].gainCode = 120;
        r.bands[i].qCode = 43;
    }
    r.hpf = {hpf, 4, 1, 0};
    r.lpf = {lpf, 4, 1, 0};
    // The record is copied byte for byte, so its members must lie in memory exactly as the
    // amplifier lays them out.
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

QByteArray outputRecord(int ch)
{
    OutputChannelRecord r;
    // One bit per output, bit 0 for channel 1: channel 1 gives a mask of 1, channel 3 gives 4. A
    // channel of 0 would shift by a negative amount, so callers count from 1.
    r.routeMask = 1u << (ch - 1);
    r.gain = -4.0f;
    return withBands(r, 80.0f, 12000.0f);
}

QByteArray inputRecord()
{
    InputChannelRecord r;
    r.FreqType = 6;  // full range: no tweeter limit on the crossover
    return withBands(r, 20.0f, 20000.0f);
}

float f32At(const QByteArray& b, int at)
{
    // The last four bytes must exist, so a payload shorter than at + 4 gives NaN instead of a read
    // past its end. number() turns that into "nan", which differs from every real number and fails
    // the comparison with a message.
    return b.size() >= at + 4 ? qFromLittleEndian<float>(b.constData() + at) : std::nanf("");
}

// A number as every reading of it is compared: a float's value to six digits,
// so that 3.2 and 3.17 or 0.115 and 0.11 differ and 3.2f and 3.2 do not.
QString number(double v)
{
    // The detour through float puts doubles worked out from codes and floats taken from records on
    // the same footing. A gain code of 151 gives 3.1 as a double, and a record's 3.1f widened to
    // double is slightly off, yet both print as 3.1.
    return QString::number(double(float(v)), 'g', 6);
}

// The number a read-out shows, unit and all.
double shownNumber(const QString& text)
{
    QString t = text;
    // Only digits, signs and points survive, so "-4.0 dB" becomes -4.0. A unit is dropped and
    // never scaled: "1.2 kHz" would read as 1.2. Text with no number left in it gives NaN.
    t.remove(QRegularExpression("[^0-9.+-]"));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : std::nan("");
}

// The event goes straight to the widget and is handled before this returns, with no hit test, so a
// widget lying on top does not catch it. `at` is local to w when the event is sent. If w moves
// during a drag, the next global position is worked out from its new place.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->window()->mapFromGlobal(w->mapToGlobal(at))),
                  QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press at `from`, the mouse moved by `by` in three moves, and let go.
void drag(QWidget* w, QPoint from, QPoint by)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing makes the third move land exactly on the target. For 17 pixels
    // the offsets are 6, 11 and 17, where dividing first would give 6, 12 and 18. Moves name no
    // button of their own, but the left one stays in the held set, as Qt reports a real drag.
    for (int i = 1; i <= 3; ++i)
        sendMouse(w, QEvent::MouseMove, from + by * i / 3, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

void click(QWidget* w, QPoint at)
{
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QPoint handleCentre(QSlider* s)
{
    auto* scaled = qobject_cast<ScaledSlider*>(s);
    // A slider of another class has no handle rectangle to ask for, so the middle of the widget
    // stands in for it, wherever its handle may be.
    return scaled ? scaled->handleRect().center() : QPoint(s->width() / 2, s->height() / 2);
}

// The slider's handle dragged by `pixels` along it (towards its maximum).
void dragHandle(QSlider* s, int pixels)
{
    // Screen y grows downwards, so a vertical slider's upward drag is negative: 17 pixels becomes
    // (0, -17), and -23 moves the mouse 23 pixels down.
    const QPoint by = s->orientation() == Qt::Horizontal ? QPoint(pixels, 0) : QPoint(0, -pixels);
    drag(s, handleCentre(s), by);
}

// A press on the groove beside the handle, on its upper side.
void pressBeside(QSlider* s)
{
    auto* scaled = qobject_cast<ScaledSlider*>(s);
    // The handle is measured before the press, because its place depends on the current value. The
    // press then falls six pixels past its edge, right of a horizontal handle or above a vertical
    // one.
    const QRect h = scaled ? scaled->handleRect() : QRect(s->width() / 2, s->height() / 2, 1, 1);
    const QPoint at = s->orientation() == Qt::Horizontal ? QPoint(h.right() + 6, h.center().y())
                                                         : QPoint(h.center().x(), h.top() - 6);
    click(s, at);
}

void wheel(QWidget* w, int delta)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    // The turn is given as an angle, with no pixel distance. 120 is one notch of an ordinary
    // wheel, so a row's 120 or -120 stands for a single step up or down.
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void type(LineEditNum* edit, const QString& text)
{
    // Focus comes first so that the edit starts as it does for a user. The old text is cleared so
    // that the new digits replace it and do not join it, and Return then ends the edit.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
}  // namespace

class TestWindowValues;
using T = TestWindowValues;

// Each entry is a place where one number is kept, not a control: a row may reach the same setting
// by an edit, a slider or a marker. reading() needs a case for each entry.
enum class Setting { BandGain, BandFrequency, BandQ, HighHz, LowHz, HighSlope, LowSlope, Gain, Delay };

// One row of the table. The members are filled by position in oneNumber_data, so their order
// matters there, and trailing ones may be left out to take these defaults.
struct ValueCase {
    int width = 1200;
    Setting setting = Setting::BandGain;
    std::function<void(T&)> start;    // what is set first, by typing
    std::function<void(T&)> gesture;  // the gesture the row is about
    // Left empty where the result depends on how many pixels the layout gives a step. The five
    // readings must still agree then, but no particular number is asked for.
    std::optional<double> expected;   // the number it must give, where the step is known
    // With -1 any count from one upwards will do, as a drag may write at several of its moves. Any
    // other number must be matched exactly, for each gesture separately.
    int writes = -1;                  // writes of the setting each gesture must put on the wire
    int times = 1;                    // the gesture made this often, each a new value
};
// QTest keeps table columns as metatypes, so addColumn and QFETCH need this declaration. It has to
// stand at global scope, before the first use of the type.
Q_DECLARE_METATYPE(ValueCase)

class TestWindowValues : public QObject {
    Q_OBJECT
public:
    RV279_MainWindow* w() const { return m_window.get(); }
    WidgetPass_2* pass() const { return w()->page(kChannel)->passPanel(); }
    WidgetCurveConfig* bands() const { return w()->page(kChannel)->curveConfig(); }
    WidgetCurveConfigItem* row() const { return bands()->row(kBand); }
    WidgetOnPainting* graph() const { return w()->page(kChannel)->curve()->paintingWidget(); }
    // The lit band's panel: band 18 lit first.
    LineEditNum* litQEdit() { light(); return bands()->qEdit(kBand); }
    // The band is lit before its slider is fetched, so a caller gets the panel's control only
    // after the page has switched to band 18. The other lit accessors work the same way.
    Slider* litQSlider() { light(); return bands()->qSlider(kBand); }
    LineEditNum* litFrequencyEdit() { light(); return bands()->frequencyEdit(kBand); }
    Slider* litFrequencySlider() { light(); return bands()->frequencySlider(kBand); }

    // Focusing the row's gain edit is what lights the band, and the page may take a moment to
    // follow. A band already lit is left alone, so the focus stays where the last gesture put it.
    // On a time-out only this function returns; the caller still gets its widget, and the failure
    // shows in currentTestFailed().
    void light()
    {
        if (bands()->litBand() != kBand) {
            row()->gainEdit()->setFocus();
            QTRY_COMPARE(bands()->litBand(), kBand);
        }
    }

    // The marker of a band (or filter) dragged on the graph by (dx, dy).
    void dragMarker(int key, int dx, int dy)
    {
        PushButtonEQ* m = graph()->marker(key);
        // A hidden marker would still receive events sent directly to it, so its visibility is
        // checked first. A failure returns from this helper alone, which is why oneNumber looks
        // for failures after each gesture.
        QVERIFY(m && m->isVisible());
        drag(m, QPoint(m->width() / 2, m->height() / 2), QPoint(dx, dy));
    }

    // Band 18 selected by a click on its marker, then one of its Q arrows
    // dragged from its centre by dx.
    void dragArrow(bool left, int dx)
    {
        PushButtonEQ* m = graph()->marker(kBand);
        QVERIFY(m && m->isVisible());
        // The click must come first: it selects the marker, and the drag is to act on the arrows
        // of the selected band. Positive dx is to the right, so it pulls the left arrow in towards
        // the marker and the right arrow away from it.
        click(m, QPoint(m->width() / 2, m->height() / 2));
        QCOMPARE(graph()->selectedMarker(), m);
        PushButtonQ* arrow = left ? graph()->infoGroup()->leftButton() : graph()->infoGroup()->rightButton();
        QVERIFY(arrow->isVisible());
        drag(arrow, QPoint(arrow->width() / 2, arrow->height() / 2), QPoint(dx, 0));
    }

private:
    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::shared_ptr<SimulatedAmplifier> m_amp;
    std::unique_ptr<RV279_MainWindow> m_window;
    QTemporaryDir m_dir;
    QTimer m_closer;
    // Set through the pointer given to flagMarkerReplies and read by sync() to learn that its
    // marker has been answered.
    bool m_markerSeen = false;

    // The ways to read one setting, kept together so that oneNumber can treat a gain and a slope
    // alike. `lo` is the low address byte its writes carry. The read-out stays text because it may
    // hold a unit; the others already give plain numbers.
    struct Reading {
        quint8 lo;
        std::function<QString(T&)> readout;
        std::function<double(T&)> model;
        std::function<double(const QByteArray&)> wire;
        std::function<double(const OutputChannelRecord&)> file;
    };

    // Looked up again on each call, so a reading reflects the curve as it stands after the
    // gesture.
    static const CurveInfo* curveBand(int key) { return CurveDataManager::instance()->bandInfo(kChannel, key); }

    Reading reading(Setting s)
    {
        // Bands have consecutive addresses from CH_EQ_BAND, which is band 1, so band 18 is 17
        // further on.
        const quint8 band = quint8(CH_EQ_BAND + kBand - 1);
        switch (s) {
        // The three band settings share one address and one payload: the frequency as a float in
        // bytes 0 to 3, the gain code in byte 4 and the Q code in byte 5. A gain of -6.2 dB
        // travels as 58, since (58 - 120) / 10 is -6.2.
        case Setting::BandGain:
            return {band, [](T& t) { return t.row()->gainEdit()->text(); },
                    [](T&) { return double(curveBand(kBand)->gain); },
                    [](const QByteArray& p) { return (quint8(p.at(4)) - 120) / 10.0; },
                    [](const OutputChannelRecord& r) { return (r.bands[kBand - 1].gainCode - 120) / 10.0; }};
        case Setting::BandFrequency:
            return {band, [](T& t) { return t.row()->frequencyEdit()->text(); },
                    [](T&) { return double(curveBand(kBand)->freq); },
                    [](const QByteArray& p) { return double(f32At(p, 0)); },
                    [](const OutputChannelRecord& r) { return double(r.bands[kBand - 1].frequency); }};
        // Reading the Q text lights the band first, so this read-out can move the focus. On the
        // wire 4.4 is the code 44.
        case Setting::BandQ:
            return {band, [](T& t) { return t.litQEdit()->text(); },
                    [](T&) { return double(curveBand(kBand)->q); },
                    [](const QByteArray& p) { return quint8(p.at(5)) / 10.0; },
                    [](const OutputChannelRecord& r) { return r.bands[kBand - 1].qCode / 10.0; }};
        // A filter's frequency and slope travel in one payload, the float first and the slope in
        // byte 4. A write made for either setting therefore counts for both.
        case Setting::HighHz:
            return {quint8(CH_HPF), [](T& t) { return t.pass()->highHzGroup()->edit()->text(); },
                    [](T&) { return double(curveBand(BAND_KEY_HPF)->freq); },
                    [](const QByteArray& p) { return double(f32At(p, 0)); },
                    [](const OutputChannelRecord& r) { return double(r.hpf.frequency); }};
        case Setting::LowHz:
            return {quint8(CH_LPF), [](T& t) { return t.pass()->lowHzGroup()->edit()->text(); },
                    [](T&) { return double(curveBand(BAND_KEY_LPF)->freq); },
                    [](const QByteArray& p) { return double(f32At(p, 0)); },
                    [](const OutputChannelRecord& r) { return double(r.lpf.frequency); }};
        // The page shows a slope as text, so its place in the list of texts is compared with the
        // code in the model, on the wire and in the file. A text not in the list gives -1, which
        // no unsigned byte can equal.
        case Setting::HighSlope:
            return {quint8(CH_HPF),
                    [](T& t) { return QString::number(t.pass()->slopeTexts().indexOf(t.pass()->highSlopeText()->text())); },
                    [](T&) { return double(curveBand(BAND_KEY_HPF)->crossoverSlope); },
                    [](const QByteArray& p) { return double(quint8(p.at(4))); },
                    [](const OutputChannelRecord& r) { return double(r.hpf.slope); }};
        case Setting::LowSlope:
            return {quint8(CH_LPF),
                    [](T& t) { return QString::number(t.pass()->slopeTexts().indexOf(t.pass()->lowSlopeText()->text())); },
                    [](T&) { return double(curveBand(BAND_KEY_LPF)->crossoverSlope); },
                    [](const QByteArray& p) { return double(quint8(p.at(4))); },
                    [](const OutputChannelRecord& r) { return double(r.lpf.slope); }};
        case Setting::Gain:
            return {quint8(CH_GAIN), [](T& t) { return t.pass()->gainEdit()->text(); },
                    [](T& t) { return double(t.pass()->gainValue()); },
                    [](const QByteArray& p) { return double(f32At(p, 0)); },
                    [](const OutputChannelRecord& r) { return double(r.gain); }};
        // No curve holds a delay, so the edit's own numeric value takes the model's place.
        // Comparing it with the edit's text shows whether the display rounds away something that
        // is kept.
        case Setting::Delay:
            return {quint8(CH_DELAY), [](T& t) { return t.pass()->delayEdit()->text(); },
                    [](T& t) { return double(t.pass()->delayEdit()->value()); },
                    [](const QByteArray& p) { return double(f32At(p, 0)); },
                    [](const OutputChannelRecord& r) { return double(r.Channel_Delay); }};
        }
        // Not reached for a listed setting. The result holds empty functions, and calling one
        // would throw.
        return {};
    }

    // The state is shared with the simulated amplifier, so its lock is held until this returns.
    // The arrays are indexed from 1 like the channels. This runs once, before the link starts, so
    // the window's first read already finds these values.
    void writeBaseline()
    {
        QMutexLocker lock(&m_amp->lock());
        AmplifierState& s = m_amp->state();
        for (int ch = 1; ch <= AmplifierState::OUTPUT_CHANNELS; ++ch)
            s.outputs[ch] = outputRecord(ch);
        for (int ch = 1; ch <= AmplifierState::INPUT_CHANNELS; ++ch)
            s.inputs[ch] = inputRecord();
        WholeWindow::plainSystemRecord(s, -20.0f);
    }

    // A read the window ignores, behind everything sent before it. The
    // crossover holds its edits back a tick: the marker waits for them, or a
    // loaded machine sent it first and the held write came after it.
    void sync()
    {
        QVERIFY2(QTest::qWaitFor([this]() { return !pass()->requestPending(); }, 5000),
                 "the crossover still holds an edit back");
        WholeWindow::sync(w(), &m_markerSeen);
    }

    bool sawRead(quint8 lo, int byte0) const { return WholeWindow::sawRead(*m_amp, lo, byte0); }

    // Only writes since the last clearLog() are seen, in the order they arrived, so last() is the
    // newest. Reads and writes to other addresses are passed over.
    QList<QByteArray> writesTo(quint8 lo) const
    {
        QList<QByteArray> out;
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE && f.addressHi == kChannel && f.addressLo == lo)
                out.append(f.payload);
        return out;
    }

    void fullRead()
    {
        // The log is emptied first, or a read seen in an earlier row would end the wait at once.
        // The request is handed over as a bare pointer and is not deleted here. sync() then waits
        // until the replies ahead of the marker have been handled.
        m_amp->clearLog();
        auto* read = new SystemData;
        read->type = SYSTEM_READ_ALL_MODULES;
        emit w()->evt_systemFunc(read, false);
        QTRY_VERIFY_WITH_TIMEOUT(sawRead(0x04, 0x00), 15000);
        sync();
    }

    QByteArray saveModeFile()
    {
        return WholeWindow::saveModeFile(w(), m_dir.filePath("values.dat"));
    }

    // The gesture's writes, once one of them is on the wire and everything
    // sent before has been answered (the crossover holds its writes a tick).
    QList<QByteArray> gestureWrites(quint8 lo)
    {
        // The wait ends at the first write, and sync() lets later ones arrive, so a surplus write
        // is counted too. A time-out is not reported here: the list comes back empty and oneNumber
        // fails with "nothing written".
        QTest::qWaitFor([&]() { return !writesTo(lo).isEmpty(); }, 3000);
        sync();
        return writesTo(lo);
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        QVERIFY(m_dir.isValid());
        // The simulated backend and its amplifier, with the baseline in it, must be in place
        // before the link starts, and the link before the window is built. Otherwise the window
        // could begin with no device or with other values.
        m_hid = SimulatedHidBackend::install();
        m_amp = m_hid->plugAmplifier();
        m_amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        writeBaseline();
        DeviceLinkStartup::start();
        m_window = std::make_unique<RV279_MainWindow>();
        WholeWindow::flagMarkerReplies(this, &m_markerSeen);
        WholeWindow::openAndConnect(w(), *m_amp, m_closer);
        // A failed check inside a helper returns from the helper only, so it has to be looked for
        // here before going on with an unconnected window.
        if (QTest::currentTestFailed())
            return;
        sync();
        w()->activateWindow();
        // Qt gives keyboard focus only within the active window, and lighting a band depends on
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(w()));
        QCOMPARE(w()->currentChannel(), kChannel);
    }

    void cleanupTestCase() { WholeWindow::tearDown(m_closer, m_window, m_amp); }

    void oneNumber_data();
    void oneNumber();
};

// The rows hold functions and not widgets. A control is looked up only when its row runs, because
// the lit band's panel must be switched to band 18 at that moment.
void TestWindowValues::oneNumber_data()
{
    QTest::addColumn<ValueCase>("c");
    using S = Setting;
    const auto typed = [](std::function<LineEditNum*(T&)> edit, QString text) {
        return [edit, text](T& t) { type(edit(t), text); };
    };
    const auto rowGain = [](T& t) { return t.row()->gainEdit(); };
    const auto rowFrequency = [](T& t) { return t.row()->frequencyEdit(); };
    const auto qEdit = [](T& t) { return t.litQEdit(); };
    const auto freqEdit = [](T& t) { return t.litFrequencyEdit(); };
    const auto highEdit = [](T& t) { return t.pass()->highHzGroup()->edit(); };
    const auto lowEdit = [](T& t) { return t.pass()->lowHzGroup()->edit(); };
    const auto gainEdit = [](T& t) { return t.pass()->gainEdit(); };
    const auto delayEdit = [](T& t) { return t.pass()->delayEdit(); };
    const auto key = [](std::function<QWidget*(T&)> target, Qt::Key k) {
        return [target, k](T& t) { QTest::keyClick(target(t), k); };
    };
    // The start value is set directly on the slider, as a slope has no edit to type into. If it
    // already stands there nothing need be written, which does no harm, since only the gesture's
    // writes are counted.
    const auto slopeAt = [](bool high, int position) {
        return [high, position](T& t) {
            QSlider* s = high ? t.pass()->highSlopeSlider() : t.pass()->lowSlopeSlider();
            s->setValue(position);
        };
    };
    const auto turn = [](std::function<QWidget*(T&)> target, int delta) {
        return [target, delta](T& t) { wheel(target(t), delta); };
    };
    const auto dragOf = [](std::function<QSlider*(T&)> slider, int pixels) {
        return [slider, pixels](T& t) { dragHandle(slider(t), pixels); };
    };
    const auto besideOf = [](std::function<QSlider*(T&)> slider) {
        return [slider](T& t) { pressBeside(slider(t)); };
    };
    const auto rowSlider = [](T& t) -> QSlider* { return t.row()->gainSlider(); };
    const auto qSlider = [](T& t) -> QSlider* { return t.litQSlider(); };
    const auto freqSlider = [](T& t) -> QSlider* { return t.litFrequencySlider(); };
    const auto highSlider = [](T& t) -> QSlider* { return t.pass()->highHzGroup()->slider(); };
    const auto lowSlider = [](T& t) -> QSlider* { return t.pass()->lowHzGroup()->slider(); };
    const auto highSlope = [](T& t) -> QSlider* { return t.pass()->highSlopeSlider(); };
    const auto lowSlope = [](T& t) -> QSlider* { return t.pass()->lowSlopeSlider(); };
    const auto gainSlider = [](T& t) -> QSlider* { return t.pass()->gainSlider(); };
    const auto delaySlider = [](T& t) -> QSlider* { return t.pass()->delaySlider(); };
    // These two adapters let the same pickers serve the key and wheel gestures, which take a plain
    // widget, as well as dragging and typing.
    const auto asWidget = [](std::function<QSlider*(T&)> s) { return [s](T& t) -> QWidget* { return s(t); }; };
    const auto editWidget = [](std::function<LineEditNum*(T&)> e) { return [e](T& t) -> QWidget* { return e(t); }; };

    // Each row runs at both widths with the same expected number, since a layout may change how
    // far a pixel goes but not the size of a step. The 0 that opens each row is only a placeholder
    // for the width filled in here. Rows are ordered by width, which keeps resizing rare.
    for (int width : {1200, 1800}) {
        const auto add = [width](const char* name, ValueCase c) {
            c.width = width;
            QTest::addRow("%d %s", width, name) << c;
        };
        // Band gain, by its row and on the graph.
        add("band gain typed 3.14", {0, S::BandGain, {}, typed(rowGain, "3.14"), 3.1, 1});
        // One step is a tenth: code 57 becomes 58. Tenths such as -6.3 have no exact binary form,
        // so a step that cut off digits where it should round would land on the wrong code, and
        // these starting values would show it.
        add("band gain Up from -6.3", {0, S::BandGain, typed(rowGain, "-6.3"), key(editWidget(rowGain), Qt::Key_Up), -6.2, 1});
        add("band gain Down from -9.6", {0, S::BandGain, typed(rowGain, "-9.6"), key(editWidget(rowGain), Qt::Key_Down), -9.7, 1});
        // Near the bottom of the codes: -11.8 is code 2 and -11.9 is code 1, with -12.0 at code 0.
        add("band gain Down from -11.8", {0, S::BandGain, typed(rowGain, "-11.8"), key(editWidget(rowGain), Qt::Key_Down), -11.9, 1});
        add("band gain wheel up from -6.3", {0, S::BandGain, typed(rowGain, "-6.3"), turn(editWidget(rowGain), 120), -6.2, 1});
        // How far 17 pixels goes depends on the slider's length, so no number is given. The moves
        // may each write, and only the last write is compared.
        add("band gain fader drag", {0, S::BandGain, typed(rowGain, "0"), dragOf(rowSlider, 17), {}, -1});
        add("band gain fader drag down", {0, S::BandGain, typed(rowGain, "0"), dragOf(rowSlider, -23), {}, -1});
        // A press on the groove must move one step, from 2.3 to 2.4, and not jump to the pointer.
        add("band gain fader beside the handle", {0, S::BandGain, typed(rowGain, "2.3"), besideOf(rowSlider), 2.4, 1});
        add("band gain fader wheel", {0, S::BandGain, typed(rowGain, "-6.3"), turn(asWidget(rowSlider), 120), -6.2, 1});
        add("band gain fader Up", {0, S::BandGain, typed(rowGain, "-6.3"), key(asWidget(rowSlider), Qt::Key_Up), -6.2, 1});
        add("band gain fader Down", {0, S::BandGain, typed(rowGain, "-9.6"), key(asWidget(rowSlider), Qt::Key_Down), -9.7, 1});
        add("band marker dragged", {0, S::BandGain, typed(rowGain, "0"), [](T& t) { t.dragMarker(kBand, 20, -20); }, {}, -1});
        // The same diagonal drag as the row before, read for its other axis. Only the gain is set
        // first, so the frequency starts from wherever the band was left.
        add("band marker dragged, frequency", {0, S::BandFrequency, typed(rowGain, "0"), [](T& t) { t.dragMarker(kBand, 20, -20); }, {}, -1});
        // Band frequency and Q, by the row and by the lit band's panel.
        add("band frequency typed in the row", {0, S::BandFrequency, {}, typed(rowFrequency, "1234.6"), 1235, 1});
        add("band frequency Up in the row", {0, S::BandFrequency, typed(rowFrequency, "1000"), key(editWidget(rowFrequency), Qt::Key_Up), 1001, 1});
        // Frequencies are whole hertz: 987.4 becomes 987 here, and 1234.6 typed in the row becomes
        // 1235. The steps below are 1 Hz.
        add("band frequency typed in the panel", {0, S::BandFrequency, {}, typed(freqEdit, "987.4"), 987, 1});
        add("band frequency Down in the panel", {0, S::BandFrequency, typed(freqEdit, "1000"), key(editWidget(freqEdit), Qt::Key_Down), 999, 1});
        add("band frequency wheel on the panel", {0, S::BandFrequency, typed(freqEdit, "1000"), turn(editWidget(freqEdit), 120), 1001, 1});
        add("band frequency slider drag", {0, S::BandFrequency, typed(freqEdit, "1000"), dragOf(freqSlider, 9), {}, -1});
        // The distance of a press on the groove is left open here, but it must still make exactly
        // one write.
        add("band frequency slider beside the handle", {0, S::BandFrequency, typed(freqEdit, "1000"), besideOf(freqSlider), {}, 1});
        add("band frequency slider Up", {0, S::BandFrequency, typed(freqEdit, "1000"), key(asWidget(freqSlider), Qt::Key_Up), 1001, 1});
        add("band frequency slider wheel down", {0, S::BandFrequency, typed(freqEdit, "1000"), turn(asWidget(freqSlider), -120), 999, 1});
        add("band Q typed 4.37", {0, S::BandQ, {}, typed(qEdit, "4.37"), 4.4, 1});
        add("band Q Up from 4.2", {0, S::BandQ, typed(qEdit, "4.2"), key(editWidget(qEdit), Qt::Key_Up), 4.3, 1});
        add("band Q Down from 2.1", {0, S::BandQ, typed(qEdit, "2.1"), key(editWidget(qEdit), Qt::Key_Down), 2.0, 1});
        add("band Q wheel up from 4.2", {0, S::BandQ, typed(qEdit, "4.2"), turn(editWidget(qEdit), 120), 4.3, 1});
        add("band Q slider drag", {0, S::BandQ, typed(qEdit, "4.3"), dragOf(qSlider, 7), {}, -1});
        add("band Q slider beside the handle", {0, S::BandQ, typed(qEdit, "4.3"), besideOf(qSlider), 4.4, 1});
        add("band Q slider Up from 4.2", {0, S::BandQ, typed(qEdit, "4.2"), key(asWidget(qSlider), Qt::Key_Up), 4.3, 1});
        add("band Q slider wheel down from 2.1", {0, S::BandQ, typed(qEdit, "2.1"), turn(asWidget(qSlider), -120), 2.0, 1});
        // The arrows sit on either side of the marker, so positive dx means inwards for the left
        // one and outwards for the right one. Both are read as a Q, with the number left open.
        add("band Q left arrow dragged in", {0, S::BandQ, typed(qEdit, "4.3"), [](T& t) { t.dragArrow(true, 7); }, {}, -1});
        add("band Q right arrow dragged out", {0, S::BandQ, typed(qEdit, "4.3"), [](T& t) { t.dragArrow(false, 5); }, {}, -1});
        // The crossover: frequencies, slopes, gain and delay.
        add("high-pass typed 123.4", {0, S::HighHz, {}, typed(highEdit, "123.4"), 123, 1});
        add("high-pass Up", {0, S::HighHz, typed(highEdit, "100"), key(editWidget(highEdit), Qt::Key_Up), 101, 1});
        add("high-pass slider drag", {0, S::HighHz, typed(highEdit, "100"), dragOf(highSlider, 11), {}, -1});
        add("high-pass slider beside the handle", {0, S::HighHz, typed(highEdit, "100"), besideOf(highSlider), {}, 1});
        add("high-pass slider wheel", {0, S::HighHz, typed(highEdit, "100"), turn(asWidget(highSlider), 120), 101, 1});
        add("high-pass slider Down", {0, S::HighHz, typed(highEdit, "100"), key(asWidget(highSlider), Qt::Key_Down), 99, 1});
        add("high-pass marker dragged", {0, S::HighHz, typed(highEdit, "100"), [](T& t) { t.dragMarker(BAND_KEY_HPF, 25, 0); }, {}, -1});
        // A half goes up: 9876.5 must give 9877 in each of the five readings.
        add("low-pass typed 9876.5", {0, S::LowHz, {}, typed(lowEdit, "9876.5"), 9877, 1});
        add("low-pass Down", {0, S::LowHz, typed(lowEdit, "10000"), key(editWidget(lowEdit), Qt::Key_Down), 9999, 1});
        add("low-pass slider drag", {0, S::LowHz, typed(lowEdit, "10000"), dragOf(lowSlider, -13), {}, -1});
        add("low-pass slider wheel", {0, S::LowHz, typed(lowEdit, "10000"), turn(asWidget(lowSlider), -120), 9999, 1});
        add("low-pass marker dragged", {0, S::LowHz, typed(lowEdit, "10000"), [](T& t) { t.dragMarker(BAND_KEY_LPF, -25, 0); }, {}, -1});
        // Slopes are compared by their place in the list of texts. The rows ask only that
        // something is written and that the readings agree.
        add("high-pass slope drag", {0, S::HighSlope, slopeAt(true, 4), dragOf(highSlope, 30), {}, -1});
        add("high-pass slope beside the handle", {0, S::HighSlope, slopeAt(true, 4), besideOf(highSlope), {}, -1});
        add("high-pass slope wheel", {0, S::HighSlope, slopeAt(true, 4), turn(asWidget(highSlope), -120), {}, -1});
        add("high-pass slope Up", {0, S::HighSlope, slopeAt(true, 4), key(asWidget(highSlope), Qt::Key_Up), {}, -1});
        add("low-pass slope Down", {0, S::LowSlope, slopeAt(false, 4), key(asWidget(lowSlope), Qt::Key_Down), {}, -1});
        add("low-pass slope drag", {0, S::LowSlope, slopeAt(false, 4), dragOf(lowSlope, -30), {}, -1});
        // This gain travels as a float and not as a code in tenths, so nothing on the wire would
        // round it. It has to be -3.1 before it is sent, or the wire and the file would hold -3.14
        // beside a shorter read-out.
        add("crossover gain typed -3.14", {0, S::Gain, {}, typed(gainEdit, "-3.14"), -3.1, 1});
        add("crossover gain Up from -6.3", {0, S::Gain, typed(gainEdit, "-6.3"), key(editWidget(gainEdit), Qt::Key_Up), -6.2, 1});
        add("crossover gain slider drag", {0, S::Gain, typed(gainEdit, "-10"), dragOf(gainSlider, 13), {}, -1});
        add("crossover gain slider beside the handle", {0, S::Gain, typed(gainEdit, "-10"), besideOf(gainSlider), -9.9, 1});
        add("crossover gain slider wheel down", {0, S::Gain, typed(gainEdit, "-9.6"), turn(asWidget(gainSlider), -120), -9.7, 1});
        add("crossover gain slider Down", {0, S::Gain, typed(gainEdit, "-9.6"), key(asWidget(gainSlider), Qt::Key_Down), -9.7, 1});
        // The delays expected here are multiples of 0.023. A typed 1.5 is 65.2 steps, so it
        // settles on step 65, which is 1.495. From 0.115, step 5, one step up is 0.138 and one
        // down is 0.092.
        add("delay typed", {0, S::Delay, {}, typed(delayEdit, "1.5"), 1.495, 1});
        add("delay Up", {0, S::Delay, typed(delayEdit, "0.115"), key(editWidget(delayEdit), Qt::Key_Up), 0.138, 1});
        // Repeating the key shows whether an error builds up: from step 5, eight presses reach
        // step 13, and 13 x 0.023 is 0.299. Each press must make one write that differs from the
        // one before.
        add("delay slider Up, eight times", {0, S::Delay, typed(delayEdit, "0.115"), key(asWidget(delaySlider), Qt::Key_Up), 0.299, 1, 8});
        add("delay slider wheel down", {0, S::Delay, typed(delayEdit, "0.115"), turn(asWidget(delaySlider), -120), 0.092, 1});
        add("delay slider drag", {0, S::Delay, typed(delayEdit, "0.115"), dragOf(delaySlider, 9), {}, -1});
        add("delay slider beside the handle", {0, S::Delay, typed(delayEdit, "0.115"), besideOf(delaySlider), {}, 1});
    }
}

void TestWindowValues::oneNumber()
{
    QFETCH(ValueCase, c);
    if (w()->width() != c.width) {
        // The height follows the width in whole numbers: 1200 gives 700 and 1800 gives 1050. The
        // short wait afterwards lets queued layout and paint events run before handles are
        // measured.
        w()->resize(c.width, c.width * 7 / 12);
        QTRY_COMPARE(w()->width(), c.width);
        QTest::qWait(50);
    }
    const Reading r = reading(c.setting);
    // The amplifier is not reset between rows, so a row that needs a known starting point sets it
    // here. Rows without one carry on from what earlier rows left.
    if (c.start)
        c.start(*this);
    // The writes of the starting value must be out before the log is cleared, or they would be
    // counted as the gesture's.
    sync();
    m_amp->clearLog();
    QList<QByteArray> writes;
    for (int i = 1; i <= c.times; ++i) {
        const QString before = r.readout(*this);
        // Copied before the log is cleared. On the first round it is empty, which differs from any
        // payload with bytes in it, so the check for a repeated write matters from the second
        // round on.
        const QByteArray last = writes.isEmpty() ? QByteArray() : writes.last();
        m_amp->clearLog();
        c.gesture(*this);
        // The gesture may have failed a check of its own, such as a marker that was not visible.
        // Stopping here keeps that message from being followed by a misleading "nothing written".
        if (QTest::currentTestFailed())
            return;
        writes = gestureWrites(r.lo);
        const QString at = QString(" (gesture %1; shown %2, before %3)").arg(i).arg(r.readout(*this), before);
        QVERIFY2(!writes.isEmpty(), qPrintable("nothing written" + at));
        if (c.writes >= 0)
            QVERIFY2(writes.size() == c.writes, qPrintable(QString("%1 writes").arg(writes.size()) + at));
        // Each step is a new value.
        QVERIFY2(writes.last() != last, qPrintable("the write repeats the one before" + at));
    }

    const QString shown = number(shownNumber(r.readout(*this)));
    const QString drawn = number(r.model(*this));
    const QString sent = number(r.wire(writes.last()));
    // The file is saved before the full read, because the read replaces the page's values with the
    // amplifier's. Done the other way round, the file would no longer show what the gesture itself
    // left in the page.
    const QByteArray file = saveModeFile();
    // The size is checked before the copy, so the channel's record is known to lie within the
    // bytes returned.
    QCOMPARE(file.size(), ModeFile::kSize);
    OutputChannelRecord saved;
    // Copied out and not cast in place, since the record may start at an offset its floats are not
    // aligned to.
    std::memcpy(&saved, file.constData() + ModeFile::recordOffset(kChannel), sizeof saved);
    const QString inFile = number(r.file(saved));
    // The page is filled again from the amplifier, so this last reading shows what the amplifier
    // kept and how the page turns it back into text. `writes` is a copy and survives the cleared
    // log.
    fullRead();
    const QString reread = number(shownNumber(r.readout(*this)));
    const QString all = QString("shown %1, drawn %2, sent %3, saved %4, after a read %5")
                            .arg(shown, drawn, sent, inFile, reread);
    // The texts from number() are compared, so equal means equal to six digits. The message lists
    // the five values, and the odd one out points to the stage that changed the number.
    QVERIFY2(shown == drawn && drawn == sent && sent == inFile && inFile == reread, qPrintable(all));
    // Checking the shown number alone is enough, as the line above has already found the other
    // four equal to it. The expected value goes through number() too, so 0.299 is compared in the
    // same form.
    if (c.expected)
        QVERIFY2(shown == number(*c.expected), qPrintable(all + ", expected " + number(*c.expected)));
}

QTEST_MAIN(TestWindowValues)
#include "test_window_values.moc"
