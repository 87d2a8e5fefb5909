// The window's relays end to end: the real window wired to the real device
// link as start-up wires it, the simulated amplifier behind it. Each case sets
// a view and a link state, drives one control as a user would, and reads the
// writes off the wire, what the pages then show, and what a mode file saved
// right after holds. The window is built and connected once; every case
// starts from the same amplifier state, read into the pages afresh.
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/DeviceLinkStartup.h"
#include "device/ModuleAddressTable.h"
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
#include "mainwindow/dialogs/DialogBluetoothPin.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "pages/channels/LinkMaskTable.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/WidgetCar.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/TimeAlignment.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/WidgetSliderGroup.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "tests/support/UserGestures.h"
#include "widgets/Label.h"
#include "widgets/LineEdit.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"
#include "widgets/textedit.h"
#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {
// A write as the amplifier receives it: the two address bytes and the payload.
struct Wire {
    quint8 hi;
    quint8 lo;
    QByteArray payload;
    bool operator==(const Wire& o) const { return hi == o.hi && lo == o.lo && payload == o.payload; }
};

QByteArray f32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<float>(v, b.data());
    return b;
}
QByteArray u8(int v) { return QByteArray(1, char(v)); }
QByteArray u16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

// Output channel n in the output view, input channel n (byte 0x80 + n) in the input view.
Wire channelWrite(int ch, bool input, int function, const QByteArray& payload)
{
    static const quint8 tail[] = {0x30, 0x31, 0x34, 0x35};
    const quint8 lo = function < CH_FREQ_TYPE ? quint8(function) : tail[function - CH_FREQ_TYPE];
    return {quint8(ch + (input ? 0x80 : 0)), lo, payload};
}

QString show(const QList<Wire>& frames)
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
float hpfHz(int ch) { return 60.0f + 20.0f * ch; }

template <typename Record>
void fillBands(Record& r, int ch)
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

QByteArray outputRecord(int ch, int delayGroup)
{
    OutputChannelRecord r;
    r.routeMask = 1u << (ch - 1);
    r.gain = ch <= 6 ? kOutputGain[ch] : 0.0f;
    r.Channel_Delay = ch <= 6 ? kOutputDelay[ch] : 0.0f;
    r.Delay_Link = uint8_t(delayGroup);
    fillBands(r, ch);
    return QByteArray(reinterpret_cast<const char*>(&r), OutputChannelRecord::kSize);
}

QByteArray inputRecord(int ch)
{
    InputChannelRecord r;
    r.gain = kInputGain[ch];
    r.delay = kInputDelay[ch];
    r.FreqType = 6;  // full range: no tweeter limit on the crossover
    fillBands(r, ch);
    return QByteArray(reinterpret_cast<const char*>(&r), InputChannelRecord::kSize);
}

QByteArray nameBlock()
{
    QByteArray names(200, '\0');
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = "Out " + QByteArray::number(i + 1);
        std::memcpy(names.data() + 20 * i, n.constData(), size_t(n.size()));
    }
    return names;
}

void type(LineEditNum* edit, const QString& text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs `answer` on the modal dialog that the next exec() shows.
void inNextModal(const std::function<void(QDialog*)>& answer)
{
    QTimer::singleShot(0, [answer]() {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            answer(modal);
    });
}

// Answers the modal dialog that the next exec() shows by pressing its button.
void pressInNextModal(const QString& buttonName)
{
    QTimer::singleShot(0, [buttonName]() {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* b = modal->findChild<QPushButton*>(buttonName))
                b->click();
    });
}

const CurveInfo* band(int ch, int n)
{
    return CurveDataManager::instance()->bandInfo(ch, n);
}

QByteArray filter(float hz, int slope, int type, int bypass)
{
    const RV278ModeFilePFInfo f{hz, quint8(slope), quint8(type), quint8(bypass)};
    return QByteArray(reinterpret_cast<const char*>(&f), 7);
}

template <typename Record>
Record recordOf(const QByteArray& bytes)
{
    Record r;
    std::memcpy(&r, bytes.constData(), sizeof r);
    return r;
}

template <typename Record>
QByteArray bytesOf(const Record& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// A record the amplifier holds, changed in place.
template <typename Record, typename Change>
void patch(QByteArray& bytes, Change change)
{
    auto r = recordOf<Record>(bytes);
    change(r);
    bytes = bytesOf(r);
}

// Focus taken and given up again with nothing typed.
void focusInAndOut(QWidget* edit)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// What a crossover panel's frequency boxes show is what it keeps.
void boxesShowWhatIsKept(WidgetPass_2* p)
{
    QCOMPARE(p->highHzGroup()->edit()->value(), p->highHz());
    QCOMPARE(p->highHzGroup()->edit()->text(), QString::number(double(p->highHz()), 'f', 0) + " Hz");
    QCOMPARE(p->lowHzGroup()->edit()->value(), p->lowHz());
    QCOMPARE(p->lowHzGroup()->edit()->text(), QString::number(double(p->lowHz()), 'f', 0) + " Hz");
    QCOMPARE(p->hpfInfo().frequency, p->highHz());
    QCOMPARE(p->lpfInfo().frequency, p->lowHz());
}

// Where a saved mode file first differs from the one expected; empty when it does not.
QString firstDifference(const QByteArray& saved, const QByteArray& expected)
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
}  // namespace

class TestWindowRelays;

// A press on the groove beside the handle, halfway to the farther end.
void pressBesideHandle(ScaledSlider* s)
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

// A numeric control as the value table drives it: where it is, where its
// writes go and where a mode file and a full read keep what it sends.
struct ValueControl {
    std::function<void(TestWindowRelays&)> open;  // on screen, ready for the gesture
    std::function<void(TestWindowRelays&)> close; // as it was before open
    std::function<Slider*(TestWindowRelays&)> slider;
    std::function<LineEditNum*(TestWindowRelays&)> edit;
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
    std::function<void(TestWindowRelays&)> control;
    QList<Wire> writes;         // every write the control puts on the wire, in order
    std::function<void(TestWindowRelays&)> shows;  // what the pages then show
    QList<Saved> saved;         // what a mode file saved after the control holds
};
Q_DECLARE_METATYPE(RelayCase)

class TestWindowRelays : public QObject {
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

private:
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

    void cleanupTestCase()
    {
        WholeWindow::tearDown(m_closer, m_window, m_amp);
        InputViewFlag = false;
    }

    void relays_data();
    void relays();
    void delayGroupsFollowTheView();
    void readoutAfterTheFullRead();
    void modeFileInTheInputView();
    void fileGainsOfOutputsNoReadBrings();
    void bluetoothPinAsLastKnown();
    void valuesAgree_data();
    void valuesAgree();
    void noiseThresholdSetAsShown_data();
    void noiseThresholdSetAsShown();
    void masterVolumeKeptOverHeartbeats_data();
    void masterVolumeKeptOverHeartbeats();
    void masterVolumeSetOnTheAmplifierShows();
};

void TestWindowRelays::relays_data()
{
    QTest::addColumn<RelayCase>("relay");
    using T = TestWindowRelays;

    {
        RelayCase c;
        c.channel = 4;
        c.control = [](T& t) { type(t.pass(4)->delayEdit(), "3.5"); };
        // The crossover page keeps the amplifier's 23 us grid.
        c.writes = {channelWrite(4, false, CH_DELAY, f32(3.496f))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(4), 3.496f);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kOutputDelay[1]);
            QCOMPARE(t.delayPage()->selectedChannel(), 4);
        };
        c.saved = {{4, 11, f32(3.496f)}, {1, 11, f32(kOutputDelay[1])}};
        QTest::newRow("delay on a crossover page") << c;
    }
    {
        RelayCase c;
        c.channel = 4;
        c.delayGroups = {{4, 3}, {5, 3}};
        c.control = [](T& t) { type(t.pass(4)->delayEdit(), "3.5"); };
        // Out of the group, the delay, back into it: channel 5 keeps its delay.
        c.writes = {channelWrite(4, false, CH_DELAY_LINK, u16(0)), channelWrite(4, false, CH_DELAY, f32(3.496f)),
                    channelWrite(4, false, CH_DELAY_LINK, u16(3))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(4), 3.496f);
            QCOMPARE(t.delayPage()->channelDelayMs(5), kOutputDelay[5]);
            QCOMPARE(t.delayPage()->channelLinkGroup(4), 3);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kOutputDelay[1]);
        };
        c.saved = {{4, 11, f32(3.496f)}, {4, 6, u8(3)}, {5, 11, f32(kOutputDelay[5])}};
        QTest::newRow("delay on a crossover page, delay group") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 2;
        c.control = [](T& t) {
            // The delay page holds the input channels' delays in this view.
            QCOMPARE(t.delayPage()->channelDelayMs(2), kInputDelay[2]);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kInputDelay[1]);
            type(t.pass(2)->delayEdit(), "3.5");
        };
        c.writes = {channelWrite(2, true, CH_DELAY, f32(3.496f))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(2), 3.496f);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kInputDelay[1]);
        };
        // A mode file holds the outputs: untouched by the input channel's edit.
        c.saved = {{2, 11, f32(kOutputDelay[2])}};
        QTest::newRow("delay on a crossover page, input view") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 4;
        c.afterOtherView = true;
        c.delayGroups = {{4, 3}, {5, 3}};
        c.control = [](T& t) { type(t.pass(4)->delayEdit(), "3.5"); };
        // The outputs' groups are not the input channels': no group writes.
        c.writes = {channelWrite(4, true, CH_DELAY, f32(3.496f))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(4), 3.496f);
            QCOMPARE(t.delayPage()->channelLinkGroup(4), 0);
            QCOMPARE(t.delayPage()->channelLinkGroup(5), 0);
        };
        // The outputs keep their groups for a mode file.
        c.saved = {{4, 6, u8(3)}, {5, 6, u8(3)}};
        QTest::newRow("delay on a crossover page, input view, outputs grouped") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 2;
        c.afterOtherView = true;
        c.delayGroups = {{2, 1}, {4, 1}};
        c.control = [](T& t) {
            t.delayPage()->linkRow(1)->button(2)->click();
            t.delayPage()->linkRow(2)->button(2)->click();
        };
        c.writes = {channelWrite(2, true, CH_DELAY_LINK, u16(2)), channelWrite(3, true, CH_DELAY_LINK, u16(2))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelLinkGroup(2), 2);
            QCOMPARE(t.delayPage()->channelLinkGroup(3), 2);
            QCOMPARE(t.delayPage()->channelLinkGroup(4), 0);
        };
        c.saved = {{2, 6, u8(1)}, {3, 6, u8(0)}, {4, 6, u8(1)}};
        QTest::newRow("delay groups on the delay page, input view") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            type(t.pass(1)->gainEdit(), "-12.5");
            // The 3-second tick, at once.
            t.w()->on_WriteAllChannelGain_Timer();
        };
        QByteArray gains;
        for (int ch = 1; ch <= 10; ++ch)
            gains += f32(ch == 1 ? -12.5f : ch == 2 ? -22.5f : ch <= 6 ? kOutputGain[ch] : 0.0f);
        c.writes = {channelWrite(1, false, CH_GAIN, f32(-12.5f)), {0x00, 0xA0, gains}};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->channelGain(2), -22.5f);
            QCOMPARE(t.w()->gainDisplays()[1]->value(), -22.5f);
            QCOMPARE(t.pass(2)->gainValue(), -22.5f);
            QCOMPARE(t.w()->channelGain(3), kOutputGain[3]);
        };
        c.saved = {{1, 7, f32(-12.5f)}, {2, 7, f32(-22.5f)}, {3, 7, f32(kOutputGain[3])}};
        QTest::newRow("gain, linked, output view") << c;
        // Outputs 7..10 are never read: the input view's gains of channels
        // 7..10 must not go out as theirs.
        c.afterOtherView = true;
        QTest::newRow("gain, linked, output view after the input view") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            type(t.pass(1)->gainEdit(), "-6");
            t.w()->on_WriteAllChannelGain_Timer();
        };
        // Each input channel its own write; the outputs' all-gains write never.
        c.writes = {channelWrite(1, true, CH_GAIN, f32(-6.0f)), channelWrite(2, true, CH_GAIN, f32(-26.0f))};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->channelGain(2), -26.0f);
            QCOMPARE(t.w()->gainDisplays()[1]->value(), -26.0f);
            QCOMPARE(t.pass(2)->gainValue(), -26.0f);
        };
        c.saved = {{1, 7, f32(kOutputGain[1])}, {2, 7, f32(kOutputGain[2])}};
        QTest::newRow("gain, linked, input view") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            t.bands(1)->eqPassSwitch()->click();
            QCOMPARE(band(1, 5)->gain, 0.0f);
            QCOMPARE(band(2, 7)->gain, 0.0f);
            QVERIFY(!t.bands(2)->row(7)->gainEdit()->isEnabled());
            t.bands(1)->eqPassSwitch()->click();
        };
        c.writes = {channelWrite(1, false, CH_EQ_BYPASS, u8(1)), channelWrite(2, false, CH_EQ_BYPASS, u8(1)),
                    channelWrite(1, false, CH_EQ_BYPASS, u8(0)), channelWrite(2, false, CH_EQ_BYPASS, u8(0))};
        c.shows = [](T& t) {
            // Each channel gets its own gains back.
            QCOMPARE(band(1, 5)->gain, 3.0f);
            QCOMPARE(band(1, 7)->gain, 0.0f);
            QCOMPARE(band(2, 7)->gain, -4.0f);
            QCOMPARE(band(2, 5)->gain, 0.0f);
            QVERIFY(t.bands(2)->row(7)->gainEdit()->isEnabled());
        };
        c.saved = {{1, 29, u8(0)}, {2, 29, u8(0)}, {1, 30 + 6 * 4 + 4, u8(150)}, {2, 30 + 6 * 6 + 4, u8(80)}};
        QTest::newRow("EQ pass on and off, linked") << c;
    }
    {
        RelayCase c;
        c.channel = 2;
        c.control = [](T& t) {
            // The bottom bar's EQ pass, pressed twice while on.
            emit t.w()->bottomBar()->evt_PEQPASSChanged(2, 1);
            emit t.w()->bottomBar()->evt_PEQPASSChanged(2, 1);
        };
        c.writes = {channelWrite(2, false, CH_EQ_BYPASS, u8(1)), channelWrite(2, false, CH_EQ_BYPASS, u8(1))};
        c.shows = [](T& t) { QVERIFY(t.w()->page(2)->curve()->paintingWidget()->eqPassShown()); };
        QTest::newRow("EQ pass from the bottom bar") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            pressInNextModal("bypassOk");
            t.pass(1)->highBypassSwitch()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!t.pass(1)->requestPending(), 5000);
        };
        RV278ModeFilePFInfo hpf{hpfHz(1), 4, 1, 1};
        c.writes = {channelWrite(1, false, CH_HPF, QByteArray(reinterpret_cast<const char*>(&hpf), 7))};
        c.shows = [](T& t) {
            QCOMPARE(t.pass(2)->highBypassSwitch()->value(), 1);
            QCOMPARE(t.pass(2)->highInactive(), 1);
            // Shown, the linked page keeps the frequency it was given, not the parked one.
            t.select(2);
            QCOMPARE(t.pass(2)->highHz(), hpfHz(1));
            QCOMPARE(t.pass(2)->hpfInfo().frequency, hpfHz(1));
        };
        RV278ModeFilePFInfo linked{hpfHz(1), 4, 1, 1};
        c.saved = {{2, 15, QByteArray(reinterpret_cast<const char*>(&linked), 7)}};
        QTest::newRow("crossover bypass to a linked panel") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.control = [](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            QCOMPARE(t.w()->pageMode(), 2);
            t.delayPage()->m_soloButtons[1]->click();
        };
        // The strips' solo logic: every other output muted, channel 2 not.
        for (int ch = 1; ch <= 8; ++ch)
            c.writes.append(channelWrite(ch, false, CH_MUTE, u8(ch == 2 ? 0 : 1)));
        c.shows = [](T& t) {
            QVERIFY(t.delayPage()->muteButton(0)->isOn());
            QVERIFY(!t.delayPage()->muteButton(1)->isOn());
            QCOMPARE(t.strips()->channelMute(3), uint8_t(1));
            QCOMPARE(t.strips()->channelSolo(2), uint8_t(1));
        };
        c.saved = {{1, 4, u8(1)}, {2, 4, u8(0)}, {6, 4, u8(1)}};
        QTest::newRow("solo on the delay page") << c;
    }
    {
        RelayCase c;
        c.control = [](T& t) { t.w()->titleBar()->sourceButtons().at(2)->click(); };
        c.writes = {{0x00, 0x84, u8(1)}};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->routePage()->sourceSwitch(4), 1);  // source type 4: optical
            QVERIFY(t.w()->titleBar()->sourceButtons().at(2)->isOn());
        };
        c.saved = {{0, ModeFile::switchOffset(4), u8(1)}};
        QTest::newRow("source on the title bar") << c;
    }
    {
        RelayCase c;
        c.control = [](T& t) { t.w()->routePage()->sourceSwitchButton(4)->click(); };
        c.writes = {{0x00, 0x86, u8(1)}};
        c.shows = [](T& t) {
            QVERIFY(t.w()->titleBar()->sourceButtons().at(4)->isOn());
            QCOMPARE(t.w()->routePage()->sourceSwitch(5), 1);  // source type 5: USB
        };
        c.saved = {{0, ModeFile::switchOffset(5), u8(1)}};
        QTest::newRow("source on the routing page") << c;
    }
    {
        RelayCase c;
        c.channel = 3;
        c.control = [](T& t) {
            // Nothing in the product emits it (only the band rows' text slots,
            // which nothing connects): the band panel's signal, as they would.
            emit t.bands(3)->evt_Hz_Q_valueChanged("140", "4.3");
        };
        c.writes = {};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->bottomBar()->hzEdit()->value(), 140.0f);
            QCOMPARE(t.w()->bottomBar()->qEdit()->value(), 4.3f);
            QCOMPARE(t.w()->bottomBar()->hzSlider()->deviceValue(), 140.0f);
        };
        c.saved = {{3, 30 + 6 * 8, f32(kIsoBands[8])}};
        QTest::newRow("band frequency to the bottom bar") << c;
    }
    {
        RelayCase c;
        c.control = [](T& t) {
            QTest::mouseClick(t.w()->namePens()[2], Qt::LeftButton);
            t.w()->nameEdits()[2]->setText("Door");
            emit t.w()->nameEdits()[2]->evt_returnPressed();
        };
        c.writes = {channelWrite(3, false, CH_NAME, QByteArray("Door").append(QByteArray(16, '\0')))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelName(2), QString("Door"));
            QVERIFY(!t.w()->nameEdits()[2]->isEnabled());
        };
        c.saved = {{0, ModeFile::nameOffset(3), QByteArray("Door").append(QByteArray(16, '\0'))}};
        QTest::newRow("renaming an output") << c;
    }
    {
        RelayCase c;
        c.channel = 3;
        c.amplifier = [](AmplifierState& s) {
            for (int ch : {3, 6})
                patch<OutputChannelRecord>(s.outputs[ch], [](OutputChannelRecord& r) {
                    r.hpf = {5000.0f, 4, 1, 0};
                    r.lpf = {1000.0f, 4, 1, 0};
                });
        };
        c.control = [](T& t) {
            // Output 6's page is not built: its record is kept as a page would keep it.
            QVERIFY(!t.w()->pageBuilt(6));
            focusInAndOut(t.pass(3)->highHzGroup()->edit());
            focusInAndOut(t.pass(3)->lowHzGroup()->edit());
            QTRY_VERIFY_WITH_TIMEOUT(!t.pass(3)->requestPending(), 5000);
        };
        // The low-pass cannot stand below the high-pass: it is shown, kept
        // and saved at it, and nothing is sent for what nobody typed.
        c.writes = {};
        c.shows = [](T& t) {
            boxesShowWhatIsKept(t.pass(3));
            QCOMPARE(t.pass(3)->highHz(), 5000.0f);
            QCOMPARE(t.pass(3)->lowHz(), 5000.0f);
            QCOMPARE(band(3, BAND_KEY_LPF)->freq, 5000.0f);
        };
        c.saved = {{3, 15, filter(5000, 4, 1, 0)}, {3, 22, filter(5000, 4, 1, 0)},
                   {6, 15, filter(5000, 4, 1, 0)}, {6, 22, filter(5000, 4, 1, 0)}};
        QTest::newRow("crossed crossover records") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 3;
        c.amplifier = [](AmplifierState& s) {
            patch<InputChannelRecord>(s.inputs[3], [](InputChannelRecord& r) {
                r.FreqType = 1;  // tweeter: the high-pass goes no lower than 1000 Hz
                r.hpf = {500.0f, 4, 1, 0};
            });
        };
        c.control = [](T& t) {
            // The speaker band came with the record: a second read meets it.
            t.reread();
            boxesShowWhatIsKept(t.pass(3));
            QCOMPARE(t.pass(3)->highHz(), 1000.0f);
            QCOMPARE(band(3, BAND_KEY_HPF)->freq, 1000.0f);
            t.pass(3)->highTypeSlider()->setValue(CROSSOVER_BUTTERWORTH);
            QTRY_VERIFY_WITH_TIMEOUT(!t.pass(3)->requestPending(), 5000);
        };
        c.writes = {channelWrite(3, true, CH_HPF, filter(1000, 4, 2, 0))};
        c.shows = [](T& t) {
            boxesShowWhatIsKept(t.pass(3));
            QCOMPARE(t.pass(3)->highHz(), 1000.0f);
            QCOMPARE(band(3, BAND_KEY_HPF)->freq, 1000.0f);
        };
        QTest::newRow("tweeter record below the high-pass limit") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            WidgetPass_2* p = t.pass(1);
            p->highTypeSlider()->setValue(CROSSOVER_LINKWITZ);
            QTRY_VERIFY_WITH_TIMEOUT(!p->requestPending(), 5000);
            QSlider* s = p->highSlopeSlider();
            s->setSliderDown(true);
            for (int at : {5, 6, 7})
                s->setSliderPosition(at);
            QTRY_VERIFY_WITH_TIMEOUT(!p->requestPending(), 5000);
            // Held on 7, the linked panel follows what was sent.
            QCOMPARE(t.pass(2)->highSlopeText()->text(), QString("36 dB/oct"));
            QCOMPARE(int(t.pass(2)->hpfInfo().slope), 6);
            QCOMPARE(int(p->hpfInfo().slope), 6);
            s->setSliderDown(false);
            QTRY_VERIFY_WITH_TIMEOUT(!p->requestPending(), 5000);
        };
        c.writes = {channelWrite(1, false, CH_HPF, filter(hpfHz(1), 4, 0, 0)),
                    channelWrite(1, false, CH_HPF, filter(hpfHz(1), 6, 0, 0))};
        c.shows = [](T& t) {
            QCOMPARE(t.pass(1)->highSlopeText()->text(), QString("36 dB/oct"));
            QCOMPARE(int(t.pass(2)->hpfInfo().slope), 6);
        };
        c.saved = {{1, 15, filter(hpfHz(1), 6, 0, 0)}, {2, 15, filter(hpfHz(1), 6, 0, 0)}};
        QTest::newRow("Linkwitz slope held on an odd position, linked") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.control = [](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            // A car read-out key selects channel 3 on the delay page.
            QTest::keyClick(t.delayPage()->m_carEdits[2], Qt::Key_Up);
            QCOMPARE(t.delayPage()->selectedChannel(), 3);
            // Its polarity turned on elsewhere, then off with one click here.
            t.pass(3)->phaseButton()->click();
            QVERIFY(t.delayPage()->polarityButton()->isOn());
            t.delayPage()->polarityButton()->click();
        };
        c.writes = {channelWrite(3, false, CH_DELAY, f32(0.023f)), channelWrite(3, false, CH_PHASE, u8(1)),
                    channelWrite(3, false, CH_PHASE, u8(0))};
        c.shows = [](T& t) {
            QVERIFY(!t.delayPage()->polarityButton()->isOn());
            QCOMPARE(t.delayPage()->channelPolarity(3), 0);
            QCOMPARE(t.pass(3)->phaseState(), uint8_t(0));
        };
        c.saved = {{3, 5, u8(0)}};
        QTest::newRow("big polarity button after a car read-out key") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.control = [](T& t) { type(t.w()->bottomBar()->car()->delayEdit(3), "20"); };
        // The edit shows 20.000: 20 ms leave, not the 870 steps' 20.01.
        c.writes = {channelWrite(3, false, CH_DELAY, f32(20.0f))};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->bottomBar()->car()->delayEdit(3)->text(), QString("20.000"));
            QCOMPARE(t.w()->bottomBar()->car()->storedDelay(3), 20.0f);
        };
        QTest::newRow("car delay page at its longest") << c;
    }
    {
        RelayCase c;
        c.channel = 2;
        c.control = [](T& t) {
            // The focus on the high-pass box: the graph's focused band is
            // the filter's key, no band row; the bottom bar moves band 1.
            focusInAndOut(t.pass(2)->highHzGroup()->edit());
            QVERIFY(t.w()->page(2)->curve()->focusedBand() > 31);
            // The bar's hidden frequency controls are wired to nothing: its
            // signal, as they would emit it.
            emit t.w()->bottomBar()->evt_moveFreq(2, 300.0f);
        };
        QByteArray bandWrite = f32(300.0f);
        bandWrite += u8(120);
        bandWrite += u8(43);
        bandWrite += QByteArray(8, '\0');
        c.writes = {channelWrite(2, false, CH_EQ_BAND, bandWrite)};
        c.shows = [](T& t) {
            LineEditNum* f = t.bands(2)->row(1)->frequencyEdit();
            QCOMPARE(f->value(), 300.0f);
            QCOMPARE(f->text(), QString("300"));
            QCOMPARE(band(2, 1)->freq, 300.0f);
            QCOMPARE(t.bands(2)->row(2)->frequencyEdit()->value(), kIsoBands[1]);
        };
        c.saved = {{2, 30, f32(300.0f)}};
        QTest::newRow("bottom bar frequency, focus off the bands") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 1;
        c.amplifier = [](AmplifierState& s) {
            patch<InputChannelRecord>(s.inputs[3], [](InputChannelRecord& r) {
                r.mute = 1;
                r.phase = 1;
            });
        };
        c.control = [](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            // The input channels' mute and polarity, not the outputs'.
            QVERIFY(t.delayPage()->muteButton(2)->isOn());
            QCOMPARE(t.delayPage()->channelPolarity(3), 1);
            QVERIFY(!t.delayPage()->muteButton(1)->isOn());
            t.delayPage()->muteButton(1)->click();
            t.delayPage()->phaseButton(1)->click();
        };
        c.writes = {channelWrite(2, true, CH_MUTE, u8(1)), channelWrite(2, true, CH_PHASE, u8(1))};
        c.shows = [](T& t) {
            QCOMPARE(t.strips()->channelMute(2), uint8_t(1));
            QCOMPARE(t.delayPage()->channelPolarity(2), 1);
            QCOMPARE(t.delayPage()->channelPolarity(3), 1);
        };
        // A mode file holds the outputs: untouched.
        c.saved = {{2, 4, u8(0)}, {2, 5, u8(0)}, {3, 4, u8(0)}, {3, 5, u8(0)}};
        QTest::newRow("delay page mute and polarity, input view") << c;
    }
    {
        RelayCase c;
        c.amplifier = [](AmplifierState& s) { s.system[25] = char(UNIT_IN); };
        c.control = [](T& t) {
            QCOMPARE(t.w()->bottomBar()->car()->delayUnit(), int(UNIT_IN));
            {
                QMutexLocker lock(&t.amp().lock());
                t.amp().state().system[25] = 7;  // a power-on delay, no unit
            }
            t.reread();
        };
        c.writes = {};
        c.shows = [](T& t) { QCOMPARE(t.w()->bottomBar()->car()->delayUnit(), int(UNIT_IN)); };
        QTest::newRow("system byte 25 as the delay unit") << c;
    }
    {
        RelayCase c;
        c.amplifier = [](AmplifierState& s) {
            patch<OutputChannelRecord>(s.outputs[3], [](OutputChannelRecord& r) {
                r.gain = std::numeric_limits<float>::quiet_NaN();
                r.hpf.frequency = 3000.0f;
            });
        };
        c.control = [](T& t) {
            // A record of channel 4 cut short, as no amplifier sends it.
            auto r = recordOf<OutputChannelRecord>(outputRecord(4, 0));
            r.hpf.frequency = 3000.0f;
            auto* reply = new RequestData;
            reply->moduleId = MODULE_CHANNEL_DATA;
            reply->payload[0] = 4;
            reply->setRecord(&r, OutputChannelRecord::kSize - 40);
            t.w()->on_updateUi(reply);
        };
        c.writes = {};
        c.shows = [](T& t) {
            QVERIFY(t.pass(3)->highHz() != 3000.0f);
            QVERIFY(std::isfinite(t.strips()->channelGain(3)));
            QVERIFY(std::isfinite(t.pass(3)->gainValue()));
            QCOMPARE(t.pass(4)->highHz(), hpfHz(4));
            QCOMPARE(t.pass(2)->highHz(), hpfHz(2));
        };
        c.saved = {{4, 15, filter(hpfHz(4), 4, 1, 0)}};
        QTest::newRow("record not numbers or cut short") << c;
    }
}

void TestWindowRelays::relays()
{
    QFETCH(RelayCase, relay);
    prepare(relay);
    if (QTest::currentTestFailed())
        return;
    relay.control(*this);
    if (QTest::currentTestFailed())
        return;
    const QList<Wire> sent = writesSent(relay.writes.size());
    QVERIFY2(sent == relay.writes,
             qPrintable(QString("sent:\n  %1\nexpected:\n  %2").arg(show(sent), show(relay.writes))));
    relay.shows(*this);
    if (QTest::currentTestFailed() || relay.saved.isEmpty())
        return;
    const QByteArray image = saveModeFile();
    QCOMPARE(image.size(), ModeFile::kSize);
    for (const Saved& s : relay.saved) {
        const int at = (s.ch == 0 ? 0 : ModeFile::recordOffset(s.ch)) + s.offset;
        QVERIFY2(image.mid(at, s.bytes.size()) == s.bytes,
                 qPrintable(QString("record %1 offset %2: %3, expected %4")
                                .arg(s.ch)
                                .arg(s.offset)
                                .arg(QString::fromLatin1(image.mid(at, s.bytes.size()).toHex(' ')),
                                     QString::fromLatin1(s.bytes.toHex(' ')))));
    }
}

// Each view keeps its own delay groups: the outputs' come back with the
// output view before any read brings them, and the input channels', which no
// record carries, come back with the input view.
void TestWindowRelays::delayGroupsFollowTheView()
{
    RelayCase c;
    c.inputView = true;
    c.channel = 2;
    c.delayGroups = {{4, 3}, {5, 3}};
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    DialogDelay* page = delayPage();
    page->linkRow(1)->button(1)->click();
    page->linkRow(2)->button(1)->click();
    // On the wire before the view changes under them.
    QCOMPARE(writesSent(2).size(), 2);
    auto groups = [page]() {
        QList<int> g;
        for (int ch = 1; ch <= 6; ++ch)
            g << page->channelLinkGroup(ch);
        return g;
    };
    const QList<int> outputGroups = {0, 0, 0, 3, 3, 0};
    const QList<int> inputGroups = {0, 1, 1, 0, 0, 0};
    readView(false, [&]() { QCOMPARE(groups(), outputGroups); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(groups(), outputGroups);
    // A mode file of the outputs with output 2 in group 4, for below.
    QByteArray file = saveModeFile();
    QCOMPARE(file.size(), ModeFile::kSize);
    file[ModeFile::recordOffset(2) + 6] = 4;
    const QByteArray name = QByteArray("Grouped").append(QByteArray(13, '\0'));
    file.replace(ModeFile::nameOffset(2), name.size(), name);
    const QString path = m_dir.filePath("delay-groups.dat");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), qint64(file.size()));
    }
    readView(true, [&]() { QCOMPARE(groups(), inputGroups); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(groups(), inputGroups);

    // A delay typed on input channel 2's crossover page leaves and rejoins
    // the input channels' group 1; channel 3 keeps its delay.
    select(2);
    m_amp->clearLog();
    type(pass(2)->delayEdit(), "3.5");
    const QList<Wire> expected = {channelWrite(2, true, CH_DELAY_LINK, u16(0)),
                                  channelWrite(2, true, CH_DELAY, f32(3.496f)),
                                  channelWrite(2, true, CH_DELAY_LINK, u16(1))};
    const QList<Wire> sent = writesSent(expected.size());
    QVERIFY2(sent == expected, qPrintable(QString("sent:\n  %1\nexpected:\n  %2").arg(show(sent), show(expected))));
    QCOMPARE(page->channelDelayMs(3), kInputDelay[3]);
    QCOMPARE(groups(), inputGroups);

    // Loaded in the input view, the file's groups are the outputs': the
    // input channels keep theirs, and the outputs show the file's.
    w()->on_loadModeFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(page->channelName(1), QString("Grouped"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(uploadReadBack(0x91), 30000);
    sync();
    QCOMPARE(groups(), inputGroups);
    readView(false, [&]() { QCOMPARE(groups(), (QList<int>{0, 4, 0, 3, 3, 0})); });
}

// The connect's full read reports every band of the shown page; the band
// read-out under the graph is placed once, at the last, and stands where
// placing it again puts it.
void TestWindowRelays::readoutAfterTheFullRead()
{
    InfoShowGroup* readout = w()->page(w()->currentChannel())->curve()->paintingWidget()->infoGroup();
    QVERIFY(readout && readout->selectedMarker());
    auto state = [readout]() {
        return QStringList{readout->label()->text(),
                           QString("%1 %2").arg(readout->label()->isVisible()).arg(readout->leftButton()->isVisible()),
                           QString("%1,%2 %3x%4").arg(readout->label()->x()).arg(readout->label()->y())
                               .arg(readout->label()->width()).arg(readout->label()->height()),
                           QString("%1,%2").arg(readout->leftButton()->x()).arg(readout->leftButton()->y()),
                           QString("%1,%2").arg(readout->rightButton()->x()).arg(readout->rightButton()->y())};
    };
    const QStringList after = state();
    QVERIFY(after.at(0).startsWith("F:"));
    const bool shown = readout->label()->isVisible();
    readout->selectMarker(readout->selectedMarker(), true);
    if (!shown)
        readout->hide();  // as the record's end left it
    QCOMPARE(state(), after);
}

// A mode file loaded while the input view is shown holds the outputs' records:
// they go to the amplifier whole, the outputs' state the window keeps for
// their view takes them, and the input channels keep their own. Each check is
// on what the input channels' read-back after the upload cannot overwrite, or
// made once that read-back is through.
void TestWindowRelays::modeFileInTheInputView()
{
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    QByteArray file = changedModeFile([](int ch, OutputChannelRecord& r) {
        r.routeMask = 1u << (ModeFile::kChannelCount - ch);
        r.Delay_Link = ch <= 3 ? 2 : 0;
        r.gain = -30.0f - ch;
        r.Channel_Delay = 0.5f * ch;
        r.hpf.frequency = 300.0f + 10.0f * ch;
        r.bands[9].gainCode = 140;
    });
    QCOMPARE(file.size(), ModeFile::kSize);
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        const QByteArray name = ("File " + QByteArray::number(ch)).leftJustified(ModeFile::kNameSize, '\0');
        file.replace(ModeFile::nameOffset(ch), name.size(), name);
    }
    const QString path = writeFile("input-view.dat", file);
    QVERIFY(!path.isEmpty());
    auto groups = [this]() {
        QList<int> g;
        for (int ch = 1; ch <= 6; ++ch)
            g << delayPage()->channelLinkGroup(ch);
        return g;
    };

    readView(true);
    const QList<int> inputGroups = groups();
    {
        // What the upload leaves in the amplifier: the file's outputs.
        QMutexLocker lock(&m_amp->lock());
        AmplifierState& s = m_amp->state();
        for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
            s.outputs[ch] = file.mid(ModeFile::recordOffset(ch), OutputChannelRecord::kSize);
            s.channelNames.replace(20 * (ch - 1), ModeFile::kNameSize,
                                   file.mid(ModeFile::nameOffset(ch), ModeFile::kNameSize));
        }
    }
    m_amp->clearLog();
    w()->on_loadModeFile(path);
    // This load's upload starts at its size word (an earlier load's last
    // chunks may precede it); the input channels are read back after its
    // last chunk.
    auto uploadFrames = [this]() {
        QList<AmplifierFrame> out;
        for (const AmplifierFrame& f : m_amp->frames()) {
            const bool upload = f.command == CMD_WRITE && f.addressHi == 0 && f.addressLo == MODULE_MODE_FILE;
            if (upload && f.payload == QByteArray::fromHex("5d090000"))
                out.clear();
            if (upload || (!out.isEmpty() && f.command == CMD_READ && f.addressHi == 0 && f.addressLo == 0x04))
                out.append(f);
        }
        return out;
    };
    auto readBack = [&]() {
        bool last = false;
        for (const AmplifierFrame& f : uploadFrames()) {
            if (f.command == CMD_WRITE)
                last = f.payload.size() > 4 && f.payload.at(0) == 1;
            else if (last && !f.payload.isEmpty() && quint8(f.payload[0]) == 0x91)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readBack(), 15000);
    sync();

    // The file goes out whole, and the read-back is the input channels'.
    QByteArray uploaded;
    bool lastSeen = false;
    bool outputsRead = false;
    const QList<AmplifierFrame> frames = uploadFrames();
    QVERIFY(!frames.isEmpty());
    QCOMPARE(frames.first().payload, QByteArray::fromHex("5d090000"));
    for (const AmplifierFrame& f : frames.mid(1)) {
        if (f.command == CMD_READ) {
            outputsRead = outputsRead || (!f.payload.isEmpty() && f.payload[0] >= 1 && f.payload[0] <= 8);
            continue;
        }
        QVERIFY2(!lastSeen, "a chunk after the last one");
        QVERIFY(!f.payload.isEmpty());
        lastSeen = f.payload.at(0) == 1;
        uploaded += f.payload.mid(1);
    }
    QVERIFY(lastSeen);
    QCOMPARE(uploaded, file);
    QVERIFY(!outputsRead);

    // The input channels show their own records, and keep their delay groups.
    for (int ch : {1, 3, 5}) {
        QCOMPARE(strips()->channelGain(ch), kInputGain[ch]);
        QCOMPARE(delayPage()->channelDelayMs(ch), kInputDelay[ch]);
    }
    QCOMPARE(pass(1)->highHz(), hpfHz(1));
    QCOMPARE(groups(), inputGroups);
    // A save in this view holds the outputs as the file left them.
    const QString inInputView = firstDifference(saveModeFile(), file);
    QVERIFY2(inInputView.isEmpty(), qPrintable(inInputView));

    // Back in the output view: its delay groups are the file's before any
    // read, and its pages show what the amplifier holds.
    readView(false, [&]() { QCOMPARE(groups(), (QList<int>{2, 2, 2, 0, 0, 0})); });
    if (QTest::currentTestFailed())
        return;
    for (int ch : {1, 3, 5}) {
        QCOMPARE(strips()->channelGain(ch), -30.0f - ch);
        QCOMPARE(delayPage()->channelDelayMs(ch), 0.5f * ch);
    }
    QCOMPARE(pass(1)->highHz(), 310.0f);
    // Outputs 7 and 8 are not in the output view's full read: up to them.
    const int read = ModeFile::recordOffset(7);
    const QString inOutputView = firstDifference(saveModeFile().left(read), file.left(read));
    QVERIFY2(inOutputView.isEmpty(), qPrintable(inOutputView));
}

// Outputs 7 and 8 come in no full read: the gains a mode file gave them are
// what a linked gain change writes for them, and what a file saved next holds.
void TestWindowRelays::fileGainsOfOutputsNoReadBrings()
{
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    const QString path = writeFile("outputs-7-8.dat", changedModeFile([](int ch, OutputChannelRecord& r) {
        if (ch >= 7)
            r.gain = float(-1 - ch);
    }));
    QVERIFY(!path.isEmpty());
    m_amp->clearLog();
    w()->on_loadModeFile(path);
    auto lastChunkSent = [this]() {
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE && f.addressHi == 0 && f.addressLo == MODULE_MODE_FILE
                && f.payload.size() > 4 && f.payload.at(0) == 1)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lastChunkSent(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(w()->gainDisplays()[7]->value(), -9.0f, 10000);
    sync();
    QCOMPARE(w()->gainDisplays()[6]->value(), -8.0f);

    // Outputs 1 and 2 linked on the amplifier, and read again.
    {
        QMutexLocker lock(&m_amp->lock());
        LinkMaskTable masks;
        masks.setOwnBits(LinkMaskTable::kEntries);
        masks.setEntry(0, 0x3);
        masks.setEntry(1, 0x3);
        m_amp->state().system.replace(70, LinkMaskTable::kBytes,
                                      QByteArray(reinterpret_cast<const char*>(masks.bytes), LinkMaskTable::kBytes));
    }
    reread();
    select(1);
    QCOMPARE(CurveDataManager::instance()->linkedChannels(1).size(), 2);
    sync();
    m_amp->clearLog();

    type(pass(1)->gainEdit(), "-15");
    w()->on_WriteAllChannelGain_Timer();
    const float linked = kOutputGain[2] + (-15.0f - kOutputGain[1]);
    QByteArray gains;
    for (int ch = 1; ch <= 10; ++ch)
        gains += f32(ch == 1 ? -15.0f : ch == 2 ? linked : ch <= 6 ? kOutputGain[ch]
                     : ch <= 8 ? float(-1 - ch) : 0.0f);
    const QList<Wire> expected = {channelWrite(1, false, CH_GAIN, f32(-15.0f)), {0x00, 0xA0, gains}};
    const QList<Wire> sent = writesSent(expected.size());
    QVERIFY2(sent == expected, qPrintable(QString("sent:\n  %1\nexpected:\n  %2").arg(show(sent), show(expected))));

    const QByteArray saved = saveModeFile();
    QCOMPARE(saved.size(), ModeFile::kSize);
    for (int ch : {7, 8})
        QCOMPARE(saved.mid(ModeFile::recordOffset(ch) + 7, 4), f32(float(-1 - ch)));
    QCOMPARE(saved.mid(ModeFile::recordOffset(2) + 7, 4), f32(linked));
}

// An amplifier that reports its Bluetooth PIN: the PIN dialog opens on it as
// last known, in dots; OK keeps it, and a PIN typed anew replaces it from the
// first key, with nothing of the old one shown.
void TestWindowRelays::bluetoothPinAsLastKnown()
{
    RelayCase c;
    c.amplifier = [](AmplifierState& s) {
        s.setFirmwareVersion("ZQ-6DSP-V1.65");
        s.system[142] = 1;
        std::memcpy(s.system.data() + 143, "2580", 4);
    };
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetTitle_2* bar = w()->titleBar();
    QVERIFY(bar->bluetoothPinAction()->isVisible());
    struct Seen {
        QString text;
        QString shown;
        bool okEnabled = false;
    };
    // Opens the dialog, looks at it, does `act` on its PIN edit and presses OK.
    auto openAndAccept = [bar](const std::function<void(LineEdit*)>& act, Seen* seen) {
        inNextModal([act, seen](QDialog* d) {
            auto* pin = qobject_cast<DialogBluetoothPin*>(d);
            if (!pin)
                return d->reject();
            seen->text = pin->pinEdit()->text();
            seen->shown = pin->pinEdit()->displayText();
            seen->okEnabled = pin->okButton()->isEnabled();
            pin->pinEdit()->setFocus();
            act(pin->pinEdit());
            if (pin->okButton()->isEnabled())
                pin->okButton()->click();
            else
                pin->cancelButton()->click();
        });
        bar->bluetoothPinAction()->trigger();
    };
    const auto pinWrite = [](const QByteArray& bytes) { return Wire{0x00, 0xC2, bytes}; };

    Seen first;
    QString untouched;
    openAndAccept([&untouched](LineEdit* e) { untouched = e->displayText(); }, &first);
    QCOMPARE(first.text, QString("2580"));
    QCOMPARE(first.shown.size(), 4);
    QVERIFY(!first.shown.contains(QRegularExpression("[0-9]")));
    QVERIFY(first.okEnabled);
    QCOMPARE(writesSent(1), QList<Wire>{pinWrite("2580")});
    QCOMPARE(bar->bluetoothPin(), QString("2580"));

    // Typed anew: the first key starts the PIN, shown as typed.
    m_amp->clearLog();
    Seen second;
    QString typed;
    openAndAccept([&typed](LineEdit* e) {
        QTest::keyClicks(e, "71");
        typed = e->displayText();
    }, &second);
    QCOMPARE(second.text, QString("2580"));
    QCOMPARE(typed, QString("71"));
    QCOMPARE(writesSent(1), (QList<Wire>{pinWrite(QByteArray("71\0\0", 4))}));
    QCOMPARE(bar->bluetoothPin(), QString("71"));

    // The PIN accepted last is the one offered; a Backspace shows nothing of
    // it, and with the entry empty nothing can be sent.
    m_amp->clearLog();
    Seen third;
    QString afterBackspace = "unset";
    openAndAccept([&afterBackspace](LineEdit* e) {
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        afterBackspace = e->displayText();
    }, &third);
    QCOMPARE(third.text, QString("71"));
    QCOMPARE(third.shown.size(), 2);
    QCOMPARE(afterBackspace, QString());
    QCOMPARE(writesSent(0), QList<Wire>{});
    QCOMPARE(bar->bluetoothPin(), QString("71"));
    {
        QMutexLocker lock(&m_amp->lock());
        m_amp->state().setFirmwareVersion("ZQ-6DSP-V1.0");
    }
}

// Every numeric control of the bars and the delay and routing pages, by every
// gesture it takes and at both window sizes: the read-out, the write on the
// wire, a mode file saved next and the read-out after a full read hold one
// number, on the control's grid.
void TestWindowRelays::valuesAgree_data()
{
    QTest::addColumn<ValueControl>("control");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QSize>("size");
    using T = TestWindowRelays;
    QList<QPair<QString, ValueControl>> controls;
    {
        ValueControl c;
        c.slider = [](T& t) { return t.w()->mainVolume()->volumeSlider(); };
        c.edit = [](T& t) { return t.w()->mainVolume()->volumeEdit(); };
        c.moduleId = MODULE_MASTER_VOLUME;
        c.fileOffset = ModeFile::volumeOffset(1);
        c.typed = "-12.34";
        c.start = "-9.6";
        controls.append({"master volume", c});
    }
    {
        ValueControl c;
        // They work hidden; shown, as the strip places them, they take the mouse.
        c.open = [](T& t) {
            t.select(2);
            t.strips()->strip(2)->gainSlider()->show();
            t.strips()->strip(2)->gainEdit()->show();
        };
        c.close = [](T& t) {
            t.strips()->strip(2)->gainSlider()->hide();
            t.strips()->strip(2)->gainEdit()->hide();
        };
        c.slider = [](T& t) { return t.strips()->strip(2)->gainSlider(); };
        c.edit = [](T& t) { return t.strips()->strip(2)->gainEdit(); };
        c.moduleId = channelModuleId(2, CH_GAIN);
        c.fileOffset = ModeFile::recordOffset(2) + 7;
        c.typed = "-12.34";
        c.start = "-6.3";
        controls.append({"strip gain", c});
    }
    // The delay page's top slider and edit of a unit, on output 2.
    auto delay = [](int unit, Slider* DialogDelay::*slider, LineEditNum* DialogDelay::*edit, int quantum,
                    const char* typed, const char* start) {
        ValueControl c;
        c.open = [unit](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            t.delayPage()->selectChannel(2);
            t.delayPage()->switchUnit(unit);
        };
        c.slider = [slider](T& t) { return t.delayPage()->*slider; };
        c.edit = [edit](T& t) { return t.delayPage()->*edit; };
        const bool ms = unit == DELAY_UNIT_MS;
        c.moduleId = channelModuleId(2, ms ? CH_DELAY : CH_DISTANCE);
        c.quantum = quantum;
        c.inchOnWire = unit == DELAY_UNIT_INCH;
        // Distances go out as such: no record or file holds one.
        c.fileOffset = ms ? ModeFile::recordOffset(2) + 11 : -1;
        c.reread = ms;
        c.typed = typed;
        c.start = start;
        return c;
    };
    controls.append({"delay in ms", delay(DELAY_UNIT_MS, &DialogDelay::m_sliderMs, &DialogDelay::m_editMs, 23, "3.5", "1.012")});
    controls.append({"delay in cm", delay(DELAY_UNIT_CM, &DialogDelay::m_sliderCm, &DialogDelay::m_editCm, 78, "100", "39")});
    controls.append({"delay in inches",
                     delay(DELAY_UNIT_INCH, &DialogDelay::m_sliderInch, &DialogDelay::m_editInch, 31, "40", "15.5")});
    {
        ValueControl c;
        c.open = [](T& t) { emit t.w()->bottomBar()->routeButton()->clicked(false); };
        c.slider = [](T& t) { return t.w()->routePage()->m_volumeSlider; };
        c.edit = [](T& t) { return t.w()->routePage()->m_volumeEdit; };
        c.moduleId = MODULE_SOURCE_VOLUME_HIGH;
        c.fileOffset = ModeFile::volumeOffset(2);
        c.typed = "-12.34";
        c.start = "-9.6";
        controls.append({"source volume", c});
    }
    const QList<QPair<const char*, Gesture>> gestures = {
        {"typed", Gesture::Type},        {"dragged", Gesture::Drag},          {"pressed beside", Gesture::PressBeside},
        {"wheel", Gesture::Wheel},       {"wheel on edit", Gesture::WheelOnEdit}, {"Up", Gesture::Up},
        {"Down", Gesture::Down}};
    for (const QSize size : {QSize(1200, 700), QSize(1800, 1050)})
        for (const auto& c : controls)
            for (const auto& g : gestures)
                QTest::addRow("%s, %s, %d", qPrintable(c.first), g.first, size.width()) << c.second << g.second << size;
}

void TestWindowRelays::valuesAgree()
{
    QFETCH(ValueControl, control);
    QFETCH(Gesture, gesture);
    QFETCH(QSize, size);
    resizeTo(size);
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    if (control.open)
        control.open(*this);
    const auto closeAfter = qScopeGuard([&]() {
        if (control.close)
            control.close(*this);
    });
    Slider* slider = control.slider(*this);
    LineEditNum* edit = control.edit(*this);
    QVERIFY(slider && edit);
    if (gesture != Gesture::Type) {
        type(edit, control.start);
        sync();
        settleAfterWrites();
        m_amp->clearLog();
    }
    switch (gesture) {
    case Gesture::Type: type(edit, control.typed); break;
    case Gesture::Drag: dragHandle(slider, 7); break;
    case Gesture::PressBeside: pressBesideHandle(slider); break;
    case Gesture::Wheel:
    case Gesture::WheelOnEdit:
        for (int i = 0; i < 3; ++i)
            turnWheel(gesture == Gesture::Wheel ? static_cast<QWidget*>(slider) : edit, i == 1 ? -120 : 120);
        break;
    case Gesture::Up:
    case Gesture::Down:
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, gesture == Gesture::Up ? Qt::Key_Up : Qt::Key_Down);
        break;
    }
    sync();
    settleAfterWrites();
    const QList<float> written = floatsWritten(control.moduleId);
    QVERIFY2(!written.isEmpty(), "nothing written");
    const ModuleAddress to = ModuleAddressTable::at(control.moduleId);
    for (const AmplifierFrame& f : m_amp->frames())
        QVERIFY2(f.command != CMD_WRITE || (f.addressHi == to.hi && f.addressLo == to.lo),
                 qPrintable(QString("also wrote %1 %2").arg(f.addressHi).arg(f.addressLo)));
    const QString text = edit->text().remove(edit->unit());
    const float shown = text.toFloat();
    // Each value written is on the grid; the last is the one shown.
    for (float v : written) {
        const float unit = control.inchOnWire ? TimeAlignment::cmToInch(v) : v;
        const double digits = std::pow(10.0, edit->decimals()) * double(unit);
        QVERIFY2(std::abs(digits - std::round(digits)) < 1e-3 && qRound64(digits) % control.quantum == 0,
                 qPrintable(QString("wrote %1, off its grid").arg(double(v), 0, 'g', 9)));
    }
    // Each press moves the value its way (the link may merge writes close
    // together, never reorder them).
    if (gesture == Gesture::Up || gesture == Gesture::Down) {
        for (int i = 1; i < written.size(); ++i)
            QVERIFY2(gesture == Gesture::Up ? written[i] > written[i - 1] : written[i] < written[i - 1],
                     qPrintable(QString("wrote %1 after %2").arg(double(written[i])).arg(double(written[i - 1]))));
        QVERIFY(gesture == Gesture::Up ? shown > control.start.toFloat() : shown < control.start.toFloat());
    }
    const float sent = written.last();
    if (control.inchOnWire)
        QCOMPARE(QString::number(double(TimeAlignment::cmToInch(sent)), 'f', edit->decimals()), text);
    else
        QVERIFY2(sent == shown, qPrintable(QString("shows %1, wrote %2").arg(text).arg(double(sent), 0, 'g', 9)));
    if (control.fileOffset >= 0) {
        const QByteArray image = saveModeFile();
        QCOMPARE(image.size(), ModeFile::kSize);
        QCOMPARE(qFromLittleEndian<float>(image.constData() + control.fileOffset), sent);
    }
    if (control.reread) {
        reread();
        if (control.open)
            control.open(*this);
        QCOMPARE(edit->text().remove(edit->unit()), text);
    }
}

void TestWindowRelays::noiseThresholdSetAsShown_data()
{
    QTest::addColumn<float>("held");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(1200, 700), QSize(1800, 1050)}) {
        QTest::addRow("-61.55, %d", size.width()) << -61.55f << size;
        QTest::addRow("-72.349, %d", size.width()) << -72.349f << size;
        QTest::addRow("-40, %d", size.width()) << -40.0f << size;  // above what the dialog shows
    }
}

// The noise-gate threshold is read, not typed: what the dialog shows of the
// amplifier's is what Set writes, and what it shows when read again.
void TestWindowRelays::noiseThresholdSetAsShown()
{
    QFETCH(float, held);
    QFETCH(QSize, size);
    resizeTo(size);
    RelayCase c;
    c.amplifier = [](AmplifierState& s) {
        s.system[103] = 3;  // the gate on
        s.sourceState = 1;  // a high-level source playing: the threshold can be measured
    };
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetTitle_2* bar = w()->titleBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->sourceActive(), 1, 5000);
    // What the amplifier holds: a threshold it measured.
    emit w()->evt_dataChanged(DialogRequests::noiseThresholdWrite(held));
    sync();
    auto readAndMaybeSet = [&](bool set) {
        // The dialog is the test's to answer: the closer, firing while it is
        // waited on, would reject it under the test's hands.
        m_closer.stop();
        const auto resume = qScopeGuard([this]() { m_closer.start(); });
        QString shown;
        inNextModal([this, &shown, set](QDialog* d) {
            auto* dialog = qobject_cast<DialogNoiseThreshold*>(d);
            if (!dialog) {
                m_closer.start();  // another box: the noise dialog is then the closer's again
                return d->reject();
            }
            dialog->getButton()->click();
            if (QTest::qWaitFor([dialog]() { return dialog->setButton()->isEnabled(); }, 10000)) {
                shown = dialog->thresholdEdit()->text().remove(dialog->thresholdEdit()->unit());
                if (set)
                    dialog->setButton()->click();
            }
            dialog->reject();
        });
        bar->on_action_11();
        return shown;
    };
    m_amp->clearLog();
    const QString shown = readAndMaybeSet(true);
    QVERIFY(!shown.isEmpty());
    sync();
    const QList<float> written = floatsWritten(MODULE_NOISE_THRESHOLD);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written.first() == shown.toFloat(),
             qPrintable(QString("shows %1, wrote %2").arg(shown).arg(double(written.first()), 0, 'g', 9)));
    QCOMPARE(readAndMaybeSet(false), shown);
}

void TestWindowRelays::masterVolumeKeptOverHeartbeats_data()
{
    QTest::addColumn<bool>("atReply");
    QTest::addColumn<int>("steps");
    QTest::newRow("Up as a heartbeat read goes out") << false << 1;
    QTest::newRow("Up as a heartbeat reply comes back") << true << 1;
    QTest::newRow("dragged over three heartbeat reads") << false << 3;
    QTest::newRow("dragged over three heartbeat replies") << true << 3;
}

// The master volume set while heartbeats come and go: a heartbeat asked for
// before the latest write carries the volume before it. Each step of the
// gesture comes as a heartbeat read reaches the amplifier (its reply late),
// or as a heartbeat reply is on its way from the device link to the window.
// The read-out never goes back, and ends on the value set.
void TestWindowRelays::masterVolumeKeptOverHeartbeats()
{
    QFETCH(bool, atReply);
    QFETCH(int, steps);
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetMainValume_2* volume = w()->mainVolume();
    Slider* slider = volume->volumeSlider();
    LineEditNum* edit = volume->volumeEdit();
    const float before = volume->volume();
    // Every value the read-out shows.
    auto readOutValue = [edit](const QString& text) { return QString(text).remove(edit->unit()).toFloat(); };
    QList<float> shown{readOutValue(edit->text())};
    const QMetaObject::Connection readOut =
        connect(edit, &QLineEdit::textChanged, this, [&shown, readOutValue](const QString& text) {
            if (readOutValue(text) != shown.last())
                shown << readOutValue(text);
        });
    // Step 0 takes the handle; each further one moves it up (a drag) or
    // presses Up once.
    const QPoint handle = slider->handleRect().center();
    int done = 0;
    auto step = [&]() {
        if (done > steps)
            return;
        if (steps == 1) {
            if (done == 1)
                QTest::keyClick(edit, Qt::Key_Up);
        } else if (done == 0) {
            mouseAt(slider, QEvent::MouseButtonPress, handle, Qt::LeftButton);
        } else {
            mouseAt(slider, QEvent::MouseMove, handle - QPoint(0, 6 * done), Qt::LeftButton);
            if (done == steps)
                mouseAt(slider, QEvent::MouseButtonRelease, handle - QPoint(0, 6 * done), Qt::NoButton);
        }
        ++done;
    };
    step();
    auto beatsRead = [this]() {
        const QList<AmplifierFrame> frames = m_amp->frames();
        return int(std::count_if(frames.begin(), frames.end(), &isHeartbeatRead));
    };
    QMetaObject::Connection replies;
    QTimer reads;
    int beatsSeen = beatsRead();
    if (atReply) {
        replies = connect(VirtualDeviceManager::instance(), &VirtualDeviceManager::evt_updateUi, this,
                          [&step](RequestData* d) {
                              if ((d->moduleId & 0xFFFF) == MODULE_HEARTBEAT)
                                  step();
                          },
                          Qt::DirectConnection);
    } else {
        m_amp->setReplyDelayMs(300);
        connect(&reads, &QTimer::timeout, this, [&]() {
            const int n = beatsRead();
            if (n > beatsSeen)
                step();
            beatsSeen = n;
        });
        reads.start(1);
    }
    const auto restore = qScopeGuard([&]() {
        disconnect(readOut);
        disconnect(replies);
        reads.stop();
        m_amp->setReplyDelayMs(0);
        if (done > 0 && done <= steps && steps > 1)
            mouseAt(slider, QEvent::MouseButtonRelease, handle, Qt::NoButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(done > steps, 15000);
    disconnect(replies);
    reads.stop();
    m_amp->setReplyDelayMs(0);
    sync();
    settleAfterWrites();
    const QList<float> written = floatsWritten(MODULE_MASTER_VOLUME);
    QVERIFY2(!written.isEmpty(), "nothing written");
    QStringList seen;
    for (float v : shown)
        seen << QString::number(double(v));
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY2(shown[i] > shown[i - 1], qPrintable(QString("showed %1").arg(seen.join(", "))));
    QVERIFY(shown.last() > before);
    QCOMPARE(shown.last(), written.last());
    QCOMPARE(volume->volume(), written.last());
    QMutexLocker lock(&m_amp->lock());
    QCOMPARE(m_amp->state().masterVolume(), written.last());
}

// A volume changed on the amplifier itself shows once a heartbeat read after
// the change is answered, also after the user has set one and a heartbeat
// has come back since.
void TestWindowRelays::masterVolumeSetOnTheAmplifierShows()
{
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetMainValume_2* volume = w()->mainVolume();
    QTest::keyClick(volume->volumeEdit(), Qt::Key_Down);
    sync();
    settleAfterWrites();
    const float set = volume->volume();
    QCOMPARE(floatsWritten(MODULE_MASTER_VOLUME), QList<float>{set});
    QVERIFY(set != -33.5f);
    auto beatAfter = [this](int frames) {
        const QList<AmplifierFrame> all = m_amp->frames();
        return std::any_of(all.begin() + qMin(frames, all.size()), all.end(), &isHeartbeatRead);
    };
    int frames = 0;
    {
        QMutexLocker lock(&m_amp->lock());
        m_amp->state().setMasterVolume(-33.5f);
        frames = m_amp->frames().size();
    }
    QTRY_VERIFY_WITH_TIMEOUT(beatAfter(frames), 10000);
    sync();
    QCOMPARE(volume->volume(), -33.5f);
    QCOMPARE(volume->volumeEdit()->value(), -33.5f);
}

QTEST_MAIN(TestWindowRelays)
#include "test_window_relays.moc"
