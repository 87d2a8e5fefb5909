/*
 * Tests the connect button as a machine with three states: disconnected, connecting and connected.
 * A click sends a request, which the handler connected in init records in sent; on_statusChanged
 * feeds in the outcome, which the button shows some time later. Tests therefore let the event loop
 * run until the status changes. Each test gets a new button, while the translator, the style map
 * and the USB device index are shared by them all.
 */
#include "app/FirmwareVersionText.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "widgets/PushButtonConnect.h"

#include <QElapsedTimer>
#include <QTranslator>
#include <QtTest>
#include <memory>
#include <vector>

class TestConnectButton : public QObject {
    Q_OBJECT
    QTranslator english;
    // Created in init and destroyed in cleanup, so an outcome still waiting in one test cannot
    // reach the next.
    std::unique_ptr<PushButtonConnect> button;
    std::vector<std::pair<int, int>> sent;  // type, value

private slots:
    void initTestCase();
    void init();
    void cleanup() { button.reset(); }

    void textsByLanguage_data();
    void textsByLanguage();
    void chineseLeavesTheText();
    void twoQuickClicksSendOneConnect();
    void disconnectKeepsConnectedLookUntilOutcome();
    void outcomeWithoutClickKeepsConnectedByClick();
    void latestOutcomeWinsAndReturnsAtOnce();
    void setStatusTakesOnlyDisconnect();
    void reconnectStepFreesStuckButton();
    void changeDisconnectEmptiesFirmwareText();
};

// Runs once, before the first init, which reads the disconnected sheet from the map. The two
// sheets are markers that show which look is worn.
void TestConnectButton::initTestCase()
{
    QVERIFY(english.load(":/res/tr/english2.qm"));
    QCoreApplication::installTranslator(&english);
    StyleSheetMap["WidgetTitleConnect"] = "CONNECTED";
    StyleSheetMap["WidgetTitleDisconnect"] = "DISCONNECTED";
}

void TestConnectButton::init()
{
    sent.clear();
    // Undoes the index 2 that one of the tests sets, as the configuration outlives the button.
    UIGlobalConfig::instance()->setUsbDeviceIndex(0);
    button = std::make_unique<PushButtonConnect>();
    PushButtonConnect::setup(button.get(), QString(), 134, 29, 98, 28);
    button->setDisconnectedStyle(StyleSheetMap["WidgetTitleDisconnect"]);
    // The receiver owns the record: it copies type and value, then deletes it.
    connect(button.get(), &PushButton::evt_systemFunc, this, [this](SystemData* d, bool isEmit) {
        QVERIFY(!isEmit);
        sent.emplace_back(d->type, d->value);
        delete d;
    });
    // Comes after setup, which was given an empty text; this call is what shows "Connect" in the
    // tests that follow.
    button->setLanguage(0);
}

void TestConnectButton::textsByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");  // disconnected, connecting, connected
    QTest::newRow("English") << 0 << QStringList{"Connect", "Connecting", "Disconnect"};
    QTest::newRow("Russian") << 2
                             << QStringList{QString::fromUtf8("Подключить"),
                                            QString::fromUtf8("Подключение"),
                                            QString::fromUtf8("Отключить")};
}

// Walks through the three states and back. Connecting has its own text but still wears the
// disconnected sheet.
void TestConnectButton::textsByLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    button->setLanguage(language);
    QCOMPARE(button->text(), texts[0]);
    button->changeConnecting();
    QCOMPARE(button->text(), texts[1]);
    QCOMPARE(button->styleSheet(), QString("DISCONNECTED"));
    button->changeConnect();
    QCOMPARE(button->text(), texts[2]);
    QCOMPARE(button->styleSheet(), QString("CONNECTED"));
    // Choosing a language while connected must show the connected text again and not fall back to
    // the first one.
    button->setLanguage(language);
    QCOMPARE(button->text(), texts[2]);
    button->changeDisconnect();
    QCOMPARE(button->text(), texts[0]);
    QCOMPARE(button->status(), int(CONNECT_STATUS_DISCONNECT));
}

// Language 1 does not touch the text, so "Connect" remains from init even when the status moves on
// to connected.
void TestConnectButton::chineseLeavesTheText()
{
    button->setLanguage(1);
    QCOMPARE(button->text(), QString("Connect"));
    button->changeConnect();
    QCOMPARE(button->text(), QString("Connect"));
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECT));
}

// The first click makes the button busy and the second is dropped, so one request goes out,
// carrying the USB device index 2 as its value.
void TestConnectButton::twoQuickClicksSendOneConnect()
{
    UIGlobalConfig::instance()->setUsbDeviceIndex(2);
    button->click();
    button->click();
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent[0].first, int(SYSTEM_CONNECT));
    QCOMPARE(sent[0].second, 2);
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECTING));
    QCOMPARE(button->text(), QString("Connecting"));
    QVERIFY(button->isBusy());
    button->on_statusChanged(true);
    button->click();  // dropped while the outcome waits
    QCOMPARE(sent.size(), size_t(1));
    // Polls while events run, because the outcome is shown later than the on_statusChanged call
    // that delivered it.
    QTRY_COMPARE(button->status(), int(CONNECT_STATUS_CONNECT));
    QVERIFY(!button->isBusy());
    QVERIFY(button->connectedByClick());
    QCOMPARE(button->text(), QString("Disconnect"));
}

// The connected state is set by code here, so the click asks for a disconnect. Text and sheet stay
// as they were until the outcome is shown.
void TestConnectButton::disconnectKeepsConnectedLookUntilOutcome()
{
    button->changeConnect();
    button->click();
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent[0].first, int(SYSTEM_DISCONNECT));
    QCOMPARE(sent[0].second, 0);
    QCOMPARE(button->text(), QString("Disconnect"));
    QCOMPARE(button->styleSheet(), QString("CONNECTED"));
    QElapsedTimer clock;
    clock.start();
    button->on_statusChanged(false);
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECT));  // shown a second later
    QTRY_COMPARE(button->status(), int(CONNECT_STATUS_DISCONNECT));
    // 900 instead of 1000 leaves room for a timer that fires slightly early.
    QVERIFY(clock.elapsed() >= 900);
    QCOMPARE(button->text(), QString("Connect"));
    QCOMPARE(button->styleSheet(), QString("DISCONNECTED"));
    QVERIFY(!button->isBusy());
    QVERIFY(!button->connectedByClick());
}

// An outcome that no click asked for still changes the status, but connectedByClick() stays false
// and no request is sent.
void TestConnectButton::outcomeWithoutClickKeepsConnectedByClick()
{
    button->on_statusChanged(true);
    QTRY_COMPARE(button->status(), int(CONNECT_STATUS_CONNECT));
    QVERIFY(!button->connectedByClick());
    QVERIFY(sent.empty());
}

// Two outcomes arrive back to back, and the second replaces the first before either is shown. The
// button must go from connecting straight to disconnected.
void TestConnectButton::latestOutcomeWinsAndReturnsAtOnce()
{
    button->click();
    QElapsedTimer clock;
    clock.start();
    button->on_statusChanged(true);
    button->on_statusChanged(false);  // the link dropped right after coming up
    // Both calls returned without waiting: nothing is shown yet.
    QVERIFY(button->outcomePending());
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECTING));
    // Remembers whether connected was seen at any sample, taken about every 20 ms. The limit of
    // 10000 ms ends the loop if the outcome never gets shown.
    bool everConnected = false;
    while (button->outcomePending()) {
        everConnected |= button->status() == CONNECT_STATUS_CONNECT;
        QTest::qWait(20);
        QVERIFY(clock.elapsed() < 10000);
    }
    QVERIFY(!everConnected);
    QCOMPARE(button->status(), int(CONNECT_STATUS_DISCONNECT));
    QCOMPARE(button->text(), QString("Connect"));
    QVERIFY(!button->isBusy());
    QVERIFY(!button->connectedByClick());
}

// setStatus ignores connected and connecting and accepts disconnected. It changes the status
// alone: the text still reads "Connecting" afterwards.
void TestConnectButton::setStatusTakesOnlyDisconnect()
{
    button->changeConnecting();
    button->setStatus(CONNECT_STATUS_CONNECT);
    button->setStatus(CONNECT_STATUS_CONNECTING);
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECTING));
    button->setStatus(CONNECT_STATUS_DISCONNECT);
    QCOMPARE(button->status(), int(CONNECT_STATUS_DISCONNECT));
    QCOMPARE(button->text(), QString("Connecting"));
}

void TestConnectButton::reconnectStepFreesStuckButton()
{
    button->click();  // no outcome ever arrives
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECTING));
    button->click();
    QCOMPARE(sent.size(), size_t(1));
    // With no outcome the button would stay busy and drop further clicks. Abandoning the attempt
    // makes it disconnected and free again.
    button->abandonAttempt();
    QCOMPARE(button->status(), int(CONNECT_STATUS_DISCONNECT));
    QVERIFY(!button->isBusy());
    // Emits the signal directly, as code that reconnects can do without a mouse; it must send a
    // second connect request just as a real click would.
    emit button->clicked();
    QCOMPARE(sent.size(), size_t(2));
    QCOMPARE(sent[1].first, int(SYSTEM_CONNECT));
    QCOMPARE(button->status(), int(CONNECT_STATUS_CONNECTING));
    QVERIFY(button->isBusy());
}

// The button is already disconnected, so this checks that changeDisconnect empties the firmware
// text even when the status does not change.
void TestConnectButton::changeDisconnectEmptiesFirmwareText()
{
    FirmwareVersionText::set("V1.02");
    QCOMPARE(button->status(), int(CONNECT_STATUS_DISCONNECT));
    button->changeDisconnect();
    QCOMPARE(FirmwareVersionText::get(), QString());
}

QTEST_MAIN(TestConnectButton)
#include "test_connect_button.moc"
