/*
 * Runs the title bar of the amplifier window: dragging and window buttons, input source switches,
 * presets, mode files, language and connection state. User actions leave as heap records through
 * evt_dataChanged, evt_systemFunc and evt_tUI, or as plain signals for the rest of the interface;
 * applySystemData, applySourceFlags and the setters carry the amplifier's state back into the
 * widgets. The build methods must run before a language is chosen, because on_action_6 and
 * retranslate write to the widgets and actions without checking most of them. The current language
 * and the shown preset number are shared state that showPresetNumber turns into the preset
 * button's text.
 */
#include "mainwindow/WidgetTitle_2.h"
#include "widgets/SheetFontSplit.h"

#include "app/DeviceTextCodec.h"
#include "app/GlobalFlags.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/RV279SystemData.h"
#include "mainwindow/EmbeddedLogoSlot.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogNotConnected.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/FirmwareVersionGate.h"
#include "mainwindow/TitleRequests.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLibraryInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <cstring>

namespace {
const char* const kPeqStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:rgba(255, 255, 255, 1);}"
    "QPushButton:hover{border-image:url(:/res/img/K64_PC/btn_PEQ_move.png);}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:rgba(255, 255, 255, 1);}";
const char* const kSourceOnStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_cm_click2.png);color:rgba(255, 255, 255, 1);"
    "font-size:12px;}";
const char* const kSourceOffStyle =
    "QPushButton{background-color: transparent;color:rgba(255, 255, 255, 1);font-size:12px;}";
const char* const kArrowStyle = "QLabel{border-image:url(:/res/img/K64_PC/dropDown.png);}";
const char* const kEnglishFile = ":/res/tr/english2.qm";
const char* const kRussianFile = ":/res/tr/Russian.qm";
}

WidgetTitle_2::WidgetTitle_2(Widget* parent) : Widget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    buildButtons();
    buildSources();
    buildHiddenControls();
    buildMenus();
    // resizeEvent uses the connect button, the source switches and the menus without null checks,
    // so all of them have to exist before the bar can receive its first resize.
    resize(kDesignWidth, kDesignHeight);

    m_inputOutputButton = new QPushButton(this);
    m_inputOutputButton->setGeometry(898, 29, 66, 22);
    m_inputOutputButton->setText(tr("输出设置"));
    m_inputOutputButton->setCheckable(true);
    m_inputOutputButton->setChecked(false);
    m_inputOutputButton->setStyleSheet(StyleSheetMap["WidgetTitleInputAndOutputButton"]);
    connect(m_inputOutputButton, &QPushButton::clicked, this,
            &WidgetTitle_2::on_pushbuttonInputAndOutputSettingClicked);
    m_inputOutputButton->hide();

    // Only a starting value: applySystemData and on_noiseEnable replace it.
    m_noiseEnable = 3;
    m_noiseThresholdAction->setEnabled(true);

    // This timer and m_maxMinTimer have no parent, so the destructor deletes them. m_tipsTimer is
    // a child of the bar and goes with it.
    m_pSDPTimer = new QTimer;
    connect(m_pSDPTimer, &QTimer::timeout, this, &WidgetTitle_2::on_pSDPenable);
    m_maxMinTimer = new QTimer;
    connect(m_maxMinTimer, &QTimer::timeout, this, &WidgetTitle_2::on_max_mintimer);
    m_tipsTimer = new QTimer(this);
    m_tipsTimer->setSingleShot(true);
    connect(m_tipsTimer, &QTimer::timeout, this, &WidgetTitle_2::on_timeoutTips);

    // Runs before retranslate so that the English translator is already installed when retranslate
    // looks its texts up. A creator can connect its slots only after the constructor returns, and
    // so misses the evt_languageChanged emitted here.
    on_action_6();
    retranslate(LANGUAGE_ENGLISH);
    // on_action_6 has just cleared m_chineseLabels, so the second text of each pair is the one
    // taken here.
    m_presetSaveAction->setText(m_chineseLabels ? tr(" 保存") : tr(" Save"));
    m_presetLoadAction->setText(m_chineseLabels ? tr(" 调用") : tr(" Load"));
}

// The translators are members, while the application keeps plain pointers to the installed ones,
// so they are taken out before the members are destroyed. Removing one that is not installed has
// no effect.
WidgetTitle_2::~WidgetTitle_2()
{
    delete m_pSDPTimer;
    delete m_maxMinTimer;
    QCoreApplication::removeTranslator(&m_qtRussianTranslator);
    QCoreApplication::removeTranslator(&m_russianTranslator);
    QCoreApplication::removeTranslator(&m_translator);
}

void WidgetTitle_2::buildButtons()
{
    m_bridgeButton = new PushButtonSystem(this);
    m_saveButton = new PushButtonSystem(this);
    m_callButton = new PushButtonSystem(this);
    m_saveButton->hide();
    m_callButton->hide();
    PushButtonSystem::setup(m_bridgeButton, tr("桥接"), 1036, 28, 49, 24, StyleSheetMap["WidgetTitleButton"]);
    PushButtonSystem::setup(m_saveButton, tr("保存"), 1094, 29, 47, 25, QString::fromLatin1(kPeqStyle));
    PushButtonSystem::setup(m_callButton, tr("调用"), 1145, 29, 47, 25, QString::fromLatin1(kPeqStyle));
    connect(m_bridgeButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonBridgeClick);
    connect(m_saveButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonSaveClick);
    connect(m_callButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonCallClick);
    m_bridgeButton->hide();

    m_optionsButton = new PushButtonTitle(this);
    m_presetsButton = new PushButtonTitle(this);
    // The row of menus and sources sits at y 30: at 1.5x, rounding keeps its
    // last row above the pages (which start at 56 and lie over the bar).
    PushButtonTitle::setup(m_optionsButton, tr(" 选项"), 1100, 30, 87, 25, QString());
    PushButtonTitle::setup(m_presetsButton, tr(" Presets"), 959, 30, 100, 25, QString());
    // Split as every resize sets them: a new width changes their fonts only.
    SheetFontSplit::setOwnSheet(m_optionsButton, StyleSheetMap["WidgetTitleMenu"]);
    SheetFontSplit::setOwnSheet(m_presetsButton, StyleSheetMap["WidgetTitleMenu"]);
    m_presetsArrow = new Label(this);
    Label::setup(m_presetsArrow, QString(), 1033, 31, 20, 20, QString::fromLatin1(kArrowStyle));
    // The arrow covers x 1033 to 1053 of a button that spans 959 to 1059. Letting mouse events
    // through keeps that part of the button clickable; the options arrow needs the same.
    m_presetsArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_optionsArrow = new Label(this);
    Label::setup(m_optionsArrow, QString(), 1160, 31, 20, 20, QString::fromLatin1(kArrowStyle));
    m_optionsArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Must be created before buildSources runs: later children are stacked above earlier ones, so
    // the switches lie on top of this strip. Its width of 492 leaves room for five switches of 98,
    // 490 in all, from the same x of 255.
    m_sourceBackground = new Label(this);
    Label::setup(m_sourceBackground, QString(), 255, 30, 492, 25,
                 QStringLiteral("QLabel{border-image:url(:/res/img/K64_PC/btn_background1.png);}"));
}

void WidgetTitle_2::buildSources()
{
    // One row per switch. The button field is the address of the member to fill, which lets a
    // single loop create, store and wire all of them.
    struct Source {
        PushButtonSwitch** button;
        const char* text;
        int x;
        uint16_t requestId;
    };
    // List order High, Low, Optical, Bluetooth, USB; on screen USB comes
    // before Bluetooth.
    const Source sources[] = {
        {&m_highButton, QT_TR_NOOP(" High Input"), 255, 1},
        {&m_lowButton, QT_TR_NOOP(" Low Input"), 353, 2},
        {&m_opticalButton, QT_TR_NOOP(" Optical"), 451, 3},
        {&m_bluetoothButton, QT_TR_NOOP(" Bluetooth"), 647, 4},
        {&m_usbButton, QT_TR_NOOP(" USB"), 549, 4},
    };
    // The row order becomes the index in m_sourceButtons, which evt_Route_Btn_Click reports,
    // mirrorSourceClick accepts and the table in setSourceFromDevice yields. Reordering the rows
    // means changing those together; the screen position depends on x alone, in steps of 98 (255,
    // 353, 451, 549, 647).
    for (const Source& s : sources) {
        auto* b = new PushButtonSwitch(this);
        *s.button = b;
        m_sourceButtons.append(b);
        connect(b, &QPushButton::clicked, this, &WidgetTitle_2::on_H_L_OptibtnClick_New);
        // QT_TR_NOOP only marked the texts for translation; the lookup itself happens in this tr()
        // call.
        PushButtonSwitch::setup(b, tr(s.text), s.x, 30, 98, 25, QString::fromLatin1(kSourceOnStyle),
                                QString::fromLatin1(kSourceOffStyle), 1, 0, {false, s.requestId, 2});
    }
    // Starts in a state that the click handler would also allow, as High and Low must not both be
    // on.
    m_highButton->setValue(1);
    m_lowButton->setValue(0);

    m_routeButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_routeButton, tr("路由设置"), 968, 29, 66, 22, StyleSheetMap["WidgetTitleRoute_ON"],
                            StyleSheetMap["WidgetTitleRoute_OFF"], 1, 0, {});
    connect(m_routeButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonRouteClick);
    m_routeButton->hide();

    m_connectButton = new PushButtonConnect(this);
    // Its last row above the pages, which start at 56 and lie over the bar.
    PushButtonConnect::setup(m_connectButton, QString(), 134, 28, 98, 28);
    m_connectButton->setDisconnectedStyle(StyleSheetMap["WidgetTitleDisconnect"]);
}

void WidgetTitle_2::buildHiddenControls()
{
    m_usbCombo = new Combobox(this);
    m_usbCombo->hide();
    Combobox::setup(m_usbCombo, QString(), 318, 30, 98, 23, QString(), {});
    connect(m_usbCombo, &Combobox::evt_indexChanged, this, &WidgetTitle_2::on_ComboboxUSBIndex);
    // Forwarded signal to signal, so a listener connected to the bar also receives what the
    // connect button emits, with the same arguments.
    connect(m_connectButton, &PushButton::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_connectButton, &PushButton::evt_systemFunc, this, &Widget::evt_systemFunc);

    m_logoLabel = new Label(this);
    Label::setup(m_logoLabel, QString(), 45, 30, 78, 24, StyleSheetMap["WidgetTitleLogo"]);
    m_minButton = new PushButtonTitle(this);
    m_maxButton = new PushButtonTitle(this);
    m_closeButton = new PushButtonTitle(this);
    PushButtonTitle::setup(m_minButton, QString(), 1101, 4, 27, 22, StyleSheetMap["WidgetTitleSmall"]);
    PushButtonTitle::setup(m_maxButton, QString(), 1131, 4, 27, 22, StyleSheetMap["WidgetTitleBig"]);
    PushButtonTitle::setup(m_closeButton, QString(), 1161, 4, 27, 22, StyleSheetMap["WidgetTitleClose"]);
    // The three buttons share one slot, which tells them apart by sender().
    for (PushButtonTitle* b : {m_minButton, m_maxButton, m_closeButton})
        connect(b, &QPushButton::clicked, this, &WidgetTitle_2::onClicked);

    m_versionLabel = new Label(this);
    Label::setup(m_versionLabel, m_firmwareVersionText, 10, 30, 200, 29,
                 QStringLiteral("Label{font-family:Microsoft YaHei;font-size:10px;color:#1A1A1A;}"));
    // The text is later replaced by one from the amplifier's record, which must be shown literally
    // and not be read as markup.
    m_versionLabel->setTextFormat(Qt::PlainText);
    m_versionLabel->hide();
    m_logoPictureLabel = new Label(this);
    Label::setup(m_logoPictureLabel, QString(), 452, 5, 300, 50, QString());
    // It lies over the source switches; clicks must still reach them.
    m_logoPictureLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lowPriorityLabel = new Label(this);
    m_highPriorityLabel = new Label(this);
    Label::setup(m_lowPriorityLabel, tr("低优先级音源"), 682, 33, 80, 16, StyleSheetMap["WidgetTitleLabel"]);
    Label::setup(m_highPriorityLabel, tr("高优先级音源"), 465, 33, 80, 16, StyleSheetMap["WidgetTitleLabel"]);
    m_lowPriorityCombo = new Combobox(this);
    m_highPriorityCombo = new Combobox(this);
    // The item order is the index written to the amplifier and also the order of the analog array
    // in setSourceIndexes: 0 high level, 1 low level, 2 optical. Keep the three in step.
    Combobox::setup(m_lowPriorityCombo, QString(), 762, 30, 88, 22, QString(),
                    {tr(" 高电平"), tr(" 低电平"), tr(" 光纤")});
    Combobox::setup(m_highPriorityCombo, QString(), 544, 30, 88, 22, QString(), {tr(" 蓝牙")});
    // The list type is spelled out because labels and combo boxes are different pointer types,
    // from which a plain braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_lowPriorityLabel, m_highPriorityLabel,
                                                       m_lowPriorityCombo, m_highPriorityCombo})
        w->hide();
    // Connected after the items are filled, so an index change during setup cannot reach slots
    // that write to the amplifier.
    connect(m_lowPriorityCombo, &Combobox::evt_indexChanged, this, &WidgetTitle_2::on_coboboxIndex);
    connect(m_highPriorityCombo, &Combobox::evt_indexChanged, this, &WidgetTitle_2::on_coboboxHighIndex);

    m_lowPriorityLamp = new Label(this);
    m_highPriorityLamp = new Label(this);
    Label::setup(m_lowPriorityLamp, QString(), 655, 32, 20, 20, StyleSheetMap["WidgetTitleLabel_ON"]);
    Label::setup(m_highPriorityLamp, QString(), 438, 32, 20, 20, StyleSheetMap["WidgetTitleLabel_OFF"]);
    m_lowPriorityLamp->hide();
    m_highPriorityLamp->hide();

    m_dspEnableSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_dspEnableSwitch, QString(), 925, 3, 70, 23, StyleSheetMap["PushButtonDSP_on"],
                            StyleSheetMap["PushButtonDSP_off"], 1, 0, {true, RV278_System_DSPEnable, 2});
    m_dspEnableLabel = new Label(this);
    Label::setup(m_dspEnableLabel, QStringLiteral("DSP:"), 895, 10, 40, 12, StyleSheetMap["LabelText"]);
    connect(m_dspEnableSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetTitle_2::on_SwitchChanged_DSP);
    m_dspEnableLabel->hide();
    m_dspEnableSwitch->hide();
    m_tipsLabel = new Label(this);
    Label::setup(m_tipsLabel, QStringLiteral("DSP:"), 1000, 10, 100, 12, StyleSheetMap["styleLabelWarn"]);
    m_tipsLabel->hide();
}

// ---- window chrome ----

void WidgetTitle_2::closeOnScreenKeyboard(bool request)
{
    // The global flag is raised for presses and releases on the bar itself. Maximising passes
    // false and only drops the focus and hides the input method.
    if (request)
        KeyboardCloseRequest = true;
    clearFocusLater();
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->hide();
}

void WidgetTitle_2::clearFocusLater()
{
    clearFocus();
    // The second pass 100 ms later catches focus that returned to the bar in the meantime. Passing
    // the bar as context object cancels the call if the bar is destroyed first.
    QTimer::singleShot(100, Qt::PreciseTimer, this, [this]() { clearFocus(); });
}

void WidgetTitle_2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Where the window system moves windows itself (Wayland allows nothing
    // else), hand the drag to it; otherwise follow the mouse.
    QWindow* handle = window()->windowHandle();
    // startSystemMove() returns false where the platform cannot take the drag over, and a window
    // without a handle cannot ask for it. Only in those two cases does mouseMoveEvent move the
    // window itself.
    m_dragging = !(handle && handle->startSystemMove());
    m_dragLastX = qRound(event->screenPos().x());
    m_dragLastY = qRound(event->screenPos().y());
    closeOnScreenKeyboard(true);
}

void WidgetTitle_2::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int x = qRound(event->screenPos().x());
    const int y = qRound(event->screenPos().y());
    QWidget* w = window();
    // Moves by the step since the last event, not by the distance from the press. With the last
    // point at (400, 300) and the mouse now at (410, 295), the window shifts by (10, -5), and the
    // new point becomes the base for the next step.
    w->move(w->pos() + QPoint(x - m_dragLastX, y - m_dragLastY));
    m_dragLastX = x;
    m_dragLastY = y;
}

void WidgetTitle_2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    closeOnScreenKeyboard(true);
}

void WidgetTitle_2::mouseDoubleClickEvent(QMouseEvent*)
{
    // Goes through a real click because onClicked decides by sender(); a direct call to the slot
    // would not identify the maximise button.
    m_maxButton->click();
}

void WidgetTitle_2::focusInEvent(QFocusEvent* event)
{
    Widget::focusInEvent(event);
    // The bar does not keep keyboard focus. The test comes after the base handler, which may
    // already have passed the focus on.
    if (hasFocus())
        clearFocus();
}

void WidgetTitle_2::onClicked()
{
    QWidget* w = window();
    QObject* from = sender();
    if (from == m_minButton) {
        w->showMinimized();
    } else if (from == m_maxButton) {
        // Reads the window's actual state instead of a stored flag, so it also toggles correctly
        // after the window system has maximised or restored the window.
        if (w->isMaximized())
            w->showNormal();
        else
            w->setWindowState(Qt::WindowMaximized);
        closeOnScreenKeyboard(false);
    } else if (from == m_closeButton) {
        // The program ends through its normal shutdown: the event loop returns
        // and start-up code takes the device link down before the window,
        // also while another top-level window (a log window) is open.
        if (w->close())
            QCoreApplication::quit();
    }
}

bool WidgetTitle_2::eventFilter(QObject* watched, QEvent* event)
{
    // Both events can change whether the window is maximised, so the button is refreshed.
    // Returning true ends the event here: the watched object's own handlers do not receive it.
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
        updateMaximizeButton();
        return true;
    }
    return Widget::eventFilter(watched, event);
}

void WidgetTitle_2::updateMaximizeButton()
{
    const bool maximized = window()->isMaximized();
    m_maxButton->setToolTip(maximized ? QStringLiteral("Restore") : QStringLiteral("Maximize"));
    m_maxButton->setProperty("maximizeProperty", maximized ? "restore" : "maximize");
    // A changed dynamic property does not by itself make Qt evaluate the style sheet again.
    // Setting the style anew does, so that rules depending on maximizeProperty pick the matching
    // picture.
    m_maxButton->setStyle(QApplication::style());
}

void WidgetTitle_2::resizeEvent(QResizeEvent* event)
{
    // Repeats the change for the state the button is already in, so that its look is set again for
    // the new width. Any status other than the two named ones counts as connecting.
    switch (m_connectButton->status()) {
    case CONNECT_STATUS_DISCONNECT:
        m_connectButton->changeDisconnect();
        break;
    case CONNECT_STATUS_CONNECT:
        m_connectButton->changeConnect();
        break;
    default:
        m_connectButton->changeConnecting();
        break;
    }
    // Split: a new width changes their fonts, not their style.
    const QString menuStyle = StyleSheetMap["WidgetTitleMenu"];
    SheetFontSplit::setOwnSheet(m_presetsButton, menuStyle);
    SheetFontSplit::setOwnSheet(m_optionsButton, menuStyle);
    // The menus take the width's sheet as they drop down (styleMenu).
    for (QMenu* m : {m_presetsMenu, m_optionsMenu, m_languageMenu}) {
        // Restyling is limited to a menu that is open during the resize; the closed ones get their
        // sheet when they next drop down.
        if (m->isVisible())
            SheetFontSplit::setOwnSheet(m, menuSheet());
    }
    const QString on = StyleSheetMap["WidgetTitleBtn_ON"];
    const QString off = StyleSheetMap["WidgetTitleBtn_OFF"];
    for (PushButtonSwitch* b : qAsConst(m_sourceButtons)) {
        // Read before the sheets are exchanged and written back afterwards, so that each switch
        // shows the new sheet belonging to the state it already had.
        const int value = b->value();
        b->setStyles(on, off);
        b->setValue(uint8_t(value));
    }
    // Any width other than the design width counts as scaled, a smaller one included. The flag is
    // handed to dialogs such as DialogNotConnected.
    m_isScaled = width() / double(kDesignWidth) != 1.0;
    Widget::resizeEvent(event);
    // A menu drops down at least as wide as the button it hangs from (as
    // the re-layout above left it).
    m_presetsMenu->setMinimumWidth(m_presetsButton->width());
    m_optionsMenu->setMinimumWidth(m_optionsButton->width());
}

void WidgetTitle_2::applyEmbeddedLogo()
{
    // Hidden first, so that the label stays out of sight when there is no image to show.
    m_logoPictureLabel->hide();
    const QImage image = EmbeddedLogoSlot::image();
    if (image.isNull())
        return;
    // Stretched to exactly the label's size, ignoring proportions, because a pixmap used as a
    // brush would repeat if it were smaller and be cut off if it were larger.
    const QPixmap pixmap = QPixmap::fromImage(
        image.scaled(m_logoPictureLabel->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The picture is painted as the label's background, and the palette brush takes effect only
    // with automatic background filling switched on.
    m_logoPictureLabel->setAutoFillBackground(true);
    QPalette palette;
    palette.setBrush(m_logoPictureLabel->backgroundRole(), QBrush(pixmap));
    m_logoPictureLabel->setPalette(palette);
    m_logoPictureLabel->show();
}

void WidgetTitle_2::on_pSDPenable() {}

void WidgetTitle_2::on_max_mintimer()
{
    // The timer is not single-shot; stopping it here turns each start into one evt_max_minChanged.
    m_maxMinTimer->stop();
    emit evt_max_minChanged();
}

// ---- connection ----

void WidgetTitle_2::setConnectStatus(bool connected)
{
    m_connectButton->on_statusChanged(connected);
}

bool WidgetTitle_2::isConnected() const
{
    // An attempt still in progress does not count as connected, so preset commands stay blocked
    // until the status is final.
    return m_connectButton->status() == CONNECT_STATUS_CONNECT;
}

void WidgetTitle_2::setConnectButtonEnabled(bool enabled)
{
    m_connectButton->setEnabled(enabled);
}

uint8_t WidgetTitle_2::connectFlag() const
{
    return m_connectButton->connectedByClick() ? 1 : 0;
}

void WidgetTitle_2::fillUsbCombo(int count)
{
    // Emptied before the count is looked at, so zero or a negative count leaves the list empty
    // instead of keeping old entries.
    m_usbCombo->clear();
    if (count <= 0)
        return;
    QStringList items;
    // The texts count from 1 but the index from 0: with two devices the entries are USB1 and USB2,
    // and choosing USB2 stores device index 1.
    for (int i = 1; i <= count; ++i)
        items << QStringLiteral("USB%1").arg(i);
    m_usbCombo->addItems(items);
}

void WidgetTitle_2::on_ComboboxUSBIndex(int index)
{
    qDebug() << "on_ComboboxUSBIndex" << index;
    UIGlobalConfig::instance()->setUsbDeviceIndex(index);
}

// ---- sources ----

void WidgetTitle_2::on_H_L_OptibtnClick_New(bool)
{
    // Only High and Low exclude each other; Optical, Bluetooth and USB may be on beside them.
    // Turning one of the pair off does not turn the other on, so both can be off. The value of c
    // is the switch's place in m_sourceButtons.
    int c = 0;
    for (int i = 0; i < m_sourceButtons.size(); ++i) {
        PushButtonSwitch* b = m_sourceButtons.at(i);
        if (b != sender())
            continue;
        c = i;
        if (b == m_highButton && b->isOn())
            m_lowButton->setValue(0);
        else if (b == m_lowButton && b->isOn())
            m_highButton->setValue(0);
    }
    // Suppressed while mirrorSourceClick replays a click, so that the replay is not reported as a
    // new one.
    if (m_echoRouteClicks)
        emit evt_Route_Btn_Click(c, m_sourceButtons.at(c)->value());
}

void WidgetTitle_2::mirrorSourceClick(int num)
{
    // value() gives a null pointer for an index outside the list, where at() would assert; such a
    // click is ignored.
    PushButtonSwitch* b = m_sourceButtons.value(num);
    if (!b)
        return;
    // The emitted signal runs on_H_L_OptibtnClick_New directly, so the flag covers exactly this
    // one replay. Without it, a listener that answers evt_Route_Btn_Click by mirroring it back
    // would start an endless exchange.
    m_echoRouteClicks = false;
    emit b->clicked(false);
    m_echoRouteClicks = true;
}

void WidgetTitle_2::on_H_L_OptibtnClick(bool)
{
    qDebug() << "on_H_L_OptibtnClick() ";
    PushButtonSwitch* buttons[] = {m_highButton, m_lowButton, m_opticalButton};
    const char* logs[] = {"H_Source on_yes", "L_Source on_yes", "Optical on_yes"};
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        if (sender() != buttons[i])
            continue;
        // m_sourceMode counts from 1 while the byte sent counts from 0: a click on Low gives mode
        // 2 and sends 1. The inner loop then leaves only the clicked switch of the three on.
        m_sourceMode = i + 1;
        value = i;
        qDebug() << logs[i];
        for (int k = 0; k < 3; ++k) {
            if (k == i)
                buttons[k]->setOn();
            else
                buttons[k]->setOff();
        }
    }
    sendByte(MODULE_LOW_PRIORITY_SOURCE, uint8_t(value));
    qDebug() << "on_H_L_OptibtnClick = " << value;
    m_sourceGuard = true;
    QTimer::singleShot(2000, this, [this]() { m_sourceGuard = false; });
}

void WidgetTitle_2::setSourceFromDevice(int sourceType, uint8_t value)
{
    // Translates the device's source type into a position in m_sourceButtons: 0 is Bluetooth, 1
    // and 2 are High, 3 is Low, 4 is Optical and 5 is USB. Type 5, for instance, yields index 4. A
    // type outside 0 to 5 falls back to index 0, High.
    static const int kIndex[] = {3, 0, 0, 1, 2, 4};
    const int i = sourceType >= 0 && sourceType <= 5 ? kIndex[sourceType] : 0;
    // setValue is silent: no click handling, no exclusion, nothing sent.
    m_sourceButtons.at(i)->setValue(value);
}

void WidgetTitle_2::sendByte(int moduleId, uint8_t value)
{
    emit evt_dataChanged(TitleRequests::writeByte(moduleId, value, PAYLOAD_U8));
}

void WidgetTitle_2::on_coboboxIndex(int index)
{
    sendByte(MODULE_LOW_PRIORITY_SOURCE, uint8_t(index));
    qDebug() << "on_coboboxIndex = " << index;
    emit evt_soundSourceChanged(index);
}

void WidgetTitle_2::on_coboboxIndex1(int index)
{
    // Differs from on_coboboxIndex only in the module written to; listeners receive the same
    // evt_soundSourceChanged.
    sendByte(MODULE_SOURCE_SELECT_2, uint8_t(index));
    qDebug() << "on_coboboxIndex = " << index;
    emit evt_soundSourceChanged(index);
}

void WidgetTitle_2::on_coboboxHighIndex(int index)
{
    // Writes to the amplifier but, unlike the two handlers above, does not announce a changed
    // sound source.
    sendByte(MODULE_HIGH_PRIORITY_SOURCE, uint8_t(index));
    qDebug() << "on_coboboxHighIndex = " << index;
}

void WidgetTitle_2::setLowPriorityIndex(int index)
{
    m_lowPriorityCombo->setIndex(index);
}

void WidgetTitle_2::setSourceIndex(int index)
{
    // Passes the high priority box's present index back in, so that only the low priority choice
    // changes. The first argument is not used.
    setSourceIndexes(0, m_highPriorityCombo->currentIndex(), index);
}

void WidgetTitle_2::setSourceIndexes(int, int highIndex, int lowIndex)
{
    m_highPriorityCombo->setIndex(highIndex);
    m_lowPriorityCombo->setIndex(lowIndex);
    PushButtonSwitch* analog[] = {m_highButton, m_lowButton, m_opticalButton};
    // The boxes are already set at this point; an index outside 0 to 2 has no matching switch and
    // leaves all three as they are. Inside the range exactly one ends up on: index 1 gives High
    // off, Low on, Optical off.
    if (lowIndex < 0 || lowIndex > 2)
        return;
    for (int k = 0; k < 3; ++k) {
        if (k == lowIndex)
            analog[k]->setOn();
        else
            analog[k]->setOff();
    }
}

// ---- route, DSP and view ----

void WidgetTitle_2::on_pushbuttonRouteClick()
{
    qDebug() << "路由设置";
    emit evt_routeSwitch(m_routeButton->value() != 0);
}

void WidgetTitle_2::setRouteEnabled(bool enabled)
{
    // Switching off goes through click() so that on_pushbuttonRouteClick tells the listeners. It
    // has to come before setEnabled(false), because click() does nothing on a disabled button.
    if (m_routeButton->isOn() && !enabled)
        m_routeButton->click();
    m_routeButton->setEnabled(enabled);
    m_lowPriorityCombo->setEnabled(enabled);
}

void WidgetTitle_2::on_SwitchChanged_DSP()
{
    qDebug() << "WidgetTitle_2::on_SwitchChanged_DSP()";
    const int value = m_dspEnableSwitch->value();
    // Module id and payload type are read from the switch, which received them at setup, so the
    // write follows any change made there.
    emit evt_dataChanged(TitleRequests::writeByte(m_dspEnableSwitch->requestId(), uint8_t(value),
                                                  m_dspEnableSwitch->requestKind()));
    qDebug() << "on_SwitchChanged_DSP" << value;
    // The record above is meant for the amplifier; this signal tells the interface about the same
    // change.
    emit evt_DSPSwitch(value);
}

void WidgetTitle_2::setDspSwitchState(uint8_t value)
{
    m_dspEnableSwitch->setValue(value);
}

void WidgetTitle_2::dspShowTips(int msec, const QString& text)
{
    // A time of zero or less leaves the tip up until a later call with a positive time. Starting a
    // running timer begins its interval again: a 5000 ms tip replaced after one second by a 3000
    // ms tip disappears at four seconds.
    qDebug() << "WidgetTitle_2::dspShowTips";
    m_tipsLabel->setText(text);
    m_tipsLabel->show();
    // One timer: a lasting tip is not hidden by the run-out of an earlier one.
    if (msec > 0)
        m_tipsTimer->start(msec);
    else
        m_tipsTimer->stop();
}

void WidgetTitle_2::on_timeoutTips()
{
    m_tipsLabel->hide();
}

void WidgetTitle_2::on_pushbuttonInputAndOutputSettingClicked()
{
    const bool checked = m_inputOutputButton->isChecked();
    if (m_chineseLabels)
        m_inputOutputButton->setText(checked ? tr("输入设置") : tr("输出设置"));
    else
        m_inputOutputButton->setText(checked ? tr("Input") : tr("Output"));
    emit evt_inputAndOutputClicked(checked);
    // The route switch is unavailable while this button is checked, so it is both disabled and
    // turned off. Going back only enables it again; the earlier on state is not restored.
    if (checked) {
        m_routeButton->setEnabled(false);
        m_routeButton->setValue(0);
        m_routeButton->setOff();
        emit evt_routeDisabled(true);
    } else {
        m_routeButton->setEnabled(true);
        emit evt_routeDisabled(false);
    }
}

void WidgetTitle_2::markCurrentViewCached()
{
    // Read once into a local, so that the two flags stay opposites even if the global changes
    // between the assignments.
    const bool input = InputViewFlag.load();
    m_inputViewCached = input;
    m_outputViewCached = !input;
}

// ---- the amplifier's records ----

void WidgetTitle_2::showPresetNumber()
{
    // Callers update m_currentPresetShown and, on a language change, m_current_language first.
    // Number 3 reads "Preset: M3" in English, while a language other than English or Russian shows
    // the bare number.
    switch (m_current_language) {
    case LANGUAGE_ENGLISH:
        m_presetsButton->setText(QStringLiteral("Preset: M%1").arg(m_currentPresetShown));
        break;
    case LANGUAGE_RUSSIAN:
        m_presetsButton->setText(QStringLiteral("Пресет: M%1").arg(m_currentPresetShown));
        break;
    default:
        m_presetsButton->setText(QString::number(m_currentPresetShown));
        break;
    }
}

void WidgetTitle_2::applySystemData(const RV279SystemData& record)
{
    m_firmwareVersionText = QString::fromUtf8(record.firmwareVersionText());
    m_sourceGainHigh = record.sourceVolumes[0];
    m_sourceGainBluetooth = record.sourceVolumes[1];
    m_sourceGainUsb = record.sourceVolumes[2];
    m_noiseAutoThreshold = record.extraVolume;
    m_versionLabel->setText(m_firmwareVersionText);
    m_versionLabel->hide();
    m_noiseEnable = record.titleByte;
    // The save and recall handlers set both numbers ahead of any answer; the amplifier's record
    // replaces them here and so has the last word.
    m_currentPreset = m_currentPresetShown = record.currentPreset;
    qDebug() << " m_current_language-------" << m_current_language;
    showPresetNumber();

    const FirmwareVersionGate::Verdict verdict = FirmwareVersionGate::judge(m_firmwareVersionText);
    const bool gateOpen = verdict == FirmwareVersionGate::Open;
    // A text without a version part says nothing about the feature, so the power-on delay entry
    // keeps its present visibility. Otherwise the gate's verdict shows or hides it.
    if (verdict != FirmwareVersionGate::NoVersionPart) {
        qDebug() << "检测到的版本号------------" << FirmwareVersionGate::versionNumber(m_firmwareVersionText);
        m_powerOnDelayAction->setVisible(gateOpen);
    }
    qDebug() << " BluetoothPINFlag----------------" << record.BluetoothPINFlag;
    // The PIN entry needs both an open gate and a nonzero flag. Without a version part the gate
    // does not count as open, so this entry is hidden even though the delay entry was left alone.
    if (gateOpen && record.BluetoothPINFlag != 0) {
        qDebug() << "显示BluetoothPIN--------------";
        // Copies the field at its full fixed length, so it need not end in a zero byte; finding
        // the text within it is left to the decoder.
        m_bluetoothPin = DeviceTextCodec::decode(QByteArray(record.bluetoothPin, sizeof record.bluetoothPin));
        m_bluetoothPinAction->setVisible(true);
        qDebug() << "PIN***************";
    } else {
        m_bluetoothPinAction->setVisible(false);
        qDebug() << "隐藏BluetoothPIN--------------";
    }
}

void WidgetTitle_2::applySourceFlags(const uint8_t* payload)
{
    m_sourceActive = payload[1];
    // With 1 in this byte only m_sourceActive changes. Any other value moves the lit lamp from low
    // to high priority and selects the source named by byte 2, so the payload must hold at least
    // three bytes.
    if (payload[1] == 1)
        return;
    m_lowPriorityLamp->setStyleSheet(StyleSheetMap["WidgetTitleLabel_OFF"]);
    m_highPriorityLamp->setStyleSheet(StyleSheetMap["WidgetTitleLabel_ON"]);
    m_highPriorityCombo->setIndex(payload[2]);
}

// ---- presets and mode files ----

void WidgetTitle_2::setCurrentPreset(int n)
{
    m_currentPreset = n;
    // Rewrites all six entries in both menus first, which removes an earlier tick without having
    // to know where it was.
    for (int i = 0; i < 6; ++i) {
        m_recallActions.at(i)->setText(QStringLiteral("  %1").arg(i + 1));
        m_storeActions.at(i)->setText(QStringLiteral("  %1").arg(i + 1));
    }
    // Only the recall menu carries the tick: 3 gives "  3 √". A number outside 1 to 6 leaves no
    // entry ticked. The preset button's text is not touched, as it follows m_currentPresetShown.
    if (n >= 1 && n <= 6)
        m_recallActions.at(n - 1)->setText(QStringLiteral("  %1 √").arg(n));
}

bool WidgetTitle_2::amplifierConnected()
{
    // More than a query: when there is no connection it blocks in a modal notice before returning
    // false. Preset handlers call it first, so a refused command changes neither the display nor
    // the stored number.
    if (isConnected())
        return true;
    qDebug() << "preset command dropped: not connected";
    auto* notice = new DialogNotConnected(m_current_language, m_isScaled, this);
    notice->exec();
    notice->deleteLater();
    return false;
}

void WidgetTitle_2::on_action_save()
{
    qDebug() << "on_action_save";
    on_pushbuttonSaveClick();
}

void WidgetTitle_2::on_action_call()
{
    qDebug() << "on_action_call";
    on_pushbuttonCallClick();
}

void WidgetTitle_2::on_SaveModeClick(int num)
{
    if (!amplifierConnected())
        return;
    // Shown at once, without waiting for the amplifier to confirm the store.
    m_currentPreset = m_currentPresetShown = num;
    showPresetNumber();
    // The mask limits the slot to seven bits and bit 7 marks a store, so slot 2 goes out as 0x82.
    emit evt_dataChanged(TitleRequests::presetCommand(uint8_t(0x80 | (num & 0x7F))));
    qDebug() << "保存 " << num;
    emit evt_tUI(TitleRequests::showLoading(5));
}

void WidgetTitle_2::on_CallModeClick(int num)
{
    if (!amplifierConnected())
        return;
    SystemData* loading = TitleRequests::showLoading(5);
    m_currentPreset = m_currentPresetShown = num;
    showPresetNumber();
    emit evt_tUI(loading);
    // The interface is reset before the recall is sent, so that the reset cannot wipe values read
    // back afterwards.
    emit evt_resetUI();
    emit evt_dataChanged(TitleRequests::presetCommand(uint8_t(num & 0x7F)));
    qDebug() << "调用 " << num;
    emit evt_LoadData_ResetUi();
    // In the input view only the pass settings are read, and at once. Otherwise all modules are
    // read, 2.5 seconds after the recall, which leaves time between switching the preset and
    // asking for its contents.
    if (InputViewFlag.load()) {
        emit evt_systemFunc(TitleRequests::systemRequest(SYSTEM_READ_PASS_SETTING), false);
        return;
    }
    QTimer::singleShot(2500, Qt::CoarseTimer, this, [this]() {
        emit evt_systemFunc(TitleRequests::systemRequest(SYSTEM_READ_ALL_MODULES), false);
    });
}

void WidgetTitle_2::on_SaveClick(QString str)
{
    if (str.isEmpty())
        return;
    // Only a name that really ends in ".dat" is kept as it is.
    str = DialogMode::withDatSuffix(str);
    qDebug() << "导出路径" << str;
    emit evt_saveModeFile(str);
}

void WidgetTitle_2::on_CallClick(QString str)
{
    if (str.isEmpty())
        return;
    qDebug() << "导入路径：" << str;
    emit evt_LoadData_ResetUi();
    // Leaves half a second between the interface reset and the load. The path is captured by copy
    // because the parameter no longer exists when the timer fires.
    QTimer::singleShot(500, Qt::PreciseTimer, this, [this, str]() { emit evt_loadModeFile(str); });
}

void WidgetTitle_2::on_actionScene_1() {}

void WidgetTitle_2::on_actionScene_2() {}

void WidgetTitle_2::on_actionScene_3()
{
    qDebug() << "导入";
    // Loads directly after the choice, without the reset and the delay that on_CallClick puts
    // before a load.
    const QString path = TitleDialogs::chooseModeFile(this, false);
    if (path.isEmpty())
        return;
    qDebug() << "导入路径：" << path;
    emit evt_loadModeFile(path);
}

void WidgetTitle_2::on_actionScene_4()
{
    qDebug() << "导出";
    const QString chosen = TitleDialogs::chooseModeFile(this, true);
    if (chosen.isEmpty())
        return;
    const QString path = DialogMode::withDatSuffix(chosen);
    qDebug() << "导出路径" << path;
    emit evt_saveModeFile(path);
}

// A shorter recall than on_CallModeClick: no loading dialog, no update of the shown number, and
// all modules are requested immediately whichever view is open. Keep n below 128, since bit 7
// would turn the recall into a store.
void WidgetTitle_2::recallScene(int n)
{
    if (!amplifierConnected())
        return;
    emit evt_resetUI();
    emit evt_dataChanged(TitleRequests::presetCommand(uint8_t(n)));
    qDebug() << "调用 " << n;
    emit evt_systemFunc(TitleRequests::systemRequest(SYSTEM_READ_ALL_MODULES), false);
}

void WidgetTitle_2::storeScene(int n)
{
    if (!amplifierConnected())
        return;
    // Scene 4 is sent as 0x84. Unlike on_SaveModeClick, this leaves the shown preset number as it
    // is and opens no loading dialog.
    emit evt_dataChanged(TitleRequests::presetCommand(uint8_t(0x80 | n)));
    qDebug() << "保存 " << n;
}

// ---- language ----

void WidgetTitle_2::on_action_1()
{
    qDebug() << "Enclish";
}

void WidgetTitle_2::on_action_6()
{
    qDebug() << "English";
    // Both Russian translators go first; left installed, they could still answer lookups that the
    // English file does not cover.
    QCoreApplication::removeTranslator(&m_qtRussianTranslator);
    QCoreApplication::removeTranslator(&m_russianTranslator);
    // Installed once only: a translator listed twice would outlive its removal.
    QCoreApplication::removeTranslator(&m_translator);
    m_translator.load(QString::fromLatin1(kEnglishFile));
    QCoreApplication::installTranslator(&m_translator);
    // Set before the signal and before showPresetNumber, since that method picks its wording by
    // this member and a listener may read it too.
    m_current_language = LANGUAGE_ENGLISH;
    m_chineseLabels = false;
    emit evt_languageChanged(LANGUAGE_ENGLISH);
    if (m_inputOutputButton)
        m_inputOutputButton->setText(m_inputOutputButton->isChecked() ? tr("Input") : tr("Output"));
    m_englishAction->setText(QStringLiteral("  English"));
    m_russianAction->setText(QStringLiteral("  Russian"));
    m_presetSaveAction->setText(tr(" Save"));
    m_presetLoadAction->setText(tr(" Load"));
    showPresetNumber();
    m_bluetoothButton->setText(QStringLiteral(" Bluetooth"));
    m_highButton->setText(QStringLiteral(" High Input"));
    m_lowButton->setText(QStringLiteral(" Low Input"));
    m_opticalButton->setText(QStringLiteral(" Optical"));
    m_sensitivityAction->setText(tr("  Sensitivity"));
    m_powerOnDelayAction->setText(tr("  Power on delay"));
    m_bluetoothPinAction->setText(tr("  Bluetooth PIN"));
}

void WidgetTitle_2::on_action_7()
{
    QCoreApplication::removeTranslator(&m_translator);
    qDebug() << "俄语";
    QCoreApplication::removeTranslator(&m_russianTranslator);
    m_russianTranslator.load(QString::fromLatin1(kRussianFile));
    // Installed before the tr() calls below, which look their texts up in it.
    QCoreApplication::installTranslator(&m_russianTranslator);
    QCoreApplication::removeTranslator(&m_qtRussianTranslator);
    // Missing where the system's Qt translations are not installed: Qt's
    // dialogs then stay English.
    if (m_qtRussianTranslator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtRussianTranslator);
    // These labels are written out in Russian and do not depend on the translation file having
    // loaded.
    m_englishAction->setText(QStringLiteral("Английский"));
    m_russianAction->setText(QStringLiteral("Русский"));
    m_presetSaveAction->setText(QStringLiteral("Сохранить"));
    m_presetLoadAction->setText(QStringLiteral("Загрузить"));
    m_current_language = LANGUAGE_RUSSIAN;
    showPresetNumber();
    m_bluetoothButton->setText(QStringLiteral(" Блютуз"));
    m_highButton->setText(QStringLiteral("Высокий ур."));
    m_lowButton->setText(QStringLiteral("Низкий ур."));
    m_opticalButton->setText(QStringLiteral("Оптика"));
    emit evt_languageChanged(LANGUAGE_RUSSIAN);
    m_noiseThresholdAction->setText(QStringLiteral("  Шумоподавление"));
    // The source text is itself Russian, and tr() returns the source when it finds no translation,
    // so the entry reads correctly either way.
    m_sensitivityAction->setText(tr("  Чувствительность"));
    m_powerOnDelayAction->setText(tr("  Задержка включения"));
    m_bluetoothPinAction->setText(tr("  BLUETOOTH ПИН"));
}

// Fetches the texts again through tr(), so the translators must be exchanged before the call. The
// argument does not select the translation; it only decides the few texts that are chosen by
// language directly.
void WidgetTitle_2::retranslate(int language)
{
    m_lowPriorityLabel->setText(tr("低优先级音源"));
    m_highPriorityLabel->setText(tr("高优先级音源"));
    const QString low[] = {tr(" 高电平"), tr(" 低电平"), tr(" 光纤"), tr(" USB声卡")};
    // Limited by the list's real length as well: the box is built with three entries, so the
    // fourth text is used only once a fourth entry exists. The high priority box, built with one
    // entry, follows the same rule.
    for (int i = 0; i < 4 && i < m_lowPriorityCombo->count(); ++i)
        m_lowPriorityCombo->setItemText(i, low[i]);
    const QString high[] = {tr(" 蓝牙"), tr(" U盘")};
    for (int i = 0; i < 2 && i < m_highPriorityCombo->count(); ++i)
        m_highPriorityCombo->setItemText(i, high[i]);
    m_optionsButton->setText(tr(" 选项"));
    m_languageAction->setText(tr("  语言"));
    m_factoryResetAction->setText(tr("  恢复出厂设置"));
    m_firmwareVersionAction->setText(tr("  查看固件版本号"));
    m_softwareVersionAction->setText(tr("  查看软件版本号"));
    m_firmwareUpgradeAction->setText(tr("  固件升级"));
    m_noiseThresholdAction->setText(tr("  噪声门阈值"));
    m_noiseAction->setText(language == LANGUAGE_ENGLISH ? tr("  Noise") : tr("  静噪"));
    m_routeButton->setText(tr("路由设置"));
    m_sceneLoadAction->setText(tr("  调用"));
    m_sceneSaveAction->setText(tr("  保存"));
    m_importAction->setText(tr("  导入"));
    m_exportAction->setText(tr("  导出"));
    if (language == LANGUAGE_ENGLISH) {
        m_saveButton->setText(QStringLiteral("Save"));
        m_callButton->setText(QStringLiteral("Call"));
    } else {
        m_saveButton->setText(QStringLiteral("保存"));
        m_callButton->setText(QStringLiteral("调用"));
    }
    m_connectButton->setLanguage(language);
}

// ---- Options entries ----

void WidgetTitle_2::on_action_11SetUIValue(float value)
{
    qDebug() << "on_action_11SetUIValue" << value;
    // The pointer is null while no noise dialog is registered, and the value is then only logged.
    if (m_noiseDialog)
        m_noiseDialog->on_action_11SetUIValue(value);
}

void WidgetTitle_2::setOpenNoiseDialog(DialogNoiseThreshold* dialog)
{
    // The bar only forwards values to this dialog and does not delete it here; passing null ends
    // the forwarding.
    m_noiseDialog = dialog;
}

void WidgetTitle_2::on_noiseEnable(int value)
{
    emit evt_dataChanged(DialogRequests::noiseGate(value));
    // Taken over without waiting for an answer; the next system record sets it again from the
    // amplifier. A value of 0 also greys out the threshold entry, and any other value makes it
    // available.
    m_noiseEnable = value;
    m_noiseThresholdAction->setEnabled(value != 0);
}
