// The title bar as a widget: layout at both scales, window chrome, source
// switches, the amplifier's system record, presets and the mode-file menu.
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/RV279SystemData.h"
#include "mainwindow/EmbeddedLogoSlot.h"
#include "pages/channels/BridgeFlags.h"
#include "mainwindow/WidgetTitle_2.h"
#include "mainwindow/dialogs/DialogBridge.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "mainwindow/dialogs/DialogNotConnected.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "ShotCompare.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonTitle.h"
#include "tests/support/SheetLook.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
// Owns the window through the smart pointer; the bar is a plain pointer to a child that Qt deletes
// together with the window. Don't use the bar after the window is gone, and don't delete it
// separately. Returning a Host by value is fine, as the widgets stay where they are on the heap.
struct Host {
    std::unique_ptr<Widget> window;
    WidgetTitle_2* bar = nullptr;
};

// The window comes back hidden, so a test can still move it, style it or make connections before
// it is first shown. The bar gets no size here; layoutAtBothScales checks that it takes 1200x85 by
// itself.
Host makeHost()
{
    Host h;
    h.window = std::make_unique<Widget>();
    h.window->resize(1200, 700);
    h.bar = new WidgetTitle_2(h.window.get());
    h.bar->move(0, 0);
    return h;
}

// Builds a record as the device would send it. At most 18 bytes of the version are copied and no
// terminator is added, so "R310 ZQ-6DSP-V1.65", which is exactly 18 long, ends without a zero
// byte. The PIN is likewise four bare characters.
RV279SystemData systemRecord(const QByteArray& version, quint8 pinFlag, int preset = 1)
{
    RV279SystemData r;
    std::memcpy(r.Fireware_Version, version.constData(), size_t(qMin(version.size(), 18)));
    r.currentPreset = quint8(preset);
    r.BluetoothPINFlag = pinFlag;
    std::memcpy(r.bluetoothPin, "2580", 4);
    return r;
}

// Delivers the event synchronously, so the bar has handled it on return. The caller gives the
// global position itself, which lets a drag be simulated without a real pointer.
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, const QPoint& local, const QPoint& global)
{
    // Follows Qt's convention: a release reports no button held any more, while a move reports the
    // held button but names none as its cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Gives one character per switch in the order of sourceButtons(): High, Low, Optical, Bluetooth,
// USB. "10101" therefore means High, Optical and USB are on.
QString sourceStates(const WidgetTitle_2& bar)
{
    QString s;
    for (PushButtonSwitch* b : bar.sourceButtons())
        s += b->isOn() ? '1' : '0';
    return s;
}
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. A failing QCOMPARE or QVERIFY returns from the function it stands in, so shared state
// has to be put back before a check that may fail, or be set afresh at the start.
class TestTitleBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TitleBarTest::initOnce();
        ShotCompare::useProgramFont();
    }
    // Runs after every test row, so an answer queued for a dialog that never opened doesn't reach
    // a dialog of the next row.
    void cleanup() { TitleBarTest::cancelPendingModalAnswers(); }

    void layoutAtBothScales_data();
    void layoutAtBothScales();
    void sourcesKeepTheirStatesWhenRestyled();
    void menusAfterConstruction();
    void doubleClickMaximizesAndRestores();
    void leftDragMovesTheWindowRightPressDoesNothing();
    void closeButtonEndsTheEventLoop();
    void embeddedLogo_data();
    void embeddedLogo();

    void sourceClicks_data();
    void sourceClicks();
    void mirroredClickEmitsNothing();
    void deviceSourceStates();
    void usbList();
    void routeAndView();
    void tipStaysUntilATimedOneRunsOut();

    void systemRecordGate_data();
    void systemRecordGate();
    void systemRecordTextsArePlain();

    void recallMarks_data();
    void recallMarks();
    void noPresetCommandWhileDisconnected();
    void saveSuffix_data();
    void saveSuffix();
    void loadReachesTheWindowAfterTheReset();
    void importThroughTheMenu();
    void exportAsksAboutTheFinalName();
    void bridgeDialogStoresOnlyConfirmedStates_data();
    void bridgeDialogStoresOnlyConfirmedStates();
    void factoryResetTakesTheHighLevelSourceAgain();

    void shots_data();
    void shots();
};

void TestTitleBar::layoutAtBothScales_data()
{
    QTest::addColumn<int>("factor");
    QTest::newRow("design size") << 1;
    QTest::newRow("doubled") << 2;
}

// The table holds the design geometry for a bar of 1200x85, and each rectangle is multiplied by
// the factor before comparing. At factor 2 the connect button {134, 28, 98, 28} has to sit at
// {268, 56, 196, 56}.
void TestTitleBar::layoutAtBothScales()
{
    QFETCH(int, factor);
    Host h = makeHost();
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QCOMPARE(h.bar->size(), QSize(1200, 85));
    h.bar->resize(1200 * factor, 85 * factor);
    QCOMPARE(h.bar->isScaled(), factor != 1);

    // The index in sourceButtons() isn't the order on screen: button 4 stands at x 549, to the
    // left of button 3 at x 647.
    const struct {
        QWidget* w;
        QRect design;
    } visible[] = {
        {h.bar->connectButton(), {134, 28, 98, 28}},
        {h.bar->sourceButtons().at(0), {255, 30, 98, 25}},
        {h.bar->sourceButtons().at(1), {353, 30, 98, 25}},
        {h.bar->sourceButtons().at(2), {451, 30, 98, 25}},
        {h.bar->sourceButtons().at(3), {647, 30, 98, 25}},
        {h.bar->sourceButtons().at(4), {549, 30, 98, 25}},
        {h.bar->presetsButton(), {959, 30, 100, 25}},
        {h.bar->optionsButton(), {1100, 30, 87, 25}},
        {h.bar->minButton(), {1101, 4, 27, 22}},
        {h.bar->maxButton(), {1131, 4, 27, 22}},
        {h.bar->closeButton(), {1161, 4, 27, 22}},
    };
    for (const auto& v : visible) {
        QVERIFY(v.w->isVisible());
        const QRect& d = v.design;
        QCOMPARE(v.w->geometry(), QRect(d.x() * factor, d.y() * factor, d.width() * factor, d.height() * factor));
    }
    // The window is already shown at this point, so a false isVisible() means that the control
    // itself is hidden and not merely that its parent is.
    const QWidget* hidden[] = {h.bar->usbCombo(), h.bar->lowPriorityCombo(), h.bar->highPriorityCombo(),
                               h.bar->routeButton(), h.bar->dspEnableSwitch(), h.bar->inputOutputButton(),
                               h.bar->tipsLabel(), h.bar->versionLabel(), h.bar->lowPriorityLamp(),
                               h.bar->highPriorityLamp()};
    for (const QWidget* w : hidden)
        QVERIFY(!w->isVisible());
    // Each menu drops down at least as wide as its button.
    const struct {
        QMenu* menu;
        QWidget* button;
    } menus[] = {{h.bar->presetsMenu(), h.bar->presetsButton()}, {h.bar->optionsMenu(), h.bar->optionsButton()}};
    for (const auto& m : menus) {
        // popup() returns at once, where exec() would block, so the width can be read once the
        // menu is on screen. The menu is hidden again before the check, so a failure leaves no
        // open popup behind.
        m.menu->popup(m.button->mapToGlobal(QPoint(0, m.button->height())));
        QVERIFY(QTest::qWaitForWindowExposed(m.menu));
        const int shown = m.menu->width();
        m.menu->hide();
        QVERIFY2(shown >= m.button->width(), qPrintable(QString("%1 < %2").arg(shown).arg(m.button->width())));
    }
    // Going back to the design size has to clear the scaled state as well, not only set it on the
    // way up.
    h.bar->resize(1200, 85);
    QVERIFY(!h.bar->isScaled());
}

// High is on from the start, and clicking Optical and USB leaves it on, which gives "10101".
// Resizing restyles the switches, and this must change neither their states nor which sheet
// belongs to on and off.
void TestTitleBar::sourcesKeepTheirStatesWhenRestyled()
{
    Host h = makeHost();
    h.window->show();
    h.bar->sourceButtons().at(2)->click();
    h.bar->sourceButtons().at(4)->click();
    QCOMPARE(sourceStates(*h.bar), QString("10101"));
    // A scale of one and a half: 1200 becomes 1800, and 85 becomes 127.5, cut to 127.
    h.bar->resize(1800, 127);
    QCOMPARE(sourceStates(*h.bar), QString("10101"));
    QVERIFY(wearsSheet(h.bar->sourceButtons().at(0), StyleSheetMap["WidgetTitleBtn_ON"]));
    QVERIFY(wearsSheet(h.bar->sourceButtons().at(1), StyleSheetMap["WidgetTitleBtn_OFF"]));
}

void TestTitleBar::menusAfterConstruction()
{
    WidgetTitle_2 bar;
    QStringList options;
    // actions() also returns hidden entries, so visibility is checked to get what a user would
    // see. The leading blanks are part of the menu texts.
    for (QAction* a : bar.optionsMenu()->actions())
        if (a->isVisible())
            options << a->text();
    QCOMPARE(options, QStringList({"  Language", "  Factory Reset", "  Sensitivity", "  Noise gate threshold",
                                   "  Firmware Version", "  Software Version"}));
    QStringList languages;
    for (QAction* a : bar.languageMenu()->actions())
        languages << a->text();
    QCOMPARE(languages, QStringList({"  English", "  Russian"}));
    QStringList presets;
    for (QAction* a : bar.presetsMenu()->actions())
        presets << a->text();
    QCOMPARE(presets, QStringList({" Save", " Load"}));
    QCOMPARE(bar.presetsButton()->text(), QString("Preset: M1"));
    QCOMPARE(bar.presetsButton()->menu(), bar.presetsMenu());
    QCOMPARE(bar.optionsButton()->menu(), bar.optionsMenu());
    // Built, but listed in no menu.
    QVERIFY(!bar.optionsMenu()->actions().contains(bar.karaokeAction()));
    QVERIFY(!bar.optionsMenu()->actions().contains(bar.noiseAction()));
}

// The point (820, 70) lies outside all the controls that layoutAtBothScales finds visible, so the
// bar itself gets the double click. The window state may change with a delay, hence the retrying
// checks.
void TestTitleBar::doubleClickMaximizesAndRestores()
{
    Host h = makeHost();
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QTest::mouseDClick(h.bar, Qt::LeftButton, Qt::NoModifier, QPoint(820, 70));
    QTRY_VERIFY(h.window->isMaximized());
    QTest::mouseDClick(h.bar, Qt::LeftButton, Qt::NoModifier, QPoint(820, 70));
    QTRY_VERIFY(!h.window->isMaximized());
}

// Sends the events by hand to check each phase of a drag. A right press must start nothing, while
// a left press sets both the bar's drag state and the global KeyboardCloseRequest.
void TestTitleBar::leftDragMovesTheWindowRightPressDoesNothing()
{
    if (QGuiApplication::platformName() != "offscreen")
        QSKIP("the window system may move the window itself");
    Host h = makeHost();
    h.window->move(100, 100);
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    const QPoint start = h.window->pos();
    const QPoint local(820, 70);
    const QPoint global = h.bar->mapToGlobal(local);

    // The flag is global, so it is cleared first to make sure that a later true comes from the
    // left press in this test.
    KeyboardCloseRequest = false;
    sendMouse(h.bar, QEvent::MouseButtonPress, Qt::RightButton, local, global);
    sendMouse(h.bar, QEvent::MouseMove, Qt::RightButton, local + QPoint(30, 20), global + QPoint(30, 20));
    QVERIFY(!h.bar->isDragging());
    QVERIFY(!KeyboardCloseRequest);
    QCOMPARE(h.window->pos(), start);

    sendMouse(h.bar, QEvent::MouseButtonPress, Qt::LeftButton, local, global);
    QVERIFY(h.bar->isDragging());
    QVERIFY(KeyboardCloseRequest);
    sendMouse(h.bar, QEvent::MouseMove, Qt::LeftButton, local + QPoint(30, 20), global + QPoint(30, 20));
    // The second move shows that the position is worked out from the press point and not summed
    // up: after offsets (30, 20) and (35, 10) the window must stand at start plus (35, 10), not
    // plus (65, 30).
    sendMouse(h.bar, QEvent::MouseMove, Qt::LeftButton, local + QPoint(35, 10), global + QPoint(35, 10));
    QTRY_COMPARE(h.window->pos(), start + QPoint(35, 10));
    sendMouse(h.bar, QEvent::MouseButtonRelease, Qt::LeftButton, local, global + QPoint(35, 10));
    QVERIFY(!h.bar->isDragging());
    // Put back by hand, so that later tests don't find the flag set by this drag.
    KeyboardCloseRequest = false;
}

// Runs a real event loop and expects the close button to end it. The exit code tells the two ways
// out apart: 0 comes from the bar, 1 from the watchdog after 20 seconds.
void TestTitleBar::closeButtonEndsTheEventLoop()
{
    Host h = makeHost();
    h.window->show();
    // A second top-level window (a log window) must not keep the program alive.
    QWidget other;
    other.show();
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&timedOut]() {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(20000);
    // The click is only queued here and is delivered once exec() runs; a direct click would ask to
    // quit before there is a loop to end.
    QTimer::singleShot(0, h.bar->closeButton(), &QPushButton::click);
    const int rc = QCoreApplication::exec();
    watchdog.stop();
    QVERIFY(!timedOut);
    QCOMPARE(rc, 0);
    QVERIFY(!h.window->isVisible());
}

// extraLength is added to the true picture size in the header. Adding the whole capacity takes the
// stated length past the area, however small the picture is.
void TestTitleBar::embeddedLogo_data()
{
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<int>("extraLength");
    QTest::addColumn<bool>("shown");
    QTest::newRow("picture in the slot") << QByteArray("QXVQXV") << 0 << true;
    QTest::newRow("length past the area") << QByteArray("QXVQXV") << EmbeddedLogoSlot::kCapacity << false;
    QTest::newRow("wrong marker") << QByteArray("QXVQXW") << 0 << false;
}

// Writes a picture into the slot by hand: six marker bytes, four length bytes, then the picture at
// kHeaderSize. The slot is one storage for the whole program, so its former content has to be put
// back for the next row.
void TestTitleBar::embeddedLogo()
{
    QFETCH(QByteArray, marker);
    QFETCH(int, extraLength);
    QFETCH(bool, shown);
    unsigned char* slot = EmbeddedLogoSlot::storage();
    {
        // As shipped: nothing is shown.
        WidgetTitle_2 bar;
        bar.applyEmbeddedLogo();
        QVERIFY(bar.logoPictureLabel()->isHidden());
    }
    const QByteArray png = TitleBarTest::redPng();
    QVERIFY(!png.isEmpty());
    // Takes a deep copy of exactly the bytes overwritten below, the header and the picture, so
    // that writing it back restores the slot completely.
    const QByteArray saved(reinterpret_cast<char*>(slot), EmbeddedLogoSlot::kHeaderSize + png.size());
    const quint32 length = quint32(png.size() + extraLength);
    std::memcpy(slot, marker.constData(), 6);
    // Stores the length with the lowest byte first: 300 would become 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        slot[6 + i] = quint8(length >> (8 * i));
    std::memcpy(slot + EmbeddedLogoSlot::kHeaderSize, png.constData(), size_t(png.size()));

    WidgetTitle_2 bar;
    bar.applyEmbeddedLogo();
    // Restored before the checks, because a failing one returns at once and would leave the
    // picture in the slot for the following rows. The bar has already read the slot by now.
    std::memcpy(slot, saved.constData(), size_t(saved.size()));
    // This bar is never shown, so isVisible() would be false in every row; isHidden() tells
    // whether the label itself was hidden.
    QCOMPARE(!bar.logoPictureLabel()->isHidden(), shown);
    if (shown) {
        QCOMPARE(bar.logoPictureLabel()->geometry(), QRect(452, 5, 300, 50));
        const QBrush brush = bar.logoPictureLabel()->palette().brush(bar.logoPictureLabel()->backgroundRole());
        // The picture is painted as the background brush, and its texture has to match the label's
        // 300x50, or it would be tiled or cut off.
        QCOMPARE(brush.texture().size(), QSize(300, 50));
    }
}

// Clicks are indices into sourceButtons(), applied in turn to a bar that starts at "10000". The
// last column lists the signals as index:state, parted by blanks.
void TestTitleBar::sourceClicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("states");  // High, Low, Optical, Bluetooth, USB
    QTest::addColumn<QString>("emitted");
    // High goes off too, but only the clicked switch is reported: there is no "0:0" in the
    // expected text.
    QTest::newRow("low turns high off") << QList<int>{1} << "01000" << "1:1";
    QTest::newRow("high turns low off") << QList<int>{1, 0} << "10000" << "1:1 0:1";
    QTest::newRow("high off") << QList<int>{0} << "00000" << "0:0";
    QTest::newRow("optical alone") << QList<int>{2} << "10100" << "2:1";
    // From 10000 the clicks lead to 10010, then 10011, then 10001. High stays on throughout, as
    // only High and Low exclude each other.
    QTest::newRow("bluetooth and usb alone") << QList<int>{3, 4, 3} << "10001" << "3:1 4:1 3:0";
}

void TestTitleBar::sourceClicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, states);
    QFETCH(QString, emitted);
    WidgetTitle_2 bar;
    QStringList seen;
    connect(&bar, &WidgetTitle_2::evt_Route_Btn_Click, [&seen](int num, int value) {
        seen << QString("%1:%2").arg(num).arg(value);
    });
    QCOMPARE(sourceStates(bar), QString("10000"));
    for (int i : clicks)
        bar.sourceButtons().at(i)->click();
    QCOMPARE(sourceStates(bar), states);
    QCOMPARE(seen.join(' '), emitted);
}

// A mirrored click follows the same rule as a real one, so Low turns High off, but no signal goes
// out. Index 7 is past the five switches and must be ignored.
void TestTitleBar::mirroredClickEmitsNothing()
{
    WidgetTitle_2 bar;
    QSignalSpy spy(&bar, &WidgetTitle_2::evt_Route_Btn_Click);
    bar.mirrorSourceClick(1);
    bar.mirrorSourceClick(7);
    QCOMPARE(sourceStates(bar), QString("01000"));
    QCOMPARE(spy.count(), 0);
}

// The device numbers its sources differently from sourceButtons(): 0 is Bluetooth, 1 and 2 both
// High, 3 Low, 4 Optical and 5 USB. States from the device are taken as they are and emit neither
// a click nor a record, so they aren't echoed back.
void TestTitleBar::deviceSourceStates()
{
    WidgetTitle_2 bar;
    QSignalSpy clicks(&bar, &WidgetTitle_2::evt_Route_Btn_Click);
    QSignalSpy records(&bar, &Widget::evt_dataChanged);
    bar.setSourceFromDevice(3, 1);  // Low on: no exclusion applied
    QCOMPARE(sourceStates(bar), QString("11000"));
    bar.setSourceFromDevice(1, 0);
    QCOMPARE(sourceStates(bar), QString("01000"));
    bar.setSourceFromDevice(2, 1);
    QCOMPARE(sourceStates(bar), QString("11000"));
    bar.setSourceFromDevice(0, 1);  // Bluetooth
    bar.setSourceFromDevice(5, 1);  // USB
    bar.setSourceFromDevice(4, 1);  // Optical
    QCOMPARE(sourceStates(bar), QString("11111"));
    bar.setSourceFromDevice(4, 7);  // neither on nor off: unchanged
    bar.setSourceFromDevice(9, 0);  // unknown type: the High switch
    QCOMPARE(sourceStates(bar), QString("01111"));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(records.count(), 0);
}

// Filling the list also resets the selected index in the shared configuration: 0 when there are
// devices, -1 when there are none.
void TestTitleBar::usbList()
{
    WidgetTitle_2 bar;
    // A value that neither fill can produce, so that the 0 checked below must come from
    // fillUsbCombo.
    UIGlobalConfig::instance()->setUsbDeviceIndex(5);
    bar.fillUsbCombo(2);
    QCOMPARE(bar.usbCombo()->count(), 2);
    QCOMPARE(bar.usbCombo()->itemText(0), QString("USB1"));
    QCOMPARE(bar.usbCombo()->itemText(1), QString("USB2"));
    QCOMPARE(UIGlobalConfig::instance()->usbDeviceIndex(), 0);
    bar.fillUsbCombo(0);
    QCOMPARE(bar.usbCombo()->count(), 0);
    QCOMPARE(UIGlobalConfig::instance()->usbDeviceIndex(), -1);
    // The configuration is a singleton, so later tests would otherwise start with -1.
    UIGlobalConfig::instance()->setUsbDeviceIndex(0);
}

// takeFirst() removes each signal once it is checked, so every later count covers new signals
// only.
void TestTitleBar::routeAndView()
{
    WidgetTitle_2 bar;
    QSignalSpy route(&bar, &WidgetTitle_2::evt_routeSwitch);
    QSignalSpy disabled(&bar, &WidgetTitle_2::evt_routeDisabled);
    QSignalSpy view(&bar, &WidgetTitle_2::evt_inputAndOutputClicked);
    bar.routeButton()->click();
    QCOMPARE(route.takeFirst().at(0).toBool(), true);
    // The route is on at this point, so disabling it must also switch it off and report that once.
    // Enabling it again below must not emit anything.
    bar.setRouteEnabled(false);
    QCOMPARE(route.count(), 1);
    QCOMPARE(route.takeFirst().at(0).toBool(), false);
    QVERIFY(!bar.routeButton()->isEnabled());
    QVERIFY(!bar.lowPriorityCombo()->isEnabled());
    bar.setRouteEnabled(true);
    QCOMPARE(route.count(), 0);

    // The first click reports true on both signals and locks the route button in the off state;
    // the second reports false and unlocks it.
    bar.inputOutputButton()->click();
    QCOMPARE(view.takeFirst().at(0).toBool(), true);
    QCOMPARE(disabled.takeFirst().at(0).toBool(), true);
    QCOMPARE(bar.inputOutputButton()->text(), QString("Input"));
    QVERIFY(!bar.routeButton()->isEnabled());
    QVERIFY(!bar.routeButton()->isOn());
    bar.inputOutputButton()->click();
    QCOMPARE(view.takeFirst().at(0).toBool(), false);
    QCOMPARE(disabled.takeFirst().at(0).toBool(), false);
    QCOMPARE(bar.inputOutputButton()->text(), QString("Output"));
    QVERIFY(bar.routeButton()->isEnabled());
}

// A tip with time 0 has no end of its own. It must also cancel the timer of the tip before it, or
// the older timer would hide the newer text.
void TestTitleBar::tipStaysUntilATimedOneRunsOut()
{
    WidgetTitle_2 bar;
    bar.dspShowTips(30, "on");
    bar.dspShowTips(0, "off");
    // Long enough for a timer left over from the first tip to fire, if it were still running.
    QTest::qWait(150);
    QVERIFY(!bar.tipsLabel()->isHidden());
    QCOMPARE(bar.tipsLabel()->text(), QString("off"));
    bar.dspShowTips(30, "on");
    QTRY_VERIFY(bar.tipsLabel()->isHidden());
}

// The version counts as the third part between dashes: "R310 ZQ-6DSP-V1.65" gives V1.65. From the
// rows, 1.65 shows the delay entry and 1.64 hides it, and the PIN entry needs the PIN flag as
// well. delayBefore is set against the expected result where a change is due.
void TestTitleBar::systemRecordGate_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("pinFlag");
    QTest::addColumn<bool>("delayBefore");
    QTest::addColumn<bool>("delayShown");
    QTest::addColumn<bool>("pinShown");
    QTest::newRow("1.65 with PIN") << QByteArray("R310 ZQ-6DSP-V1.65") << 1 << false << true << true;
    QTest::newRow("1.65 without PIN") << QByteArray("R310 ZQ-6DSP-V1.65") << 0 << false << true << false;
    QTest::newRow("1.64") << QByteArray("R310 ZQ-6DSP-V1.64") << 1 << true << false << false;
    QTest::newRow("1.00") << QByteArray("R310 ZQ-6DSP-V1.00") << 1 << true << false << false;
    // Versions have to compare as numbers: as text, "10.05" would sort before "1.65".
    QTest::newRow("two-digit major") << QByteArray("ZQ-6DSP-V10.05") << 1 << false << true << true;
    QTest::newRow("no number") << QByteArray("R310 ZQ-6DSP-Vx") << 1 << true << false << false;
    QTest::newRow("later parts ignored") << QByteArray("A-B-V2.10-rc") << 1 << false << true << true;
    // With fewer than three parts there is no version to judge, so the delay entry stays as it
    // was, while the PIN entry is hidden even though the flag is set.
    QTest::newRow("one part keeps a shown entry") << QByteArray("R310") << 1 << true << true << false;
    QTest::newRow("one part keeps a hidden entry") << QByteArray("R310") << 1 << false << false << false;
    // 1.70 would be high enough, but it stands in the second part and so doesn't count.
    QTest::newRow("two parts") << QByteArray("ZQ-V1.70") << 1 << false << false << false;
}

// Each row applies one record to a new bar. The PIN is taken over only when its entry is shown;
// otherwise bluetoothPin() stays empty. Version text and preset are taken from the record in every
// case.
void TestTitleBar::systemRecordGate()
{
    QFETCH(QByteArray, version);
    QFETCH(int, pinFlag);
    QFETCH(bool, delayBefore);
    QFETCH(bool, delayShown);
    QFETCH(bool, pinShown);
    WidgetTitle_2 bar;
    QVERIFY(bar.bluetoothPin().isEmpty());  // no built-in PIN
    bar.powerOnDelayAction()->setVisible(delayBefore);
    // Made visible first, so that a hidden entry afterwards is the work of applySystemData.
    bar.bluetoothPinAction()->setVisible(true);
    bar.applySystemData(systemRecord(version, quint8(pinFlag), 4));
    QCOMPARE(bar.powerOnDelayAction()->isVisible(), delayShown);
    QCOMPARE(bar.bluetoothPinAction()->isVisible(), pinShown);
    QCOMPARE(bar.bluetoothPin(), pinShown ? QString("2580") : QString());
    QCOMPARE(bar.firmwareVersionText(), QString::fromLatin1(version));
    QCOMPARE(bar.currentPreset(), 4);
    QCOMPARE(bar.presetsButton()->text(), QString("Preset: M4"));
}

// The version comes from the device and may look like markup, so the label has to show the tags as
// characters and not format them. The test also pins which record field feeds which value, as the
// names don't match.
void TestTitleBar::systemRecordTextsArePlain()
{
    WidgetTitle_2 bar;
    RV279SystemData r = systemRecord("<b>X</b>-ZQ-V1.66", 1);  // all 18 bytes used
    // sourceVolumes holds High, Bluetooth and USB in this order, which is not the order of the
    // switches. extraVolume ends up as the noise threshold and titleByte as the noise switch.
    r.sourceVolumes[0] = -3.5f;
    r.sourceVolumes[1] = 1.5f;
    r.sourceVolumes[2] = -7;
    r.extraVolume = -60;
    r.titleByte = 0;
    bar.applySystemData(r);
    QCOMPARE(bar.firmwareVersionText(), QString("<b>X</b>-ZQ-V1.66"));
    QCOMPARE(bar.versionLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(bar.sourceGainHigh(), -3.5f);
    QCOMPARE(bar.sourceGainBluetooth(), 1.5f);
    QCOMPARE(bar.sourceGainUsb(), -7.0f);
    QCOMPARE(bar.noiseAutoThreshold(), -60.0f);
    QCOMPARE(bar.noiseEnable(), 0);
}

// A marked value of 0 means that no entry has the tick. Preset 7 is past the six entries, so it is
// stored as current but marks nothing.
void TestTitleBar::recallMarks_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("marked");
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7") << 7 << 0;
}

// setCurrentPreset moves the tick in the recall menu, while currentPresetShown() keeps the 4 that
// came with the record. The store menu never gets a tick.
void TestTitleBar::recallMarks()
{
    QFETCH(int, preset);
    QFETCH(int, marked);
    WidgetTitle_2 bar;
    bar.applySystemData(systemRecord("A-B-V1.00", 0, 4));
    // Puts the tick on entry 3 first, so the loop also proves that the old mark is removed and not
    // just a new one added.
    bar.setCurrentPreset(3);
    bar.setCurrentPreset(preset);
    QCOMPARE(bar.currentPreset(), preset);
    QCOMPARE(bar.currentPresetShown(), 4);
    for (int i = 0; i < 6; ++i) {
        const QString plain = QString("  %1").arg(i + 1);
        // Entry i stands for preset i + 1: with preset 4, the entry at index 3 must read "  4 √".
        QCOMPARE(bar.recallActions().at(i)->text(), i + 1 == marked ? plain + " √" : plain);
        QCOMPARE(bar.storeActions().at(i)->text(), plain);
    }
}

// Saving and recalling are tried both by direct call and through the menu entries, where index 2
// is preset 3. Each of the four attempts must show the notice and stop there: no record, no
// signals, and preset 1 stays current.
void TestTitleBar::noPresetCommandWhileDisconnected()
{
    WidgetTitle_2 bar;
    QVERIFY(!bar.isConnected());
    QList<RequestData*> sent;
    connect(&bar, &Widget::evt_dataChanged, [&sent](RequestData* r) { sent << r; });
    QSignalSpy loading(&bar, &WidgetTitle_2::evt_tUI);
    QSignalSpy reset(&bar, &WidgetTitle_2::evt_resetUI);
    QStringList notices;
    const std::function<void()> steps[] = {
        [&bar]() { bar.on_SaveModeClick(3); },
        [&bar]() { bar.on_CallModeClick(3); },
        [&bar]() { bar.recallActions().at(2)->trigger(); },
        [&bar]() { bar.storeActions().at(2)->trigger(); },
    };
    for (const auto& step : steps) {
        // The answer is queued before the step, because the step blocks in its dialog until
        // someone closes it.
        TitleBarTest::answerNextModal([&notices](QDialog* d) {
            for (QLabel* l : d->findChildren<QLabel*>())
                notices << l->text();
        });
        step();
    }
    QCOMPARE(notices.count(DialogNotConnected::noticeText(LANGUAGE_ENGLISH)), 4);
    QCOMPARE(sent.size(), 0);
    QCOMPARE(loading.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(bar.currentPreset(), 1);
    QCOMPARE(bar.presetsButton()->text(), QString("Preset: M1"));
}

// Only the end of the whole path counts, in either case of letters, so "/tmp/a.dat.bak" still gets
// the suffix. An empty path stands for a cancelled dialog.
void TestTitleBar::saveSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("emitted");
    QTest::newRow("no suffix") << "/tmp/a" << "/tmp/a.dat";
    QTest::newRow("ends in .dat") << "/tmp/a.dat" << "/tmp/a.dat";
    QTest::newRow("ends in .DAT") << "/tmp/a.DAT" << "/tmp/a.DAT";
    QTest::newRow(".dat inside the name") << "/tmp/a.dat.bak" << "/tmp/a.dat.bak.dat";
    QTest::newRow(".dat in a folder name") << "/tmp/x.dat/a" << "/tmp/x.dat/a.dat";
    QTest::newRow("cancelled") << "" << "";
}

void TestTitleBar::saveSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, emitted);
    WidgetTitle_2 bar;
    QSignalSpy spy(&bar, &Widget::evt_saveModeFile);
    bar.on_SaveClick(path);
    // An empty expectation means no signal at all, not a signal with an empty path.
    QCOMPARE(spy.count(), emitted.isEmpty() ? 0 : 1);
    if (!emitted.isEmpty())
        QCOMPARE(spy.first().at(0).toString(), emitted);
}

// An empty path must not even trigger the reset. With a real path the reset is emitted during the
// call and the file only later from the event loop, so the pages are reset before the file's
// values arrive.
void TestTitleBar::loadReachesTheWindowAfterTheReset()
{
    WidgetTitle_2 bar;
    QStringList order;
    connect(&bar, &WidgetTitle_2::evt_LoadData_ResetUi, [&order]() { order << "reset"; });
    connect(&bar, &WidgetTitle_2::evt_loadModeFile, [&order](QString p) { order << p; });
    bar.on_CallClick(QString());
    bar.on_CallClick("/tmp/m.dat");
    // Checked without returning to the event loop, so a file signal sent directly from the call
    // would show up here and fail.
    QCOMPARE(order, QStringList({"reset"}));
    QTRY_COMPARE(order, QStringList({"reset", "/tmp/m.dat"}));
}

// Drives the file dialog through its own name field, first cancelling and then choosing a file.
// The upper-case suffix has to reach the window unchanged.
void TestTitleBar::importThroughTheMenu()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("SCENE.DAT"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    WidgetTitle_2 bar;
    QSignalSpy spy(&bar, &WidgetTitle_2::evt_loadModeFile);
    QStringList filters;
    // Cancelled: nothing reaches the window.
    TitleBarTest::answerNextModal([&filters](QDialog* d) { filters = static_cast<QFileDialog*>(d)->nameFilters(); });
    bar.on_actionScene_3();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(filters, QStringList({DialogMode::loadFilter()}));

    TitleBarTest::answerNextModal([&dir](QDialog* d) {
        auto* fd = static_cast<QFileDialog*>(d);
        fd->setDirectory(dir.path());
        auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setText("SCENE.DAT");
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. As it is
        // virtual, the file dialog's own version still runs.
        static_cast<QDialog*>(fd)->accept();
    });
    bar.on_actionScene_3();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toString(), dir.filePath("SCENE.DAT"));
}

void TestTitleBar::exportAsksAboutTheFinalName()
{
    QTemporaryDir dir;
    QFile existing(dir.filePath("old.dat"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    WidgetTitle_2 bar;
    QSignalSpy spy(&bar, &Widget::evt_saveModeFile);

    // "old" becomes old.dat, which exists: the question is about that name.
    auto saveAs = [&dir](const QString& typed, QString* question) {
        // The answer for the overwrite question is queued from inside the first answer, before
        // accept(), because accept() opens that question and waits for it. For a new name no
        // question comes, and cleanup() cancels the answer left waiting.
        TitleBarTest::answerNextModal([&dir, typed, question](QDialog* d) {
            auto* fd = static_cast<QFileDialog*>(d);
            QCOMPARE(fd->nameFilters(), QStringList({DialogMode::saveFilter()}));
            fd->setDirectory(dir.path());
            auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            edit->setText(typed);
            TitleBarTest::answerNextModal([question](QDialog* box) {
                for (QLabel* l : box->findChildren<QLabel*>())
                    *question += l->text();
                // The text is read before this click, since the click closes the box.
                if (auto* mb = qobject_cast<QMessageBox*>(box))
                    mb->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog*>(fd)->accept();
        });
    };
    QString question;
    saveAs("old", &question);
    bar.on_actionScene_4();
    QVERIFY2(question.contains("old.dat"), qPrintable(question));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toString(), dir.filePath("old.dat"));

    QString none;
    saveAs("new", &none);
    bar.on_actionScene_4();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toString(), dir.filePath("new.dat"));
    // No question for a new name.
    QVERIFY(none.isEmpty());
}

// The flags count from 0 but the pairs from 1, so bridging pair 2 sets the second flag.
void TestTitleBar::bridgeDialogStoresOnlyConfirmedStates_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QList<int>>("flags");
    QTest::newRow("OK bridges pair 2") << true << QList<int>{0, 1, 0, 0};
    QTest::newRow("Cancel keeps the flags") << false << QList<int>{0, 0, 0, 0};
}

// The switch is changed in both rows before the dialog is closed, so Cancel has a real change to
// discard. The flags are global and are cleared at the start as well, in case a failed row left
// them set.
void TestTitleBar::bridgeDialogStoresOnlyConfirmedStates()
{
    QFETCH(bool, confirm);
    QFETCH(QList<int>, flags);
    g_bridgeFlags = BridgeFlags{};
    WidgetTitle_2 bar;
    QSignalSpy changed(&bar, &WidgetTitle_2::evt_bridgeChanged);
    QString title;
    TitleBarTest::answerNextModal([confirm, &title](QDialog* d) {
        auto* bridge = qobject_cast<DialogBridge*>(d);
        QVERIFY(bridge);
        // Only noted here and compared after the dialog has closed; an empty title there means a
        // wrong size, or that the dialog was never answered.
        title = bridge->size() == QSize(613, 232) ? QString("613x232") : QString();
        bridge->pairSwitch(2)->click();
        const QString wanted = confirm ? "OK" : "Cancel";
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == wanted) {
                b->click();
                return;
            }
        }
        QFAIL("no such button");
    });
    bar.on_pushbuttonBridgeClick();
    QCOMPARE(title, QString("613x232"));
    for (int p = 0; p < kBridgePairCount; ++p)
        QCOMPARE(g_bridgeFlags.pairs[p], flags.at(p));
    QCOMPARE(changed.count(), confirm ? 1 : 0);
    g_bridgeFlags = BridgeFlags{};
}

// Chooses the low level, connects, then confirms a factory reset and watches the order: the pages
// are told to reset while the mode is still 2, and only afterwards does it become 1.
void TestTitleBar::factoryResetTakesTheHighLevelSourceAgain()
{
    WidgetTitle_2 bar;
    std::vector<std::unique_ptr<RequestData>> requests;
    std::vector<std::unique_ptr<SystemData>> systems;
    // The signals hand over records as raw pointers. The test is the receiver here, so it takes
    // ownership and frees them when the vectors go.
    connect(&bar, &Widget::evt_dataChanged, this, [&](RequestData* d) { requests.emplace_back(d); });
    connect(&bar, &Widget::evt_systemFunc, this, [&](SystemData* d, bool) { systems.emplace_back(d); });
    connect(&bar, &WidgetTitle_2::evt_tUI, this, [&](SystemData* d) { systems.emplace_back(d); });
    // The low-level input chosen on the bar.
    PushButtonSwitch* low = bar.sourceButtons().at(1);
    // sourceMode() follows this slot, so the test connects it to the switch itself before
    // clicking.
    connect(low, &QPushButton::clicked, &bar, &WidgetTitle_2::on_H_L_OptibtnClick);
    low->click();
    QCOMPARE(bar.sourceMode(), 2);
    bar.setConnectStatus(true);
    // setConnectStatus doesn't have to take effect at once, so the test waits up to five seconds.
    // Without a connection the reset couldn't be tried.
    QTRY_VERIFY_WITH_TIMEOUT(bar.isConnected(), 5000);
    // 0 is neither of the two modes used here, so the check for 2 also fails if the signal never
    // comes.
    int modeWhenPagesReset = 0;
    connect(&bar, &WidgetTitle_2::evt_Factory_Reset_Deal_Ui, this,
            [&]() { modeWhenPagesReset = bar.sourceMode(); });
    bool confirmed = false;
    TitleBarTest::answerNextModal([&](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == "OK") {
                confirmed = true;
                b->click();
                return;
            }
        }
    });
    bar.on_action_2();
    QVERIFY(confirmed);
    // The window resets its pages first; then the source is the high level.
    QCOMPARE(modeWhenPagesReset, 2);
    QCOMPARE(bar.sourceMode(), 1);
}

// The row name becomes part of the picture's name, so renaming a row also needs renamed reference
// pictures.
void TestTitleBar::shots_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("language");
    QTest::newRow("1x") << 1 << 0;
    QTest::newRow("2x") << 2 << 0;
    QTest::newRow("ru") << 1 << 2;
}

// Compares the bar, and at single size its options menu, with stored pictures. Optical is switched
// on so that the picture holds lit and unlit switches side by side.
void TestTitleBar::shots()
{
    QFETCH(int, factor);
    QFETCH(int, language);
    Host h = makeHost();
    // Connected before the language is chosen, or the signal would pass unheard and the texts
    // would stay untranslated.
    connect(h.bar, &WidgetTitle_2::evt_languageChanged, h.bar, &WidgetTitle_2::retranslate);
    if (language == 2)
        h.bar->on_action_7();
    else
        h.bar->switchToEnglish();
    h.window->setStyleSheet("Widget{background-color:#0C101B;}");
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    h.bar->sourceButtons().at(2)->click();
    h.window->resize(1200 * factor, 700 * factor);
    h.bar->resize(1200 * factor, 85 * factor);
    // Lets pending layout and style events run, so the picture shows the bar in its final state.
    QCoreApplication::processEvents();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    DSP_COMPARE_SHOT(h.bar, "dlg_titlebar_" + tag);
    if (factor == 1) {
        QMenu* menu = h.bar->optionsMenu();
        // The menu was never opened, so it has to be given its proper size before it is drawn.
        menu->adjustSize();
        DSP_COMPARE_SHOT(menu, "dlg_titlebar_options_menu_" + tag);
    }
}

// Generates main() with an application object and runs the class. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTitleBar)
#include "test_titlebar.moc"
