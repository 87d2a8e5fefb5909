// The whole program against the simulated amplifier: the window wired to the
// device link as start-up wires it, then connect, full read, edits, a mode
// file saved and a bad one refused, an unplug and the reconnection.
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/UIGlobalConfig.h"
#include "device/DeviceLinkStartup.h"
#include "device/protocol/ModeFile.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/textedit.h"
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {
bool framesContain(const SimulatedAmplifier& amp, const QByteArray& bytes)
{
    for (const AmplifierFrame& f : amp.frames())
        if (f.payload.contains(bytes))
            return true;
    return false;
}
}

class TestWindowProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
    }

    void connectReadEditSaveAndReconnect()
    {
        auto hid = SimulatedHidBackend::install();
        auto amp = hid->plugAmplifier();
        amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        {
            QMutexLocker lock(&amp->lock());
            qToLittleEndian<float>(-75.0f, amp->state().outputs[3].data() + 7);
            qToLittleEndian<float>(5.0f, amp->state().outputs[3].data() + 11);
        }
        DeviceLinkStartup::start();
        auto window = std::make_unique<RV279_MainWindow>();
        // The built-in file is asked for half a second after start: before
        // the connect, so that it never reaches the amplifier, and not while
        // the edits below are checked on the wire.
        bool defaultFileAsked = false;
        connect(window.get(), &RV279_MainWindow::evt_systemFunc, this, [&defaultFileAsked](SystemData* d, bool) {
            defaultFileAsked = defaultFileAsked || d->type == SYSTEM_LOAD_MODE_FILE;
        }, Qt::DirectConnection);
        QCOMPARE(DeviceLinkStartup::wireWindow(window.get()), 4);
        window->show();
        // Modal boxes (a lost link) are answered as a user would.
        QTimer closer;
        connect(&closer, &QTimer::timeout, []() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        closer.start(200);

        QTRY_VERIFY_WITH_TIMEOUT(defaultFileAsked, 5000);
        WidgetTitle_2* title = window->titleBar();
        QTRY_VERIFY_WITH_TIMEOUT(title->connectButton()->isEnabled(), 5000);
        QCOMPARE(window->presentDevices(), 1);

        // Connect with a click; the full read reaches the pages.
        title->connectButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 15000);
        WidgetChannel_2* strips = window->bottomBar()->channels();
        QTRY_COMPARE_WITH_TIMEOUT(strips->channelGain(3), -60.0f, 10000);
        QCOMPARE(window->page(3)->passPanel()->delayEdit()->value(), 5.0f);
        QCOMPARE(window->channelGain(3), -60.0f);

        // An edit goes to the amplifier.
        amp->clearLog();
        QTest::mouseClick(window->namePens()[2], Qt::LeftButton);
        window->nameEdits()[2]->setText("Door");
        emit window->nameEdits()[2]->evt_returnPressed();
        QTRY_VERIFY_WITH_TIMEOUT(framesContain(*amp, QByteArray("Door").append(QByteArray(16, '\0'))), 5000);

        // A save writes the mode file; a bad file sends nothing.
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8("сохранено.dat"));
        window->on_saveModeFile2(path);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() == ModeFile::kSize, 5000);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray image = saved.readAll();
        QCOMPARE(image.left(5), ModeFile::signature());
        QCOMPARE(image.mid(ModeFile::nameOffset(3), 4), QByteArray("Door"));
        QCOMPARE(qFromLittleEndian<float>(image.constData() + ModeFile::recordOffset(3) + 11), 5.0f);
        const QString bad = dir.filePath("bad.dat");
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write(QByteArray(ModeFile::kSize, 'x'));
        badFile.close();
        amp->clearLog();
        window->on_loadModeFile(bad);
        // Frames leave one at a time in the order asked: once a heartbeat
        // asked after the load is through, anything the load sent is too.
        const auto heartbeats = [&amp]() {
            int n = 0;
            for (const AmplifierFrame& f : amp->frames())
                n += f.addressHi == 0x00 && f.addressLo == 0x15 ? 1 : 0;
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(heartbeats() >= 2, 10000);
        const int heartbeatsOnly = heartbeats();
        QCOMPARE(amp->frameCount(), heartbeatsOnly);

        // Unplugged: the link is lost and reconnection armed.
        hid->unplug(amp);
        QTRY_VERIFY_WITH_TIMEOUT(window->reconnectArmed(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!title->isConnected(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(window->presentDevices(), 0, 5000);

        // Plugged in again: the 2-second tick reconnects.
        auto again = hid->plugAmplifier();
        again->setFirmwareVersion("ZQ-6DSP-V1.0");
        QTRY_COMPARE_WITH_TIMEOUT(window->presentDevices(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 30000);
        QVERIFY(!window->reconnectArmed());

        closer.stop();
        DeviceLinkStartup::shutdown();
        window.reset();
        SimulatedHidBackend::uninstall();
    }
};

QTEST_MAIN(TestWindowProgram)
#include "test_window_program.moc"
