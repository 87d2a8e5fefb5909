#pragma once
// What the tests of the whole window on the device link share: a marker read
// to wait behind, reads looked up in the amplifier's log, and the teardown.
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "device/DeviceLinkStartup.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/RV279_MainWindow.h"
#include "tests/support/NewModal.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/protocol/ModeFile.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonConnect.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>

namespace WholeWindow {

// Sets *seen once the window has taken a noise-threshold reply in: seen as
// the device manager hands it on, flagged behind the window's own handling.
inline QMetaObject::Connection flagMarkerReplies(QObject* context, bool* seen)
{
    return QObject::connect(
        VirtualDeviceManager::instance(), &VirtualDeviceManager::evt_updateUi, context,
        [context, seen](RequestData* d) {
            if ((d->moduleId & 0xFFFF) == MODULE_NOISE_THRESHOLD)
                QMetaObject::invokeMethod(context, [seen]() { *seen = true; }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

// A read the window ignores, behind everything sent before it: once its
// reply is through, the writes before it are on the wire and every earlier
// reply has reached the pages.
inline void sendMarkerRead(RV279_MainWindow* window)
{
    auto* r = new RequestData;
    r->payloadType = PAYLOAD_NONE;
    r->moduleId = MODULE_NOISE_THRESHOLD;
    r->command = CMD_READ;
    emit window->evt_dataChanged(r);
}

// What the closer of openAndConnect has closed, oldest first: a box's class
// and texts.
inline QStringList& closedBoxes()
{
    static QStringList boxes;
    return boxes;
}

inline QString describeBox(const QWidget* box)
{
    QStringList texts;
    for (const QLabel* l : box->findChildren<QLabel*>())
        if (!l->text().trimmed().isEmpty())
            texts << l->text().trimmed();
    return QString("%1 \"%2\"").arg(QString::fromLatin1(box->metaObject()->className()), texts.join(" / "));
}

// Waits until the marker read sent now is answered and taken in (*seen is
// flagged by flagMarkerReplies). The wait is by the clock: QTRY counts its
// rounds, which a box's loop inside a round stretches, and on a miss waits
// twice its time again (a link lost while waiting took 46 s, not 15); a miss
// is told at once, with the boxes that came meanwhile.
inline void sync(RV279_MainWindow* window, bool* seen)
{
    constexpr int kTimeoutMs = 15000;
    *seen = false;
    const int boxesBefore = closedBoxes().size();
    sendMarkerRead(window);
    if (QTest::qWaitFor([seen]() { return *seen; }, kTimeoutMs))
        return;
    const QStringList boxes = closedBoxes().mid(boxesBefore);
    QFAIL(qPrintable(QString("the marker read was not answered within %1 ms; the title bar shows %2; "
                             "boxes closed meanwhile: %3")
                         .arg(kTimeoutMs)
                         .arg(window->titleBar()->isConnected() ? "connected" : "not connected")
                         .arg(boxes.isEmpty() ? QString("none") : boxes.join("; "))));
}

// The amplifier's system record cleared but for its version text, byte 6
// (1) and the master volume.
inline void plainSystemRecord(AmplifierState& s, float masterVolume)
{
    QByteArray system(AmplifierState::SYSTEM_SIZE, '\0');
    system[6] = 1;
    std::memcpy(system.data() + 7, s.system.constData() + 7, 18);  // the version text
    s.system = system;
    s.setMasterVolume(masterVolume);
}

// A system read among the amplifier's frames (byte0 < 0: whatever its first byte).
inline bool sawRead(const SimulatedAmplifier& amp, quint8 lo, int byte0)
{
    for (const AmplifierFrame& f : amp.frames())
        if (f.command == CMD_READ && f.addressHi == 0 && f.addressLo == lo
            && (byte0 < 0 || (!f.payload.isEmpty() && quint8(f.payload[0]) == byte0)))
            return true;
    return false;
}

// Wires the window as start-up does, shows it, lets the built-in default file
// load (so that it cannot land on a read), connects and waits for the full
// read that follows. A status box (a link lost under load) would wait for a
// user: `closer` closes any modal dialog without a button named `kept`, and
// the test fails on what it then misses instead of hanging.
inline void openAndConnect(RV279_MainWindow* window, SimulatedAmplifier& amp, QTimer& closer,
                           const char* kept = nullptr)
{
    auto defaultLoaded = std::make_shared<bool>(false);
    QObject::connect(window, &RV279_MainWindow::evt_systemFunc, window, [defaultLoaded](SystemData* d, bool) {
        *defaultLoaded = *defaultLoaded || d->type == SYSTEM_LOAD_MODE_FILE;
    }, Qt::DirectConnection);
    QCOMPARE(DeviceLinkStartup::wireWindow(window), 4);
    const QString keptButton = kept ? QString::fromLatin1(kept) : QString();
    QObject::connect(&closer, &QTimer::timeout, window, [keptButton]() {
        // A dialog a test waits for is the test's to answer.
        if (NewModal::alive() > 0)
            return;
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || (!keptButton.isEmpty() && d->findChild<QPushButton*>(keptButton)))
            return;
        const QString box = describeBox(d);
        qWarning().noquote() << "closing an unexpected modal dialog:" << box;
        closedBoxes() << box;
        // Rejected from the event loop, not inside this slot: a timer does not
        // fire again while its own slot runs, so a box whose loop the
        // rejection opened here would never be closed.
        QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
    });
    closer.start(200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(*defaultLoaded, 5000);
    WidgetTitle_2* title = window->titleBar();
    QTRY_VERIFY_WITH_TIMEOUT(title->connectButton()->isEnabled(), 5000);
    title->connectButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(sawRead(amp, 0x04, 0x00), 15000);
}

// The user's click on a channel's strip, and its page on screen.
inline void selectChannel(RV279_MainWindow* window, int ch)
{
    WidgetChannelItem_2* strip = window->bottomBar()->channels()->strip(ch);
    QVERIFY(strip && strip->nameButton()->isVisible());
    QTest::mouseClick(strip->nameButton(), Qt::LeftButton);
    QTRY_COMPARE(window->currentChannel(), ch);
    QTRY_VERIFY(window->page(ch)->isVisible());
}

// A mode file saved to path, as the window writes it; empty when none came.
inline QByteArray saveModeFile(RV279_MainWindow* window, const QString& path)
{
    QFile::remove(path);
    window->on_saveModeFile2(path);
    if (!QTest::qWaitFor([&path]() { return QFileInfo(path).size() == ModeFile::kSize; }, 10000))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void tearDown(QTimer& closer, std::unique_ptr<RV279_MainWindow>& window,
                     std::shared_ptr<SimulatedAmplifier>& amp)
{
    closer.stop();
    DeviceLinkStartup::shutdown();
    window.reset();
    amp.reset();
    SimulatedHidBackend::uninstall();
}

// One window on the device link in front of one simulated amplifier, as the
// tests above set them up and take them down.
struct Rig {
    std::shared_ptr<SimulatedHidBackend> hid;
    std::shared_ptr<SimulatedAmplifier> amp;
    std::unique_ptr<RV279_MainWindow> window;
    QTimer closer;
    bool markerSeen = false;

    void open(QObject* context)
    {
        hid = SimulatedHidBackend::install();
        amp = hid->plugAmplifier();
        amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        DeviceLinkStartup::start();
        window = std::make_unique<RV279_MainWindow>();
        flagMarkerReplies(context, &markerSeen);
        openAndConnect(window.get(), *amp, closer);
    }
    void sync() { WholeWindow::sync(window.get(), &markerSeen); }
    void close() { tearDown(closer, window, amp); }
};
}  // namespace WholeWindow
