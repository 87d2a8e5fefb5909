// The title bar's records against the simulated amplifier: the bar's record
// signals go to the device link as start-up wires the window's (queued), and
// the frames the amplifier received are checked.
#include "app/GlobalFlags.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "device/VirtualDeviceManager.h"
#include "mainwindow/WidgetTitle_2.h"
#include "mainwindow/dialogs/DialogFactoryReset.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogSensitivity.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSystem.h"
#include "tests/device/DeviceLinkFixture.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonTitle.h"

#include <QAction>
#include <QMenu>
#include <QtTest>
#include <memory>

namespace {
using Timings = VirtualDeviceRV278Executor::Timings;
Timings quick()
{
    return Timings{800, 1900, 200, 50};
}

QString wire(const AmplifierFrame& f)
{
    return QString::asprintf("%02x%02x/", f.addressHi, f.addressLo) + QString::fromLatin1(f.payload.toHex());
}

// Index of the first frame after `from` that starts with `prefix`, or -1.
int findFrame(const DeviceLinkFixture& f, const QString& prefix, int from = 0)
{
    const QList<AmplifierFrame> frames = f.amp->frames();
    for (int i = from; i < frames.size(); ++i)
        if (wire(frames.at(i)).startsWith(prefix))
            return i;
    return -1;
}

bool waitFrame(const DeviceLinkFixture& f, const QString& prefix, int from = 0, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&]() { return findFrame(f, prefix, from) >= 0; }, timeoutMs);
}
}  // namespace

class TestTitleBarDevice : public QObject {
    Q_OBJECT
    std::unique_ptr<DeviceLinkFixture> f;
    std::unique_ptr<WidgetTitle_2> bar;
    QList<SystemData*> shown;  // evt_tUI records, owned here as by the window

    // Connects through the fixture and tells the bar, as the window does.
    bool connectBar()
    {
        if (!f->connectAndRead())
            return false;
        bar->setConnectStatus(true);
        if (!QTest::qWaitFor([this]() { return bar->isConnected(); }, 5000))
            return false;
        f->amp->clearLog();
        return true;
    }

private slots:
    void initTestCase() { TitleBarTest::initOnce(); }
    void init()
    {
        f = std::make_unique<DeviceLinkFixture>(quick());
        bar = std::make_unique<WidgetTitle_2>();
        connect(bar.get(), &Widget::evt_dataChanged, f->device, &VirtualDeviceManager::evt_dataChanged,
                Qt::QueuedConnection);
        connect(bar.get(), &Widget::evt_systemFunc, f->device, &VirtualDeviceManager::evt_systemFunc,
                Qt::QueuedConnection);
        connect(bar.get(), &WidgetTitle_2::evt_tUI, this, [this](SystemData* d) { shown << d; });
    }
    void cleanup()
    {
        bar.reset();
        f.reset();
        qDeleteAll(shown);
        shown.clear();
        InputViewFlag = false;
    }

    void connectButtonConnectsAndDisconnects()
    {
        bar->connectButton()->click();
        QVERIFY(f->waitResult(RESULT_CONNECTION, CONNECT_OK, 10000));
        QCOMPARE(bar->connectButton()->status(), int(CONNECT_STATUS_CONNECTING));
        bar->setConnectStatus(true);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isConnected(), 5000);
        QCOMPARE(bar->connectFlag(), uint8_t(1));

        bar->connectButton()->click();
        QVERIFY(f->waitResult(RESULT_DISCONNECTED, -1, 10000));
        bar->setConnectStatus(false);
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isConnected(), 5000);
        QCOMPARE(bar->connectFlag(), uint8_t(0));
    }

    void storeIntoASlot()
    {
        QVERIFY(connectBar());
        bar->on_SaveModeClick(3);
        QVERIFY(waitFrame(*f, "0006/83000000"));
        QCOMPARE(bar->presetsButton()->text(), QString("Preset: M3"));
        QCOMPARE(bar->currentPreset(), 3);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->type, int(RESULT_SHOW_LOADING));
        QCOMPARE(shown.first()->value, 5);
    }

    void recallASlot_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<QString>("reRead");  // first frame of the re-read
        QTest::newRow("output view") << false << "0065/";
        QTest::newRow("input view") << true << "00f0/";  // device information: pass-setting read only
    }

    void recallASlot()
    {
        QFETCH(bool, inputView);
        QFETCH(QString, reRead);
        QVERIFY(connectBar());
        InputViewFlag = inputView;
        f->inputView = inputView;
        QSignalSpy reset(bar.get(), &WidgetTitle_2::evt_resetUI);
        QSignalSpy prepare(bar.get(), &WidgetTitle_2::evt_LoadData_ResetUi);
        bar->on_CallModeClick(3);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(prepare.count(), 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY(waitFrame(*f, "0006/03000000"));
        const int preset = findFrame(*f, "0006/");
        QVERIFY(waitFrame(*f, reRead, preset + 1, 15000));
        // The system record comes last in either read.
        QVERIFY(waitFrame(*f, "0004/00", preset + 1, 15000));
        QCOMPARE(bar->presetsButton()->text(), QString("Preset: M3"));
    }

    void unattachedMenuStoresAndRecalls()
    {
        QVERIFY(connectBar());
        bar->storeActions().at(5)->trigger();
        QVERIFY(waitFrame(*f, "0006/86000000"));
        bar->recallActions().at(1)->trigger();
        QVERIFY(waitFrame(*f, "0006/02000000"));
        QVERIFY(waitFrame(*f, "0065/", findFrame(*f, "0006/02")));
        QCOMPARE(bar->currentPreset(), 1);  // these entries leave the number alone
        QVERIFY(shown.isEmpty());
    }

    // The menu entries open their dialogs, whose records leave through the bar.
    void menusOpenTheirDialogs_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("frame");
        QTest::newRow("preset dialog: store into M3") << 0 << "0006/83000000";
        QTest::newRow("preset dialog: recall M2") << 1 << "0006/02000000";
        QTest::newRow("factory reset") << 2 << "0001/cc";
        QTest::newRow("sensitivity 36 V") << 3 << "0070/02";
    }

    void menusOpenTheirDialogs()
    {
        QFETCH(int, entry);
        QFETCH(QString, frame);
        QVERIFY(connectBar());
        QList<QAction*> presets = bar->presetsMenu()->actions();
        QList<QAction*> options = bar->optionsMenu()->actions();
        switch (entry) {
        case 0:
        case 1:
            TitleBarTest::answerNextModal([entry](QDialog* d) {
                auto* mode = qobject_cast<DialogMode*>(d);
                QVERIFY(mode);
                mode->slotButton(entry == 0 ? 3 : 2)->click();
            });
            presets.at(entry)->trigger();
            QCOMPARE(bar->currentPreset(), entry == 0 ? 3 : 2);
            break;
        case 2:
            TitleBarTest::answerNextModal([](QDialog* d) {
                auto* reset = qobject_cast<DialogFactoryReset*>(d);
                QVERIFY(reset && !reset->isNotice());
                reset->okButton()->click();
            });
            options.at(1)->trigger();
            break;
        default:
            TitleBarTest::answerNextModal([](QDialog* d) {
                auto* dialog = qobject_cast<DialogSensitivity*>(d);
                QVERIFY(dialog);
                dialog->sensitivityButtons().at(2)->click();
            });
            options.at(3)->trigger();
            QCOMPARE(bar->SenSivity_enable, 2);
            break;
        }
        QVERIFY(waitFrame(*f, frame));
    }

    void thresholdReplyReachesTheOpenDialog()
    {
        float shown = 0;
        TitleBarTest::answerNextModal([this, &shown](QDialog* d) {
            auto* dialog = qobject_cast<DialogNoiseThreshold*>(d);
            QVERIFY(dialog);
            bar->on_action_11SetUIValue(-61.5f);
            shown = dialog->thresholdEdit()->value();
        });
        bar->optionsMenu()->actions().at(5)->trigger();
        QCOMPARE(shown, -61.5f);
        bar->on_action_11SetUIValue(-70);  // no dialog open: nothing to fill
    }

    void sourcePriorityAndDspWrites_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("frame");
        QTest::newRow("low-priority source") << 0 << "0026/02";
        QTest::newRow("high-priority source") << 1 << "000e/00";
        QTest::newRow("DSP switch") << 2 << "0027/00";
    }

    void sourcePriorityAndDspWrites()
    {
        QFETCH(int, control);
        QFETCH(QString, frame);
        QVERIFY(connectBar());
        QSignalSpy source(bar.get(), &WidgetTitle_2::evt_soundSourceChanged);
        QSignalSpy dsp(bar.get(), &WidgetTitle_2::evt_DSPSwitch);
        switch (control) {
        case 0:
            bar->lowPriorityCombo()->setCurrentIndex(2);  // as a user choice
            QCOMPARE(source.count(), 1);
            QCOMPARE(source.first().at(0).toInt(), 2);
            break;
        case 1:
            bar->on_coboboxHighIndex(0);
            break;
        default:
            bar->dspEnableSwitch()->click();
            QCOMPARE(dsp.count(), 1);
            QCOMPARE(dsp.first().at(0).toInt(), 0);
            break;
        }
        QVERIFY(waitFrame(*f, frame));
    }
};

QTEST_MAIN(TestTitleBarDevice)
#include "test_titlebar_device.moc"
