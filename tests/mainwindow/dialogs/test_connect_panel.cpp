// The connection side panel: link reference, USB chooser and output reset.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/WidgetConnect.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSystem.h"

#include <QSignalSpy>
#include <QtTest>

// Watches what the panel emits when the user changes something, and that it stays silent when the
// program does. The records end in a RecordSink, so no device is needed.
class TestConnectPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }

    void linkReference()
    {
        RecordSink sink;
        WidgetConnect w;
        connect(&w, &Widget::evt_dataChanged, &sink, &RecordSink::take);
        QList<int> spy;
        // The panel reports a new link reference twice, as a record for the device and as this
        // signal; both are counted.
        connect(&w, &WidgetConnect::evt_linkWholeChanged, this, [&](CONFIG_LINK_DEBUG v) { spy << v; });
        QCOMPARE(w.size(), QSize(127, 233));
        QCOMPARE(w.linkCombo()->count(), 5);
        // The record carries the index of the chosen entry as one byte, here 4.
        w.linkCombo()->setCurrentIndex(4);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_LINK_WHOLE_CAR));
        QCOMPARE(sink.at(0)->payloadType, int(PAYLOAD_U8));
        QCOMPARE(int(sink.at(0)->payload[0]), 4);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), 4);
        // Setting the mode from the program only moves the selection. Both counts stay at 1, so a
        // value shown in the panel is not sent out again.
        w.setLinkMode(2);
        QCOMPARE(w.linkCombo()->currentIndex(), 2);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(spy.count(), 1);
    }

    void usbList()
    {
        WidgetConnect w;
        // Each call replaces the whole list: three devices give USB1 to USB3, one leaves only
        // USB1, and zero empties it.
        w.fillUsbDeviceList(3);
        QCOMPARE(w.usbCombo()->count(), 3);
        QCOMPARE(w.usbCombo()->itemText(2), QStringLiteral("USB3"));
        w.fillUsbDeviceList(1);
        QCOMPARE(w.usbCombo()->count(), 1);
        QCOMPARE(w.usbCombo()->itemText(0), QStringLiteral("USB1"));
        w.fillUsbDeviceList(0);
        QCOMPARE(w.usbCombo()->count(), 0);
        w.fillUsbDeviceList(2);
        // The choice is kept in the program-wide configuration, so it outlives this panel.
        w.usbCombo()->setCurrentIndex(1);
        QCOMPARE(UIGlobalConfig::instance()->usbDeviceIndex(), 1);
    }

    void outputReset_data()
    {
        QTest::addColumn<int>("button");  // 0 clear, 1 default, 2 cancel
        QTest::addColumn<int>("code");
        QTest::newRow("clear") << 0 << 0xC0;
        QTest::newRow("default") << 1 << 0xC1;
        // A code of -1 marks the row in which nothing may be sent.
        QTest::newRow("cancel") << 2 << -1;
    }
    void outputReset()
    {
        QFETCH(int, button);
        QFETCH(int, code);
        RecordSink sink;
        WidgetConnect w;
        connect(&w, &Widget::evt_dataChanged, &sink, &RecordSink::take);
        connect(&w, &Widget::evt_systemFunc, &sink, &RecordSink::takeSystem);
        // Armed before the reset button's slot runs, since that slot waits for the dialog. The
        // three buttons are told apart by their left edge: 28 clears, 115 restores the default and
        // 202 cancels.
        ModalAction act([&](QDialog* d) {
            const auto buttons = d->findChildren<PushButtonSystem*>();
            for (PushButtonSystem* b : buttons)
                if (b->geometry().x() == QList<int>{28, 115, 202}.at(button))
                    b->click();
        });
        w.on_resetButtonClick();
        QCOMPARE(act.seen, 1);
        // Cancel must send neither the reset nor the request to read.
        if (code < 0) {
            QCOMPARE(sink.count(), 0);
            QCOMPARE(int(sink.systems.size()), 0);
            return;
        }
        // The reset has to go out before the request to read all modules, or the values read back
        // could be those from before it.
        QCOMPARE(sink.order, (QStringList{"data", "system"}));
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_OUTPUT_RESET));
        QCOMPARE(int(sink.at(0)->payload[0]), code);
        QCOMPARE(sink.systems.front()->type, int(SYSTEM_READ_ALL_MODULES));
        QCOMPARE(sink.systems.front()->tag, 2);
    }

    void connectButtonSendsThroughThePanel()
    {
        RecordSink sink;
        WidgetConnect w;
        connect(&w, &Widget::evt_systemFunc, &sink, &RecordSink::takeSystem);
        w.connectButton()->click();
        QCOMPARE(int(sink.systems.size()), 1);
        QCOMPARE(sink.systems.front()->type, int(SYSTEM_CONNECT));
    }
};

QTEST_MAIN(TestConnectPanel)
#include "test_connect_panel.moc"
