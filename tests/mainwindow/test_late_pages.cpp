// Channel pages built late against pages built at start. Each case runs twice
// on a fresh window wired to the real device link and the simulated
// amplifier: once with the pages built right after the window, once with
// them built only when the steps (or the final look) reach them. Both runs
// must put the same writes on the wire, show the same values on the pages
// and save the same mode file; each case also checks what the user must get
// whichever way the pages were built.
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/DeviceLinkStartup.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/eq/WidgetBalanceShow.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/textedit.h"
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace {
constexpr float kIsoBands[31] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                                 250,  315,  400,   500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                                 3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};
constexpr int kLinkOffset = 70;  // the system record's 16 link masks
constexpr int kEqOnOffset = 29;  // an output record's EQ pass byte
constexpr int kBandsOffset = 30;
// The pages compared: every output's that records reach, and an input
// channel's the steps show. (Building a page is slow under the sanitizers;
// the others are built late in both runs.)
const QList<int> kPages = {1, 2, 3, 4, 5, 6, 7, 8, 12};

// Each output its own bands: Q code 20 + ch, gains that differ by channel.
OutputChannelRecord outputRecord(int ch, bool eqOn)
{
    OutputChannelRecord r;
    r.routeMask = 1u << (ch - 1);
    r.gain = -2.0f * ch;
    r.Channel_Delay = 0.25f * ch;
    r.hpf = {40.0f * ch, 4, 1, 0};
    r.lpf = {20000.0f - 500.0f * ch, 4, 1, 0};
    r.eqOn = eqOn ? 1 : 0;
    for (int n = 0; n < 31; ++n) {
        r.bands[n].frequency = kIsoBands[n];
        r.bands[n].gainCode = uint8_t(120 + ((n + ch) % 5 - 2) * 10);
        r.bands[n].qCode = uint8_t(20 + ch);
    }
    return r;
}

// A write as the amplifier receives it.
QString wire(const AmplifierFrame& f)
{
    // Long payloads (a mode file's blocks) by length and sum.
    int sum = 0;
    for (char b : f.payload)
        sum += quint8(b);
    return QString("%1 %2 [%3]")
        .arg(f.addressHi, 2, 16, QChar('0'))
        .arg(f.addressLo, 2, 16, QChar('0'))
        .arg(f.payload.size() <= 8 ? QString::fromLatin1(f.payload.toHex(' '))
                                   : QString("%1 bytes, sum %2").arg(f.payload.size()).arg(sum));
}

QString onOff(const QWidget* w)
{
    return w ? (w->isEnabled() ? "on" : "off") : "-";
}

}  // namespace

struct LateCase {
    QList<int> linkedPairs;  // first channels of pairs linked in the amplifier's table (k with k + 1)
    QList<int> eqOn;         // outputs whose records have EQ pass on
    // Steps, each a word: "show N", "pass N" (EQ pass clicked on page N),
    // "reread", "geq", "input", "output", "load", "ru".
    QStringList steps;
    // What a saved file must hold, whichever way the pages were built:
    // output record, offset, byte.
    QList<std::tuple<int, int, int>> saved;
    std::optional<QStringList> writes;  // when given: every write the steps put on the wire
    std::function<void(RV279_MainWindow*)> shows;  // checked after the steps, when given
};
Q_DECLARE_METATYPE(LateCase)

class TestLatePages : public QObject {
    Q_OBJECT

    // One window, link and amplifier, made for one run of a case.
    struct Run {
        std::shared_ptr<SimulatedHidBackend> hid;
        std::shared_ptr<SimulatedAmplifier> amp;
        std::unique_ptr<RV279_MainWindow> window;
        QTimer closer;
        bool markerSeen = false;
        QMetaObject::Connection marker;
        QStringList writes;
        QStringList pages;
        QByteArray file;

        ~Run()
        {
            closer.stop();
            QObject::disconnect(marker);
            DeviceLinkStartup::shutdown();
            window.reset();
            amp.reset();
            hid.reset();
            SimulatedHidBackend::uninstall();
            InputViewFlag = false;
            BulkLoadFlag = false;
        }
    };

    QTemporaryDir m_dir;
    QString m_modeFile;
    QMap<QString, QString> m_sheets;

    // A read among the frames from index `from` on.
    static bool sawRead(const Run& r, quint8 lo, int byte0, int from = 0)
    {
        const QList<AmplifierFrame> frames = r.amp->frames();
        for (int i = from; i < frames.size(); ++i) {
            const AmplifierFrame& f = frames.at(i);
            if (f.command == CMD_READ && f.addressHi == 0 && f.addressLo == lo
                && (byte0 < 0 || (!f.payload.isEmpty() && quint8(f.payload[0]) == byte0)))
                return true;
        }
        return false;
    }

    // A read the window ignores, behind everything sent before it: once its
    // reply is through, earlier writes are on the wire and earlier replies shown.
    static bool sync(Run& r)
    {
        r.markerSeen = false;
        auto* q = new RequestData;
        q->payloadType = PAYLOAD_NONE;
        q->moduleId = MODULE_NOISE_THRESHOLD;
        q->command = CMD_READ;
        emit r.window->evt_dataChanged(q);
        return QTest::qWaitFor([&r]() { return r.markerSeen; }, 15000);
    }

    // The last read of a full read: the system record, or input channel 17.
    static bool fullReadDone(Run& r, bool inputView)
    {
        const bool done = QTest::qWaitFor([&]() { return sawRead(r, 0x04, inputView ? 0x91 : 0x00); }, 15000);
        return done && sync(r);
    }

    static void writeState(SimulatedAmplifier& amp, const LateCase& c)
    {
        QMutexLocker lock(&amp.lock());
        AmplifierState& s = amp.state();
        for (int ch = 1; ch <= AmplifierState::OUTPUT_CHANNELS; ++ch) {
            const OutputChannelRecord r = outputRecord(ch, c.eqOn.contains(ch));
            s.outputs[ch] = QByteArray(reinterpret_cast<const char*>(&r), OutputChannelRecord::kSize);
        }
        for (int e = 0; e < 12; ++e) {
            quint16 mask = quint16(1u << e);
            if (c.linkedPairs.contains(e + 1))
                mask |= quint16(1u << (e + 1));
            qToLittleEndian<quint16>(mask, s.system.data() + kLinkOffset + 2 * e);
        }
        s.setMasterVolume(-20.0f);
    }

    bool start(Run& r, const LateCase& c, bool eager)
    {
        StyleSheetMap = m_sheets;
        UIGlobalConfig::instance()->reset();
        r.hid = SimulatedHidBackend::install();
        r.amp = r.hid->plugAmplifier();
        r.amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        writeState(*r.amp, c);
        DeviceLinkStartup::start();
        r.window = std::make_unique<RV279_MainWindow>();
        bool defaultLoaded = false;
        QObject::connect(r.window.get(), &RV279_MainWindow::evt_systemFunc, r.window.get(),
                         [&defaultLoaded](SystemData* d, bool) {
                             defaultLoaded = defaultLoaded || d->type == SYSTEM_LOAD_MODE_FILE;
                         }, Qt::DirectConnection);
        if (eager)
            for (int ch : kPages)
                r.window->page(ch);
        if (DeviceLinkStartup::wireWindow(r.window.get()) != 4)
            return false;
        Run* run = &r;
        r.marker = connect(VirtualDeviceManager::instance(), &VirtualDeviceManager::evt_updateUi, this,
                           [run](RequestData* d) {
                               if ((d->moduleId & 0xFFFF) == MODULE_NOISE_THRESHOLD)
                                   QMetaObject::invokeMethod(run->window.get(), [run]() { run->markerSeen = true; },
                                                             Qt::QueuedConnection);
                           },
                           Qt::DirectConnection);
        QObject::connect(&r.closer, &QTimer::timeout, []() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        r.closer.start(200);
        r.window->show();
        if (!QTest::qWaitForWindowExposed(r.window.get()))
            return false;
        // The built-in default file first, so that it cannot land on a read.
        if (!QTest::qWaitFor([&defaultLoaded]() { return defaultLoaded; }, 5000))
            return false;
        QObject::disconnect(r.window.get(), &RV279_MainWindow::evt_systemFunc, r.window.get(), nullptr);
        WidgetTitle_2* title = r.window->titleBar();
        if (!QTest::qWaitFor([title]() { return title->connectButton()->isEnabled(); }, 5000))
            return false;
        title->connectButton()->click();
        if (!QTest::qWaitFor([title]() { return title->isConnected(); }, 15000))
            return false;
        return fullReadDone(r, false);
    }

    static void select(RV279_MainWindow* w, int ch)
    {
        WidgetChannelItem_2* s = w->bottomBar()->channels()->strip(ch);
        QVERIFY(s && s->nameButton());
        emit s->nameButton()->evt_click();
        QCOMPARE(w->currentChannel(), ch);
    }

    void runSteps(Run& r, const QStringList& steps)
    {
        RV279_MainWindow* w = r.window.get();
        bool inputView = false;
        for (const QString& step : steps) {
            const QStringList words = step.split(' ');
            const QString& verb = words.at(0);
            if (verb == "show") {
                select(w, words.at(1).toInt());
            } else if (verb == "pass") {
                // Clicked on the page shown.
                QCOMPARE(w->currentChannel(), words.at(1).toInt());
                w->currentPage()->curveConfig()->eqPassSwitch()->click();
            } else if (verb == "reread") {
                r.amp->clearLog();
                auto* read = new SystemData;
                read->type = inputView ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES;
                emit w->evt_systemFunc(read, false);
                QVERIFY(fullReadDone(r, inputView));
                continue;
            } else if (verb == "geq") {
                w->bottomBar()->peqSwitch()->click();
            } else if (verb == "input" || verb == "output") {
                inputView = verb == "input";
                r.amp->clearLog();
                w->on_inputAndOutputClicked(inputView);
                QVERIFY(fullReadDone(r, inputView));
                QVERIFY(QTest::qWaitFor([w]() { return !w->viewSwitchDialog()->isVisible(); }, 10000));
                continue;
            } else if (verb == "load") {
                const int from = r.amp->frameCount();
                w->on_loadModeFile(m_modeFile);
                QVERIFY(QTest::qWaitFor([w]() {
                    return w->nameEdits().at(0)->toPlainText() == QString("File 1");
                }, 10000));
                // Sent whole, then read back: over once the system record is asked for.
                QVERIFY(QTest::qWaitFor([&]() { return sawRead(r, 0x04, 0x00, from); }, 20000));
            } else if (verb == "ru") {
                w->titleBar()->on_action_7();
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
            QVERIFY(sync(r));
        }
    }

    // What every page shows, and the model and the window keep for it.
    static QStringList pagesShown(RV279_MainWindow* w)
    {
        // Built first, all of them: a page built must change no other. A
        // filter a record leaves off is parked a moment after it is applied:
        // the moment is let pass.
        for (int ch : kPages)
            w->page(ch);
        QTest::qWait(3 * WidgetPass_2::kParkMs);
        QStringList out;
        CurveDataManager* model = CurveDataManager::instance();
        for (int ch : kPages) {
            WidgetTop_2* page = w->page(ch);
            WidgetCurveConfig* panel = page->curveConfig();
            WidgetPass_2* pass = page->passPanel();
            WidgetOnPainting* painting = page->curve()->paintingWidget();
            QStringList linked;
            for (int v : model->linkedChannels(ch))
                linked << QString::number(v);
            out << QString("ch %1: pass %2 bypass %3 graph-pass %4 gain %5 links [%6] geq %7 balance %8")
                       .arg(ch)
                       .arg(panel->eqPassValue())
                       .arg(panel->bypassSwitch()->value())
                       .arg(painting->eqPassShown())
                       .arg(panel->channelGainEdit()->text())
                       .arg(linked.join(','))
                       .arg(page->eqToggle()->value())
                       .arg(page->balanceShow()->isVisibleTo(page));
            const RV278ModeFilePFInfo h = pass->hpfInfo();
            const RV278ModeFilePFInfo l = pass->lpfInfo();
            out << QString("ch %1 crossover: %2/%3/%4/%5 %6/%7/%8/%9 gain %10 phase %11 delay %12 texts %13")
                       .arg(ch)
                       .arg(double(h.frequency)).arg(h.slope).arg(h.type).arg(h.bypass)
                       .arg(double(l.frequency)).arg(l.slope).arg(l.type).arg(l.bypass)
                       .arg(double(pass->gainValue()))
                       .arg(pass->phaseState())
                       .arg(pass->delayEdit()->text())
                       .arg(pass->slopeTexts().join('|'));
            for (int n = 1; n <= 31; ++n) {
                WidgetCurveConfigItem* row = panel->row(n);
                const CurveInfo* band = model->bandInfo(ch, n);
                const PushButtonEQ* marker = painting->marker(n);
                out << QString("ch %1 band %2: %3 %4 %5 switch %6 edits %7%8%9%10 marker %11 look '%12' model %13/%14/%15/%16")
                           .arg(ch)
                           .arg(n)
                           .arg(row->frequencyEdit()->text(), row->gainEdit()->text(), row->qEdit()->text())
                           .arg(row->bandSwitchValue())
                           .arg(onOff(row->frequencyEdit()), onOff(row->gainEdit()), onOff(row->gainSlider()),
                                onOff(row->qEdit()))
                           .arg(onOff(marker))
                           .arg(row->frequencyEdit()->styleSheet())
                           .arg(band ? double(band->freq) : -1.0)
                           .arg(band ? double(band->gain) : -1.0)
                           .arg(band ? double(band->q) : -1.0)
                           .arg(band ? band->enabled : -1);
            }
            if (ch <= RV279_MainWindow::kOutputs) {
                const RV279_MainWindow::SavedBands& saved = w->savedBands(ch);
                QStringList gains;
                for (int n = 0; n < 31; ++n)
                    gains << QString("%1:%2").arg(double(saved.gain[n])).arg(saved.on[n]);
                out << QString("ch %1 remembered %2 gain %3").arg(ch).arg(gains.join(' ')).arg(double(w->channelGain(ch)));
            }
        }
        return out;
    }

    QByteArray saveModeFile(RV279_MainWindow* w, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        w->on_saveModeFile2(path);
        if (!QTest::qWaitFor([&path]() { return QFileInfo(path).size() == ModeFile::kSize; }, 10000))
            return QByteArray();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // One run: started, the steps, the pages' values, the saved file.
    void runCase(Run& r, const LateCase& c, bool eager)
    {
        QVERIFY(start(r, c, eager));
        r.amp->clearLog();
        runSteps(r, c.steps);
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(3 * WidgetPass_2::kParkMs);
        r.pages = pagesShown(r.window.get());
        QVERIFY(sync(r));
        for (const AmplifierFrame& f : r.amp->frames())
            if (f.command == CMD_WRITE && !(f.addressHi == 0 && f.addressLo == 0x15))
                r.writes << wire(f);
        r.file = saveModeFile(r.window.get(), QString("%1-%2.dat").arg(QTest::currentDataTag()).arg(eager));
        QCOMPARE(r.file.size(), ModeFile::kSize);
        if (c.shows)
            c.shows(r.window.get());
    }

    void checkSaved(const LateCase& c, const QByteArray& file, const char* which)
    {
        for (const auto& [ch, offset, byte] : c.saved) {
            const int at = ModeFile::recordOffset(ch) + offset;
            QVERIFY2(quint8(file.at(at)) == byte,
                     qPrintable(QString("%1: output %2 byte %3 saved %4, expected %5")
                                    .arg(which).arg(ch).arg(offset).arg(quint8(file.at(at))).arg(byte)));
        }
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_sheets = StyleSheetMap;
        QVERIFY(m_dir.isValid());
        // A mode file of its own: other bands, EQ pass on 3, names.
        ModeFile file;
        for (int ch = 1; ch <= 8; ++ch) {
            OutputChannelRecord r = outputRecord(ch, ch == 3);
            r.gain = -1.0f - ch;
            for (int n = 0; n < 31; ++n)
                r.bands[n].gainCode = uint8_t(120 + ((n + 2 * ch) % 5 - 2) * 10);
            file.setChannelRecord(ch, QByteArray(reinterpret_cast<const char*>(&r), OutputChannelRecord::kSize));
            file.setChannelName(ch, "File " + QByteArray::number(ch));
        }
        m_modeFile = m_dir.filePath("late.dat");
        QFile out(m_modeFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file.image()), qint64(ModeFile::kSize));
    }

    void cleanupTestCase() { StyleSheetMap = m_sheets; }

    // One table, a row per function: each run starts a window of its own.
    void linkedEqPass_data() { addCases("linked"); }
    void linkedEqPass() { lateAndEagerAgree(); }
    void rereads_data() { addCases("reread"); }
    void rereads() { lateAndEagerAgree(); }
    void graphicEq_data() { addCases("geq"); }
    void graphicEq() { lateAndEagerAgree(); }
    void viewAndFile_data() { addCases("view"); }
    void viewAndFile() { lateAndEagerAgree(); }

private:
    static void addCases(const QString& group);
    void lateAndEagerAgree();
};

void TestLatePages::addCases(const QString& group)
{
    QTest::addColumn<LateCase>("late");
    const auto add = [&group](const char* name, LateCase c, const char* caseGroup) {
        if (group == caseGroup)
            QTest::newRow(name) << c;
    };
    const auto eqByte = [](int ch, int on) { return std::make_tuple(ch, kEqOnOffset, on); };
    const auto qCode = [](int ch, int band, int code) { return std::make_tuple(ch, kBandsOffset + 6 * (band - 1) + 5, code); };
    {
        // EQ pass off on page 1 builds its linked page 2 for it; the first
        // show of page 5 leaves its linked channel 6 as its record has it.
        LateCase c;
        c.linkedPairs = {1, 5};
        c.eqOn = {1, 2, 5};
        c.steps = QStringList{"show 1", "pass 1", "show 5"};
        c.writes = QStringList{"01 07 [00]", "02 07 [00]"};
        c.saved = {eqByte(1, 0), eqByte(2, 0), eqByte(5, 1), eqByte(6, 0)};
        c.shows = [](RV279_MainWindow* w) {
            for (int ch : {1, 2, 6}) {
                QCOMPARE(w->page(ch)->curveConfig()->eqPassValue(), 0);
                QVERIFY(w->page(ch)->curveConfig()->row(4)->gainEdit()->isEnabled());
            }
            QCOMPARE(w->page(5)->curveConfig()->eqPassValue(), 1);
            QVERIFY(!w->page(5)->curveConfig()->row(4)->gainEdit()->isEnabled());
        };
        add("links and EQ pass", c, "linked");
    }
    {
        // A second full read: the groups are the amplifier's table, never
        // older masks, and no band crosses over from channel 6.
        LateCase c;
        c.linkedPairs = {5};
        c.eqOn = {5};
        c.steps = QStringList{"reread", "show 6"};
        c.writes = QStringList();
        c.saved = {qCode(5, 3, 25), qCode(6, 3, 26), eqByte(5, 1), eqByte(6, 0)};
        c.shows = [](RV279_MainWindow* w) {
            QCOMPARE(w->page(5)->curveConfig()->row(3)->qEdit()->text(), QString("2.5"));
            QCOMPARE(w->page(6)->curveConfig()->row(3)->qEdit()->text(), QString("2.6"));
            QCOMPARE(CurveDataManager::instance()->linkedChannels(5), (QList<int>{6, 5}));
        };
        add("a second full read", c, "reread");
    }
    {
        // Graphic EQ on, off and on again, the language changed between.
        LateCase c;
        c.eqOn = {4};
        c.steps = QStringList{"geq", "show 2", "geq", "ru", "show 4", "geq", "show 3"};
        c.writes = QStringList{"00 13 [01]", "00 13 [00]", "00 13 [01]"};
        c.shows = [](RV279_MainWindow* w) {
            for (int ch : {1, 3, 7})
                QVERIFY2(!w->page(ch)->curveConfig()->row(5)->frequencyEdit()->isEnabled(), qPrintable(QString::number(ch)));
        };
        add("graphic EQ and Russian", c, "geq");
    }
    {
        LateCase c;
        c.linkedPairs = {3, 5};
        c.eqOn = {2, 5};
        c.steps = QStringList{"input", "show 2", "show 12", "output", "show 3", "load", "show 4"};
        add("input view and back, a mode file", c, "view");
    }
}

void TestLatePages::lateAndEagerAgree()
{
    QFETCH(LateCase, late);
    QStringList writes[2];
    QStringList pages[2];
    QByteArray files[2];
    for (bool eager : {true, false}) {
        Run r;
        runCase(r, late, eager);
        if (QTest::currentTestFailed())
            return;
        writes[eager] = r.writes;
        pages[eager] = r.pages;
        files[eager] = r.file;
    }
    checkSaved(late, files[true], "built at start");
    checkSaved(late, files[false], "built late");
    QVERIFY2(writes[false] == writes[true], qPrintable(QString("built late:\n  %1\nbuilt at start:\n  %2")
                                                           .arg(writes[false].join("\n  "), writes[true].join("\n  "))));
    if (late.writes)
        QCOMPARE(writes[true], *late.writes);
    for (int i = 0; i < qMin(pages[0].size(), pages[1].size()); ++i)
        QVERIFY2(pages[false].at(i) == pages[true].at(i),
                 qPrintable(QString("built late:\n  %1\nbuilt at start:\n  %2").arg(pages[false].at(i), pages[true].at(i))));
    QCOMPARE(pages[false].size(), pages[true].size());
    QVERIFY(files[false] == files[true]);
}

QTEST_MAIN(TestLatePages)
#include "test_late_pages.moc"
