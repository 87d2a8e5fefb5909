// Mode files at the whole window against the simulated amplifier: what
// reaches the amplifier and what the window says. The built-in default file
// fills the pages and is never sent, whenever the connect comes; a user's
// file loaded with no amplifier is shown and said to be unsent; an upload
// that fails says it is read back only when a read-back follows.
#include "communication/records/ConnectResult.h"
#include "communication/records/FrameCommand.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceLinkStartup.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/UsbPresence.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/LinkMaskTable.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/mainwindow/WindowBoxes.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "tests/support/SimulatedTransfers.h"
#include "widgets/DialogReset.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonTitle.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>

namespace {
// What the amplifier holds: output 3 at -75 dB (shown -60), names, route
// masks and links of its own (outputs 1 and 2 linked).
constexpr float kAmpGain3 = -75.0f;
constexpr float kAmpGain3Shown = -60.0f;
constexpr int kLinksAt = 70;  // the link words in the system record

quint32 ampRouteMask(int ch)
{
    return 0x00000010u << ch;
}

QString ampName(int ch)
{
    return QString("Amp %1").arg(ch);
}

bool isModeFileFrame(const AmplifierFrame& f)
{
    return f.addressHi == 0 && f.addressLo == MODULE_MODE_FILE;
}

bool isChannelRead(const AmplifierFrame& f)
{
    return f.command == CMD_READ && f.addressHi == 0 && f.addressLo == MODULE_CHANNEL_DATA;
}

bool isLinkCommand(const AmplifierFrame& f, quint8 byte)
{
    return f.command == CMD_WRITE && f.addressHi == 0 && f.addressLo == RV278_System_Connect_Status
           && !f.payload.isEmpty() && quint8(f.payload[0]) == byte;
}

using WindowBoxes::textOf;

QString hex(const AmplifierFrame& f)
{
    return QString("%1 %2 %3 %4").arg(f.command, 2, 16, QChar('0')).arg(f.addressHi, 2, 16, QChar('0'))
        .arg(f.addressLo, 2, 16, QChar('0')).arg(QString(f.payload.left(6).toHex(' ')));
}

const char* const kNotSent = "The file is shown but was not sent: no amplifier is connected.";
}  // namespace

class TestWindowModeFileSends : public QObject {
    Q_OBJECT

    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::shared_ptr<SimulatedAmplifier> m_amp;
    std::unique_ptr<RV279_MainWindow> m_window;
    QTimer m_closer;
    QStringList m_modalTexts;  // modal boxes the closer answered
    bool m_marker = false;
    int m_filesShown = 0;  // mode-file loads whose results the window has taken
    int m_connectsFailed = 0;  // failed connect results the window has taken
    QTemporaryDir m_dir;
    QMap<QString, QString> m_sheets;

    WidgetTitle_2* title() const { return m_window->titleBar(); }
    float gain3() const { return m_window->bottomBar()->channels()->channelGain(3); }
    QString name(int ch) const { return m_window->delayPage()->channelName(ch - 1); }

    // A fresh amplifier and window, wired as start-up wires them; modal
    // boxes are answered as a user would, and their texts kept. beforeShow
    // runs before the window has taken any event, its built-in load too.
    void start(const std::function<void()>& beforeShow = nullptr)
    {
        StyleSheetMap = m_sheets;
        UIGlobalConfig::instance()->reset();
        m_hid = SimulatedHidBackend::install();
        m_amp = m_hid->plugAmplifier();
        m_amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        QFile builtIn(":/res/tr/Default_HLPF_data.dat");
        QVERIFY(builtIn.open(QIODevice::ReadOnly));
        const QByteArray defaults = builtIn.readAll();
        {
            // Records of sound bands (fresh ones would ask for a factory
            // reset), output 3 quieter than the built-in file's.
            QMutexLocker lock(&m_amp->lock());
            AmplifierState& s = m_amp->state();
            WholeWindow::plainSystemRecord(s, 0.0f);
            for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch)
                s.outputs[ch] = defaults.mid(ModeFile::recordOffset(ch), OutputChannelRecord::kSize);
            qToLittleEndian<float>(kAmpGain3, s.outputs[3].data() + 7);
            for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch)
                qToLittleEndian<quint32>(ampRouteMask(ch), s.outputs[ch].data());
            qToLittleEndian<quint16>(0x0003, s.system.data() + kLinksAt);
            qToLittleEndian<quint16>(0x0003, s.system.data() + kLinksAt + 2);
            for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch)
                s.channelNames.replace(20 * (ch - 1), 20, ampName(ch).toLatin1().leftJustified(20, '\0'));
        }
        DeviceLinkStartup::start();
        m_window = std::make_unique<RV279_MainWindow>();
        QCOMPARE(DeviceLinkStartup::wireWindow(m_window.get()), 4);
        WholeWindow::flagMarkerReplies(m_window.get(), &m_marker);
        m_filesShown = 0;
        m_connectsFailed = 0;
        RV279_MainWindow* window = m_window.get();
        connect(VirtualDeviceManager::instance(), &VirtualDeviceManager::evt_systemResult, window,
                [this, window](SystemData* d) {
                    if (d->type == RESULT_CHANNEL_NAME && d->index == ModeFile::kChannelCount)
                        QMetaObject::invokeMethod(window, [this]() { ++m_filesShown; }, Qt::QueuedConnection);
                    if (d->type == RESULT_CONNECTION && d->value != CONNECT_OK)
                        QMetaObject::invokeMethod(window, [this]() { ++m_connectsFailed; }, Qt::QueuedConnection);
                }, Qt::DirectConnection);
        m_modalTexts.clear();
        connect(&m_closer, &QTimer::timeout, this, [this]() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_modalTexts << textOf(d);
                d->reject();
            }
        });
        m_closer.start(200);
        if (beforeShow)
            beforeShow();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(title()->connectButton()->isEnabled(), 5000);
    }

    // The window's own default load has filled the pages: its last result
    // is through the window (flagged behind the window's own handling).
    void waitForDefaultFile()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_filesShown > 0, 10000);
        QCOMPARE(name(1), QString("Front L High"));
    }

    // The connect button shows an attempt under way.
    bool connecting() const { return title()->connectButton()->status() == CONNECT_STATUS_CONNECTING; }

    void clickConnect()
    {
        QVERIFY(!title()->isConnected());
        title()->connectButton()->click();
    }

    // Connected, the full read (its system record read among the frames
    // after the first `from`) through and taken in.
    void waitConnectedAndRead(int from = 0)
    {
        QTRY_VERIFY_WITH_TIMEOUT(title()->isConnected(), 15000);
        const auto systemRead = [this, from]() {
            const QList<AmplifierFrame> frames = m_amp->frames();
            for (int i = from; i < frames.size(); ++i)
                if (isChannelRead(frames[i]) && !frames[i].payload.isEmpty() && frames[i].payload[0] == 0)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(systemRead(), 15000);
        WholeWindow::sync(m_window.get(), &m_marker);
    }

    // The text of the message box over the window, if one is shown.
    QString messageShown() const
    {
        DialogReset* box = m_window->messageDialog();
        if (!box || !box->isVisible())
            return QString();
        for (const QLabel* l : box->findChildren<QLabel*>())
            if (l->wordWrap())
                return l->text();
        return textOf(box);
    }

    static int visibleBoxes()
    {
        int boxes = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            boxes += qobject_cast<DialogReset*>(t) && t->isVisible() ? 1 : 0;
        return boxes;
    }

    void verifyAmplifierShown()
    {
        QCOMPARE(gain3(), kAmpGain3Shown);
        for (int ch = 1; ch <= 6; ++ch)
            QCOMPARE(name(ch), ampName(ch));
        // The route page and the links as the amplifier holds them.
        QMutexLocker lock(&m_amp->lock());
        const AmplifierState& s = m_amp->state();
        for (int ch = 1; ch <= 6; ++ch)
            QCOMPARE(quint32(m_window->routePage()->routeMask(ch - 1)),
                     qFromLittleEndian<quint32>(s.outputs[ch].constData()));
        const LinkMaskTable links = m_window->bottomBar()->channels()->linkMasks();
        for (int e = 0; e < 8; ++e)
            QCOMPARE(links.entry(e), qFromLittleEndian<quint16>(s.system.constData() + kLinksAt + 2 * e));
    }

    // The amplifier's own route masks and links (outputs 1 and 2) shown.
    void verifyAmplifierRoutesAndLinksShown()
    {
        verifyAmplifierShown();
        for (int ch = 1; ch <= 6; ++ch)
            QCOMPARE(quint32(m_window->routePage()->routeMask(ch - 1)), ampRouteMask(ch));
        QCOMPARE(int(m_window->bottomBar()->channels()->linkMasks().entry(0)), 0x0003);
        QVERIFY(CurveDataManager::instance()->linkGroup(1) != 0);
        QCOMPARE(CurveDataManager::instance()->linkGroup(2), CurveDataManager::instance()->linkGroup(1));
    }

    QStringList modeFileFrames() const
    {
        QStringList out;
        for (const AmplifierFrame& f : m_amp->frames())
            if (isModeFileFrame(f))
                out << hex(f);
        return out;
    }

    // Writes that reached the amplifier, the connect commands aside.
    QStringList writesBesideConnect() const
    {
        QStringList out;
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE && !isLinkCommand(f, 0x11))
                out << hex(f);
        return out;
    }

    // The system record, the read-back's last read, is read after the last
    // mode-file write.
    bool readBackAfterTheLastStep() const
    {
        const QList<AmplifierFrame> frames = m_amp->frames();
        for (int i = frames.size() - 1; i >= 0; --i) {
            if (isModeFileFrame(frames[i]))
                return false;
            if (isChannelRead(frames[i]) && !frames[i].payload.isEmpty() && frames[i].payload[0] == 0)
                return true;
        }
        return false;
    }

    // The default file with names and a gain of its own.
    QString writeUserFile(const QByteArray& names = "File ", const QString& fileName = "user.dat",
                          float gain3 = -10.0f)
    {
        QFile in(":/res/tr/Default_HLPF_data.dat");
        if (!in.open(QIODevice::ReadOnly))
            return QString();
        QByteArray file = in.readAll();
        for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
            const QByteArray n = (names + QByteArray::number(ch)).leftJustified(ModeFile::kNameSize, '\0');
            file.replace(ModeFile::nameOffset(ch), n.size(), n);
        }
        qToLittleEndian<float>(gain3, file.data() + ModeFile::recordOffset(3) + 7);
        const QString path = m_dir.filePath(fileName);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_sheets = StyleSheetMap;
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        m_closer.stop();
        m_closer.disconnect();
        DeviceLinkStartup::shutdown();
        m_window.reset();
        m_amp.reset();
        m_hid.reset();
        SimulatedHidBackend::uninstall();
    }

    // The built-in file before the connect, while the handshake runs, and
    // once connected: nothing of it reaches the amplifier, no box is left,
    // and the pages show what the amplifier holds.
    void defaultFileNeverSent_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("default load done, then Connect") << 0;
        QTest::newRow("Connect, then default load during the handshake") << 1;
        QTest::newRow("Connect, then default load once connected") << 2;
    }
    void defaultFileNeverSent()
    {
        QFETCH(int, order);
        start();
        if (QTest::currentTestFailed())
            return;
        waitForDefaultFile();
        QCOMPARE(m_amp->frameCount(), 0);
        clickConnect();
        if (order == 1) {
            // Behind the connect in the device link's queue: its handshake
            // cannot have ended.
            m_window->loadDefaultModeData();
        }
        waitConnectedAndRead();
        if (order == 2) {
            m_window->loadDefaultModeData();
            WholeWindow::sync(m_window.get(), &m_marker);
            // A read-back an upload would arm comes 50 ms after its last chunk.
            WholeWindow::sync(m_window.get(), &m_marker);
        }
        // Nor its link table: the amplifier's own is left alone.
        QCOMPARE(modeFileFrames(), QStringList());
        QCOMPARE(writesBesideConnect(), QStringList());
        QCOMPARE(messageShown(), QString());
        QVERIFY2(m_modalTexts.isEmpty(), qPrintable(m_modalTexts.join("; ")));
        verifyAmplifierRoutesAndLinksShown();
    }

    // A Connect under way when the built-in file is loaded half a second
    // after start, which then fails (the amplifier does not answer, or runs
    // another firmware): the pages show the built-in setting, its route
    // masks and names, and nothing of it reaches the amplifier.
    void defaultFileWhileAConnectFails_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("no answer") << true;
        QTest::newRow("another firmware") << false;
    }
    void defaultFileWhileAConnectFails()
    {
        QFETCH(bool, silent);
        bool loaded = false;
        bool loadedPending = false;
        start([&]() {
            if (silent)
                m_amp->setSilent(true);
            else
                m_amp->setFirmwareVersion("ZQ-6DSP-V9.9");
            connect(m_window.get(), &RV279_MainWindow::evt_systemFunc, this, [&](SystemData* d, bool) {
                if (d->type != SYSTEM_LOAD_MODE_FILE)
                    return;
                loaded = true;
                loadedPending = connecting();
            }, Qt::DirectConnection);
            // The amplifier found and Connect pressed before the window's
            // first event: the load comes while the connect is under way.
            m_window->usbPresence()->rescan();
            QVERIFY(title()->connectButton()->isEnabled());
            clickConnect();
            QVERIFY(connecting());
        });
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
        QVERIFY2(loadedPending, "the built-in file came after the connect had ended");
        waitForDefaultFile();
        QTRY_VERIFY_WITH_TIMEOUT(m_connectsFailed > 0, 20000);
        QVERIFY(!title()->isConnected());

        QFile builtIn(":/res/tr/Default_HLPF_data.dat");
        QVERIFY(builtIn.open(QIODevice::ReadOnly));
        const QByteArray file = builtIn.readAll();
        const quint32 masks[6] = {0x01110101, 0x02220202, 0x01110104, 0x02220208, 0x01110101, 0x02220202};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(quint32(m_window->routePage()->routeMask(i)), masks[i]);
        for (int ch = 1; ch <= 6; ++ch)
            QCOMPARE(name(ch), QString::fromLatin1(file.mid(ModeFile::nameOffset(ch), ModeFile::kNameSize)
                                                        .constData()));
        QCOMPARE(modeFileFrames(), QStringList());
        QCOMPARE(writesBesideConnect(), QStringList());
        QVERIFY2(m_amp->frameCount() > 0, "no connect reached the amplifier: the case shows nothing");
    }

    // Loaded with no amplifier (before any Connect, after a Disconnect,
    // after an unplug lost the link): the pages show the file, one box says
    // it was not sent and no transfer box opens; the connect afterwards
    // sends nothing of it, reports no failure and shows the amplifier's values.
    void importWithoutAmplifier_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before any Connect") << "never connected";
        QTest::newRow("after a Disconnect") << "disconnect";
        QTest::newRow("after an unplug") << "unplug";
    }
    void importWithoutAmplifier()
    {
        QFETCH(QString, when);
        start();
        if (QTest::currentTestFailed())
            return;
        waitForDefaultFile();
        if (when != "never connected") {
            clickConnect();
            waitConnectedAndRead();
            if (when == "disconnect")
                title()->connectButton()->click();
            else
                m_hid->unplug(m_amp);
            QTRY_VERIFY_WITH_TIMEOUT(!title()->isConnected(), 15000);
            // Its box, if the connected box left room for one, has been
            // closed as the user closes it.
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
            // The connected box has closed itself.
            QTRY_COMPARE_WITH_TIMEOUT(visibleBoxes(), 0, 10000);
            m_modalTexts.clear();
        }
        const int atImport = m_amp->frameCount();
        const QString path = writeUserFile();
        QVERIFY(!path.isEmpty());
        WindowBoxes::TransferBoxWatch transfers;
        qApp->installEventFilter(&transfers);
        m_window->on_loadModeFile(path);
        QTRY_COMPARE_WITH_TIMEOUT(name(1), QString("File 1"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(messageShown(), QString::fromLatin1(kNotSent), 10000);
        QCOMPARE(gain3(), -10.0f);
        QCOMPARE(visibleBoxes(), 1);
        qApp->removeEventFilter(&transfers);
        QCOMPARE(transfers.shown.size(), 0);

        // Closed as the user closes it, then Connect (the window presses it
        // itself once an unplugged amplifier is back).
        emit m_window->messageDialog()->closeButton()->clicked(false);
        QTRY_COMPARE_WITH_TIMEOUT(messageShown(), QString(), 5000);
        const int atConnect = m_amp->frameCount();
        if (when == "unplug")
            m_hid->plug(m_amp, 0x5555, 0x1234);
        else
            clickConnect();
        waitConnectedAndRead(atConnect);
        QStringList writes;
        for (const AmplifierFrame& f : m_amp->frames().mid(atImport))
            if (f.command == CMD_WRITE && !isLinkCommand(f, 0x11))
                writes << hex(f);
        QCOMPARE(modeFileFrames(), QStringList());
        QCOMPARE(writes, QStringList());
        QCOMPARE(messageShown(), QString());
        QVERIFY2(m_modalTexts.isEmpty(), qPrintable(m_modalTexts.join("; ")));
        verifyAmplifierRoutesAndLinksShown();
    }

    // An upload stopped at its fifth step, by a Disconnect or by the
    // amplifier refusing the step: the text claims a read-back only when the
    // frames show one.
    void failedUploadSaysWhatFollows_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("text");
        QTest::newRow("Disconnect mid-upload") << "disconnect"
            << QString("The mode file did not reach the amplifier whole:\n%1");
        QTest::newRow("unplugged mid-upload") << "unplug"
            << QString("The mode file did not reach the amplifier whole:\n%1");
        QTest::newRow("step refused") << "refused"
            << QString("The mode file did not reach the amplifier whole; the amplifier's settings are read again:\n%1");
    }
    void failedUploadSaysWhatFollows()
    {
        QFETCH(QString, cut);
        QFETCH(QString, text);
        const bool disconnect = cut != "refused";
        start();
        if (QTest::currentTestFailed())
            return;
        waitForDefaultFile();
        clickConnect();
        waitConnectedAndRead();
        const QString path = writeUserFile();
        QVERIFY(!path.isEmpty());

        // The fifth step (size, then chunks) is held until the Disconnect
        // has been taken in, then left unanswered; or refused.
        auto held = std::make_shared<std::atomic<int>>(0);  // 1 held, 2 let go
        int steps = 0;
        m_amp->addFrameHandler([held, disconnect, steps, this](const AmplifierFrame& f, QList<QByteArray>* replies) mutable {
            if (!isModeFileFrame(f) || ++steps != 5)
                return false;
            if (!disconnect) {
                replies->append(m_amp->acknowledgement(f, false));
                return true;
            }
            held->store(1);
            QElapsedTimer waited;
            waited.start();
            while (held->load() != 2 && waited.elapsed() < 30000)
                QThread::msleep(5);
            return true;
        });
        m_amp->clearLog();
        m_window->on_loadModeFile(path);
        const QString expected = text.arg(path);
        if (cut == "disconnect") {
            QTRY_COMPARE_WITH_TIMEOUT(held->load(), 1, 15000);
            title()->connectButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!messageShown().isEmpty(), 15000);
            held->store(2);
            QTRY_VERIFY_WITH_TIMEOUT(!title()->isConnected(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_modalTexts.isEmpty(), 15000);
            // Connected again: what went out in between is on the log.
            const int atConnect = m_amp->frameCount();
            clickConnect();
            waitConnectedAndRead(atConnect);
        } else if (cut == "unplug") {
            // Pulled out while the step waits for its answer, which never comes.
            QTRY_COMPARE_WITH_TIMEOUT(held->load(), 1, 15000);
            m_hid->unplug(m_amp);
            held->store(2);
            QTRY_VERIFY_WITH_TIMEOUT(!messageShown().isEmpty(), 15000);
            QCOMPARE(messageShown(), expected);
            QTRY_VERIFY_WITH_TIMEOUT(!title()->isConnected(), 15000);
            // Plugged in again: the window connects by itself.
            const int atConnect = m_amp->frameCount();
            m_hid->plug(m_amp, 0x5555, 0x1234);
            waitConnectedAndRead(atConnect);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!messageShown().isEmpty(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(WholeWindow::sawRead(*m_amp, MODULE_CHANNEL_DATA, 0x00), 15000);
            WholeWindow::sync(m_window.get(), &m_marker);
        }
        QCOMPARE(messageShown(), expected);

        // The frames from the fifth step on: no further step, and channel
        // reads before the next connect command only where a read-back is said.
        QStringList after;
        int stepsSeen = 0;
        bool reads = false;
        for (const AmplifierFrame& f : m_amp->frames()) {
            if (isModeFileFrame(f))
                ++stepsSeen;
            else if (stepsSeen == 5 && isLinkCommand(f, 0x11))
                break;
            else if (stepsSeen == 5)
                reads = reads || isChannelRead(f);
            if (stepsSeen == 5)
                after << hex(f);
        }
        qInfo().noquote() << "from the fifth step on:" << after.join("; ");
        QCOMPARE(stepsSeen, 5);
        QCOMPARE(reads, !disconnect);
        if (cut == "disconnect")
            QVERIFY2(after.join(";").contains("b7 00 03 aa"), qPrintable(after.join("; ")));
        verifyAmplifierShown();
    }

    // Two Imports 0, 60 or 400 ms apart while every reply comes 100 ms late,
    // so that an upload takes seconds: the second waits for the first and
    // then replaces it. The amplifier holds the second file byte for byte,
    // no write of one goes out among the other's, and no box but the
    // transfer box says anything: neither failed nor went unsent.
    void twoImportsLeaveTheSecondWhole_data()
    {
        QTest::addColumn<int>("apartMs");
        QTest::newRow("0 ms apart") << 0;
        QTest::newRow("60 ms apart") << 60;
        QTest::newRow("400 ms apart") << 400;
    }
    void twoImportsLeaveTheSecondWhole()
    {
        QFETCH(int, apartMs);
        start();
        if (QTest::currentTestFailed())
            return;
        auto transfers = SimulatedTransfers::install(*m_amp);
        waitForDefaultFile();
        clickConnect();
        waitConnectedAndRead();
        const QString first = writeUserFile();
        const QString second = writeUserFile("Second ", "second.dat", -20.0f);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QFile secondFile(second);
        QVERIFY(secondFile.open(QIODevice::ReadOnly));
        const QByteArray secondBytes = secondFile.readAll();

        m_amp->setReplyDelayMs(100);
        m_amp->clearLog();
        const int shown = m_filesShown;
        m_window->on_loadModeFile(first);
        if (apartMs > 0)
            QTest::qWait(apartMs);
        m_window->on_loadModeFile(second);
        // Both files reached the pages.
        QTRY_COMPARE_WITH_TIMEOUT(m_filesShown, shown + 2, 10000);
        const QString upload = "S" + QString(18, 'c') + "C";
        QTRY_COMPARE_WITH_TIMEOUT(transfers->modeWrites(), upload + upload, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(transfers->modeFile().toHex(), secondBytes.toHex(), 10000);
        QCOMPARE(transfers->announcedModeSize(), quint32(secondBytes.size()));
        // The read-back after the second upload, taken in by the window.
        QTRY_VERIFY_WITH_TIMEOUT(readBackAfterTheLastStep(), 20000);
        WholeWindow::sync(m_window.get(), &m_marker);
        QCOMPARE(transfers->modeWrites(), upload + upload);
        QCOMPARE(messageShown(), QString());
        // The transfer box of each Import, closed as a user closes it; no other.
        for (const QString& text : m_modalTexts)
            QVERIFY2(text.startsWith("Transmitting data..."), qPrintable(m_modalTexts.join("; ")));
        QVERIFY(title()->isConnected());
    }
};

QTEST_MAIN(TestWindowModeFileSends)
#include "test_window_mode_file_sends.moc"
