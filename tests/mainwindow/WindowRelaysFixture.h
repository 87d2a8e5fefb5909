#pragma once
// What the suites of the window's relays share: the real window wired to the
// real device link as start-up wires it, the simulated amplifier behind it,
// built and connected once a suite. Every case starts from the same amplifier
// state, read into the pages afresh; the writes are read off the wire.
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/DeviceLinkStartup.h"
#include "device/ModuleAddressTable.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "mainwindow/RV279_MainWindow.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/NewModal.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "tests/support/UserGestures.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"
#include "widgets/WidgetSliderGroup.h"
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace WindowRelays {
// A write as the amplifier receives it: the two address bytes and the payload.
struct Wire {
    quint8 hi;
    quint8 lo;
    QByteArray payload;
    bool operator==(const Wire& o) const { return hi == o.hi && lo == o.lo && payload == o.payload; }
};

inline QByteArray f32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<float>(v, b.data());
    return b;
}
inline QByteArray u8(int v) { return QByteArray(1, char(v)); }
inline QByteArray u16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

// Output channel n in the output view, input channel n (byte 0x80 + n) in the input view.
inline Wire channelWrite(int ch, bool input, int function, const QByteArray& payload)
{
    static const quint8 tail[] = {0x30, 0x31, 0x34, 0x35};
    const quint8 lo = function < CH_FREQ_TYPE ? quint8(function) : tail[function - CH_FREQ_TYPE];
    return {quint8(ch + (input ? 0x80 : 0)), lo, payload};
}

inline QString show(const QList<Wire>& frames)
{
    QStringList out;
    for (const Wire& w : frames)
        out << QString("%1 %2 [%3]")
                   .arg(w.hi, 2, 16, QChar('0'))
                   .arg(w.lo, 2, 16, QChar('0'))
                   .arg(QString::fromLatin1(w.payload.toHex(' ')));
    return out.join("\n  ");
}

// A field of a saved mode file: bytes at an offset of output record ch (ch 0:
// of the whole file).
struct Saved {
    int ch;
    int offset;
    QByteArray bytes;
};

constexpr float kIsoBands[31] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                                 250,  315,  400,   500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                                 3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

// What the amplifier holds when every case starts.
const float kOutputGain[7] = {0, -10, -20, -5, -8, -12, -3};
const float kOutputDelay[7] = {0, 0.5f, 1.0f, 0, 2.0f, 1.5f, 0};
const float kInputGain[18] = {0, 0, -20, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16, -17};
const float kInputDelay[18] = {0, 0.25f, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline float hpfHz(int ch) { return 60.0f + 20.0f * ch; }

template <typename Record>
inline void fillBands(Record& r, int ch)
{
    for (int i = 0; i < 31; ++i) {
        r.bands[i].frequency = kIsoBands[i];
        r.bands[i].gainCode = 120;
        r.bands[i].qCode = 43;
    }
    if (ch == 1)
        r.bands[4].gainCode = 150;  // band 5 at +3 dB
    if (ch == 2)
        r.bands[6].gainCode = 80;   // band 7 at -4 dB
    r.hpf = {hpfHz(ch), 4, 1, 0};
    r.lpf = {20000.0f, 4, 1, 0};
}

inline QByteArray outputRecord(int ch, int delayGroup)
{
    OutputChannelRecord r;
    r.routeMask = 1u << (ch - 1);
    r.gain = ch <= 6 ? kOutputGain[ch] : 0.0f;
    r.Channel_Delay = ch <= 6 ? kOutputDelay[ch] : 0.0f;
    r.Delay_Link = uint8_t(delayGroup);
    fillBands(r, ch);
    return QByteArray(reinterpret_cast<const char*>(&r), OutputChannelRecord::kSize);
}

inline QByteArray inputRecord(int ch)
{
    InputChannelRecord r;
    r.gain = kInputGain[ch];
    r.delay = kInputDelay[ch];
    r.FreqType = 6;  // full range: no tweeter limit on the crossover
    fillBands(r, ch);
    return QByteArray(reinterpret_cast<const char*>(&r), InputChannelRecord::kSize);
}

inline QByteArray nameBlock()
{
    QByteArray names(200, '\0');
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = "Out " + QByteArray::number(i + 1);
        std::memcpy(names.data() + 20 * i, n.constData(), size_t(n.size()));
    }
    return names;
}

inline void type(LineEditNum* edit, const QString& text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs `answer` on the next modal dialog that comes up, whatever its class:
// the callers tell their own from another box.
inline void inNextModal(const std::function<void(QDialog*)>& answer)
{
    NewModal::answer(qApp, "a modal dialog", nullptr, answer);
}

// Presses the button of that name in the next modal dialog that comes up with one.
inline void pressInNextModal(const QString& buttonName)
{
    NewModal::answer(
        qApp, QString("a modal dialog with button %1").arg(buttonName),
        [buttonName](QDialog* d) { return d->findChild<QPushButton*>(buttonName) != nullptr; },
        [buttonName](QDialog* d) { d->findChild<QPushButton*>(buttonName)->click(); });
}

inline const CurveInfo* band(int ch, int n)
{
    return CurveDataManager::instance()->bandInfo(ch, n);
}

inline QByteArray filter(float hz, int slope, int type, int bypass)
{
    const RV278ModeFilePFInfo f{hz, quint8(slope), quint8(type), quint8(bypass)};
    return QByteArray(reinterpret_cast<const char*>(&f), 7);
}

template <typename Record>
inline Record recordOf(const QByteArray& bytes)
{
    Record r;
    std::memcpy(&r, bytes.constData(), sizeof r);
    return r;
}

template <typename Record>
inline QByteArray bytesOf(const Record& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// A record the amplifier holds, changed in place.
template <typename Record, typename Change>
inline void patch(QByteArray& bytes, Change change)
{
    auto r = recordOf<Record>(bytes);
    change(r);
    bytes = bytesOf(r);
}

// Focus taken and given up again with nothing typed.
inline void focusInAndOut(QWidget* edit)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// What a crossover panel's frequency boxes show is what it keeps.
inline void boxesShowWhatIsKept(WidgetPass_2* p)
{
    QCOMPARE(p->highHzGroup()->edit()->value(), p->highHz());
    QCOMPARE(p->highHzGroup()->edit()->text(), QString::number(double(p->highHz()), 'f', 0) + " Hz");
    QCOMPARE(p->lowHzGroup()->edit()->value(), p->lowHz());
    QCOMPARE(p->lowHzGroup()->edit()->text(), QString::number(double(p->lowHz()), 'f', 0) + " Hz");
    QCOMPARE(p->hpfInfo().frequency, p->highHz());
    QCOMPARE(p->lpfInfo().frequency, p->lowHz());
}

// Where a saved mode file first differs from the one expected; empty when it does not.
inline QString firstDifference(const QByteArray& saved, const QByteArray& expected)
{
    if (saved.size() != expected.size())
        return QString("%1 bytes, expected %2").arg(saved.size()).arg(expected.size());
    for (int i = 0; i < saved.size(); ++i) {
        if (saved.at(i) == expected.at(i))
            continue;
        const int record = i < ModeFile::kRecordOffset ? 0 : (i - ModeFile::kRecordOffset) / ModeFile::kRecordSize + 1;
        const int offset = record == 0 ? i : i - ModeFile::recordOffset(record);
        return QString("record %1 offset %2: %3, expected %4")
            .arg(record)
            .arg(offset)
            .arg(QString::fromLatin1(saved.mid(i, 8).toHex(' ')), QString::fromLatin1(expected.mid(i, 8).toHex(' ')));
    }
    return QString();
}

// A press on the groove beside the handle, halfway to the farther end.
inline void pressBesideHandle(ScaledSlider* s)
{
    const QRect h = s->handleRect();
    const bool horizontal = s->orientation() == Qt::Horizontal;
    const int before = horizontal ? h.left() : h.top();
    const int after = (horizontal ? s->width() : s->height()) - 1 - (horizontal ? h.right() : h.bottom());
    const int along = before > after ? before / 2 : (horizontal ? h.right() : h.bottom()) + after / 2 + 1;
    const QPoint at = horizontal ? QPoint(along, h.center().y()) : QPoint(h.center().x(), along);
    mouseAt(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouseAt(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
}  // namespace WindowRelays

// The suites' cases use the helpers as their own.
using namespace WindowRelays;

class WindowRelaysFixture;

// A numeric control as the value table drives it: where it is, where its
// writes go and where a mode file and a full read keep what it sends.
struct ValueControl {
    std::function<void(WindowRelaysFixture&)> open;  // on screen, ready for the gesture
    std::function<void(WindowRelaysFixture&)> close; // as it was before open
    std::function<Slider*(WindowRelaysFixture&)> slider;
    std::function<LineEditNum*(WindowRelaysFixture&)> edit;
    int moduleId = 0;         // where its writes go
    int quantum = 1;          // its grid, in units of the read-out's last digit
    bool inchOnWire = false;  // shown in inches, written in cm
    int fileOffset = -1;      // of the float a mode file keeps it in; -1: none
    bool reread = true;       // a full read shows what it wrote
    QString typed;            // typed by the typing gesture
    QString start;            // typed before the other gestures
};
Q_DECLARE_METATYPE(ValueControl)

enum class Gesture { Type, Drag, PressBeside, Wheel, WheelOnEdit, Up, Down };
Q_DECLARE_METATYPE(Gesture)

struct RelayCase {
    bool inputView = false;
    bool afterOtherView = false;  // the other view's records read in first
    int channel = 1;            // selected on the strips before the control
    QList<int> linked;          // linked with it through the strips' link switches
    QMap<int, int> delayGroups; // output channel -> delay group, in the amplifier's records
    std::function<void(AmplifierState&)> amplifier;  // what else the amplifier holds
    std::function<void(WindowRelaysFixture&)> control;
    QList<Wire> writes;         // every write the control puts on the wire, in order
    std::function<void(WindowRelaysFixture&)> shows;  // what the pages then show
    QList<Saved> saved;         // what a mode file saved after the control holds
};
Q_DECLARE_METATYPE(RelayCase)

class WindowRelaysFixture : public QObject {
    Q_OBJECT
public:
    RV279_MainWindow* w() const { return m_window.get(); }
    WidgetChannel_2* strips() const { return w()->bottomBar()->channels(); }
    WidgetPass_2* pass(int ch) const { return w()->page(ch)->passPanel(); }
    WidgetCurveConfig* bands(int ch) const { return w()->page(ch)->curveConfig(); }
    DialogDelay* delayPage() const { return w()->delayPage(); }

    // A full read of the view shown, of what the amplifier then holds; the
    // log starts afresh after it, once it is checked that nothing was written.
    void reread()
    {
        readView(m_inputView);
        noWritesYet();
        m_amp->clearLog();
    }
    void noWritesYet() const
    {
        for (const AmplifierFrame& f : m_amp->frames())
            QVERIFY2(f.command != CMD_WRITE, qPrintable(QString("wrote %1 %2").arg(f.addressHi).arg(f.addressLo)));
    }
    SimulatedAmplifier& amp() const { return *m_amp; }

    void select(int ch)
    {
        WidgetChannelItem_2* s = strips()->strip(ch);
        QVERIFY(s && s->nameButton());
        emit s->nameButton()->evt_click();
        QCOMPARE(w()->currentChannel(), ch);
    }

protected:
    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::shared_ptr<SimulatedAmplifier> m_amp;
    std::unique_ptr<RV279_MainWindow> m_window;
    QTemporaryDir m_dir;
    QTimer m_closer;
    bool m_markerSeen = false;
    bool m_inputView = false;

    void writeBaseline(const QMap<int, int>& delayGroups)
    {
        QMutexLocker lock(&m_amp->lock());
        AmplifierState& s = m_amp->state();
        for (int ch = 1; ch <= AmplifierState::OUTPUT_CHANNELS; ++ch)
            s.outputs[ch] = outputRecord(ch, delayGroups.value(ch, 0));
        for (int ch = 1; ch <= AmplifierState::INPUT_CHANNELS; ++ch)
            s.inputs[ch] = inputRecord(ch);
        s.channelNames = nameBlock();
        WholeWindow::plainSystemRecord(s, -20.0f);
    }

    // A read that the window ignores, behind everything sent before it:
    // once its reply is through, the writes before it are on the wire and
    // every earlier reply has reached the pages.
    void sync() { WholeWindow::sync(w(), &m_markerSeen); }

    QList<Wire> writesBeforeMarker() const
    {
        QList<Wire> out;
        for (const AmplifierFrame& f : m_amp->frames()) {
            if (f.command == CMD_READ && f.addressHi == 0 && f.addressLo == 0x12)
                break;
            if (f.command == CMD_WRITE)
                out.append({f.addressHi, f.addressLo, f.payload});
        }
        return out;
    }

    bool sawRead(quint8 lo, int byte0) const { return WholeWindow::sawRead(*m_amp, lo, byte0); }
    // A mode file's last chunk is on the log, and the channel read-back
    // after it has reached the channel whose block leads with lastRead. A
    // test that loads a file waits for this: the next load would wait for
    // the upload still under way.
    bool uploadReadBack(quint8 lastRead) const
    {
        bool last = false;
        for (const AmplifierFrame& f : m_amp->frames()) {
            if (f.addressHi != 0 || (f.addressLo != MODULE_MODE_FILE && f.addressLo != MODULE_CHANNEL_DATA))
                continue;
            if (f.command == CMD_WRITE && f.addressLo == MODULE_MODE_FILE)
                last = f.payload.size() > 4 && f.payload.at(0) == 1;
            else if (last && f.command == CMD_READ && !f.payload.isEmpty() && quint8(f.payload[0]) == lastRead)
                return true;
        }
        return false;
    }

    // The title bar's view switch when the view changes, else a full read of
    // it. atSwitch runs right after the switch, before any reply is taken in.
    void readView(bool inputView, const std::function<void()>& atSwitch = {})
    {
        m_amp->clearLog();
        if (inputView != m_inputView) {
            w()->on_inputAndOutputClicked(inputView);
            m_inputView = inputView;
            if (atSwitch)
                atSwitch();
            QTRY_VERIFY_WITH_TIMEOUT(!w()->viewSwitchDialog()->isVisible(), 10000);
        } else {
            auto* read = new SystemData;
            read->type = inputView ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES;
            emit w()->evt_systemFunc(read, false);
        }
        // The last read of a full read: the system record, or input channel 17.
        if (inputView)
            QTRY_VERIFY_WITH_TIMEOUT(sawRead(0x04, 0x91), 15000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(sawRead(0x04, 0x00), 15000);
        sync();
    }

    // Every case starts here: nothing soloed, the channel page shown, the
    // amplifier's state read afresh in the view, the channel selected and linked.
    void prepare(const RelayCase& c)
    {
        for (int ch = 1; ch <= 17; ++ch)
            if (strips()->channelSolo(ch))
                strips()->clickSolo(ch, false);
        w()->on_mainshow(true);
        w()->on_resetUI();
        writeBaseline(c.delayGroups);
        if (c.amplifier) {
            QMutexLocker lock(&m_amp->lock());
            c.amplifier(m_amp->state());
        }
        sync();
        // No record carries the input channels' delay groups: the page holds
        // them alone, so they are cleared while their view is shown.
        if (m_inputView)
            for (int row = 0; row < DialogDelay::kRows; ++row)
                delayPage()->setChannelLinkGroup(row, 0);
        // A view switch keeps the view left for the mode files: it is read
        // afresh first, so what the switch keeps is the same for every case.
        if (c.inputView != m_inputView || c.afterOtherView)
            readView(m_inputView);
        if (c.afterOtherView && c.inputView == m_inputView)
            readView(!c.inputView);
        readView(c.inputView);
        select(c.channel);
        for (int v : c.linked) {
            PushButtonSwitch* link = strips()->strip(v)->linkSwitch();
            QVERIFY(link);
            link->click();
        }
        QCOMPARE(CurveDataManager::instance()->linkedChannels(c.channel).size(),
                 c.linked.isEmpty() ? 0 : c.linked.size() + 1);
        sync();
        m_amp->clearLog();
    }

    // The writes on the wire once `expected` of them are there (or a while
    // has passed) and everything sent before has been answered.
    QList<Wire> writesSent(int expected)
    {
        // Writes the pages hold back for a tick are waited for before the
        // marker; too few after the wait fail the caller's comparison.
        const bool enough = QTest::qWaitFor([&]() { return writesBeforeMarker().size() >= expected; }, 3000);
        Q_UNUSED(enough);
        sync();
        return writesBeforeMarker();
    }

    QByteArray saveModeFile()
    {
        const QString path = m_dir.filePath(QString("relay-%1.dat").arg(QTest::currentDataTag()));
        return WholeWindow::saveModeFile(w(), path);
    }

    // A mode file as saved now, with each output record changed by `change`.
    QByteArray changedModeFile(const std::function<void(int, OutputChannelRecord&)>& change)
    {
        QByteArray file = saveModeFile();
        if (file.size() != ModeFile::kSize)
            return QByteArray();
        for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
            QByteArray record = file.mid(ModeFile::recordOffset(ch), OutputChannelRecord::kSize);
            patch<OutputChannelRecord>(record, [&](OutputChannelRecord& r) { change(ch, r); });
            file.replace(ModeFile::recordOffset(ch), record.size(), record);
        }
        return file;
    }

    // A heartbeat read before the last write is answered with what the
    // amplifier held then, and the window shows its master volume: once a
    // heartbeat read after the last write is answered too, the window shows
    // what the amplifier now holds.
    void settleAfterWrites()
    {
        auto beatAfterLastWrite = [this]() {
            bool seen = false;
            for (const AmplifierFrame& f : m_amp->frames()) {
                if (f.command == CMD_WRITE)
                    seen = false;
                else if (isHeartbeatRead(f))
                    seen = true;
            }
            return seen;
        };
        QTRY_VERIFY_WITH_TIMEOUT(beatAfterLastWrite(), 10000);
        sync();
    }

    static bool isHeartbeatRead(const AmplifierFrame& f)
    {
        const ModuleAddress beat = ModuleAddressTable::at(MODULE_HEARTBEAT);
        return f.command == CMD_READ && f.addressHi == beat.hi && f.addressLo == beat.lo;
    }

    void resizeTo(const QSize& size)
    {
        if (w()->size() == size)
            return;
        w()->resize(size);
        QTRY_COMPARE(w()->size(), size);
    }

    // The floats written to a module since the log was cleared, in order.
    QList<float> floatsWritten(int moduleId) const
    {
        const ModuleAddress to = ModuleAddressTable::at(moduleId);
        QList<float> written;
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE && f.addressHi == to.hi && f.addressLo == to.lo && f.payload.size() == 4)
                written << qFromLittleEndian<float>(f.payload.constData());
        return written;
    }

    // The path of a mode file written with these bytes; empty when it could not be.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (bytes.size() != ModeFile::kSize || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private slots:
    // Qt Test runs a base's slots too: each suite deriving from this one
    // builds and connects its own window.
    void initTestCase()
    {
        WholeWindow::setUp();
        QVERIFY(m_dir.isValid());
        m_hid = SimulatedHidBackend::install();
        m_amp = m_hid->plugAmplifier();
        m_amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        writeBaseline({});
        DeviceLinkStartup::start();
        m_window = std::make_unique<RV279_MainWindow>();
        WholeWindow::flagMarkerReplies(this, &m_markerSeen);
        WholeWindow::openAndConnect(w(), *m_amp, m_closer, "bypassOk");
        if (QTest::currentTestFailed())
            return;
        sync();
        QCOMPARE(strips()->channelGain(2), -20.0f);
    }

    // A waiter still armed when a case ends never saw its dialog, and must not
    // answer the next case's with captures that are gone.
    void cleanup()
    {
        const QStringList armed = NewModal::disarm(qApp);
        QVERIFY2(armed.isEmpty(), qPrintable(armed.join("; ") + " never came"));
    }

    void cleanupTestCase()
    {
        WholeWindow::tearDown(m_closer, m_window, m_amp);
        InputViewFlag = false;
    }
};
