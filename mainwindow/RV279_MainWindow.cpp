// Construction, wiring and lifetime of the main window.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "app/NumericAttr.h"
#include "app/UiConstants.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "eq/CurveDataManager.h"
#include "eq/WidgetCurve.h"
#include "mainwindow/DialogLogger.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/WidgetCar.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetTop_2.h"
#include "mainwindow/UsbPresence.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/ScaledSlider.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/WidgetScroll2.h"
#include "widgets/textedit.h"
#include "widgets/SheetFontSplit.h"
#include "device/protocol/ModuleId.h"
#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QPushButton>
#include <QTimer>

namespace {
const char* const kDevice = "64";

// Horizontal places of one output's name group at the design width: the name box starts at x, its
// pen at penX and its gain read-out at gainX. The vertical positions are fixed where the widgets
// are made. The first box, 80 px wide from 25, ends at 105, and its pen starts at 107.
struct NameGroup {
    int x, height, penX, gainX;
};
// The boxes end 3 px above the page-button bar (at 644) and every pen sits
// 2 px clear of its box. A gain read-out stands on its strip's name button
// (every 198 px from x 22) midway between the name and the mute lamp, so
// that "-60.0" keeps clear of both.
const NameGroup kNameGroups[RV279_MainWindow::kOutputs] = {
    {25, 44, 107, 67},     {225, 44, 307, 265},   {425, 44, 507, 463},   {620, 44, 702, 661},
    {820, 44, 902, 859},   {1015, 44, 1100, 1057}, {1215, 44, 1297, 1255}, {1410, 44, 1492, 1453},
    {1607, 44, 1692, 1651}, {1807, 44, 1892, 1849},
};

// The count comes from the configuration and need not equal kOutputs, so code that pairs channel
// buttons with outputs checks the list size first.
int deviceChannels()
{
    return g_xmlConfiguration.GetDevAttributes(kDevice).Channels;
}
}  // namespace

// The order of the steps matters. The title bar comes before the bottom bar, which connects to it,
// and the channel strip before the channel buttons, which are added to it. The name editors come
// before the lines that hide read-outs and pens by index.
RV279_MainWindow::RV279_MainWindow(Widget* parent)
    : Widget(parent)
{
    setObjectName("RV279_MainWindow");
    setWindowTitle(g_xmlConfiguration.GetUIConfigureAttributes(kDevice).APP_Name + " Tuning software");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Lets a QWidget subclass paint the background that its style sheet gives it.
    setAttribute(Qt::WA_StyledBackground, true);
    // The sheet's background fills every pixel: no system fill beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    resize(kDesignWidth, kDesignHeight);
    // Sliders are drawn at the window's width over this.
    setProperty(ScaledSlider::kDesignWidthProperty, kDesignWidth);
    // Every widget takes its sheet in the form the scaler writes for the design
    // width: a rescale back to it then finds the texts unchanged and restyles
    // nothing.
    m_styleScaler.recordBase(StyleSheetMap);
    m_styleScaler.apply(&StyleSheetMap, StyleSheetScaler::kBaseWidth);
    setStyleSheet(windowSheet());
    // A request with no device link wired to take it (the link was never
    // started) has no owner: it is deleted here rather than lost.
    connect(this, &RV279_MainWindow::evt_systemFunc, this, [this](SystemData* data, bool) {
        // The count includes this very connection, so one means that nobody else listens. Any
        // further connection counts as the new owner, and data is then left alone. The signal is
        // named as text here, which the compiler does not check: if its parameters change, this
        // string has to change with them.
        if (receivers(SIGNAL(evt_systemFunc(SystemData*, bool))) <= 1)
            delete data;
    });

    buildTitleBar();
    buildPages();
    buildBottomBar();
    // m_currentPage is used unchecked from here on, so buildPages has to leave it set.
    m_currentPage->raise();
    linkPassSwitchToStrips(m_currentPage);

    UIGlobalConfig::instance()->setUiReady(true);
    m_usbPresence = new UsbPresence(this);
    // Both signals are connected before the scan below, so one raised during the scan already
    // finds its slot.
    connect(m_usbPresence, &UsbPresence::evt_countChanged, this, &RV279_MainWindow::on_devicesCounted);
    connect(m_usbPresence, &UsbPresence::evt_permissionDenied, this, &RV279_MainWindow::on_permissionDenied);
    scanHidDevices();
    saveChildLayout();

    m_channelStrip = new WidgetScroll2(this);
    m_channelStrip->setGeometry(0, 87, 800, 30);
    m_scrollUpButton = new QPushButton(this);
    m_scrollUpButton->setGeometry(985, 66, 35, 13);
    m_scrollUpButton->setStyleSheet(g_upperButtonStyle);
    m_scrollUpButton->hide();
    m_scrollDownButton = new QPushButton(this);
    m_scrollDownButton->setGeometry(985, 235, 35, 13);
    m_scrollDownButton->setStyleSheet(g_underButtonStyle);
    m_scrollDownButton->hide();
    connect(m_scrollUpButton, &QPushButton::clicked, this, &RV279_MainWindow::On_ScrollChanged);
    connect(m_scrollDownButton, &QPushButton::clicked, this, &RV279_MainWindow::On_ScrollChanged);

    // Each button is handed to m_channelStrip, which therefore has to exist by now.
    buildChannelButtons();
    // A repeating timer that fires once in practice: on_timeout stops it at the first tick, about
    // 100 ms after the event loop takes over.
    m_uiTimer = new QTimer(this);
    m_uiTimer->setInterval(100);
    connect(m_uiTimer, &QTimer::timeout, this, &RV279_MainWindow::on_timeout);
    m_uiTimer->start();
    buildDspSwitch();
    m_routeShown = false;
    buildHiddenButtons();
    buildTimers();
    buildNameEditors();
    m_mainVolume = new WidgetMainValume_2(this);
    m_mainVolume->move(-22, 287);
    // Requests from the volume control leave through the window's own signals, like those of the
    // two bars.
    connect(m_mainVolume, &Widget::evt_dataChanged, this, &RV279_MainWindow::evt_dataChanged);
    connect(m_mainVolume, &Widget::evt_systemFunc, this, &RV279_MainWindow::evt_systemFunc);

    // The list counts from 0, so these are the read-outs of outputs 9 and 10.
    m_gainDisplays[8]->hide();
    m_gainDisplays[9]->hide();
    setFocus(Qt::OtherFocusReason);
    // The focus is set a second time once the event loop has run for a while. With this as context
    // object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(100, this, [this]() { setFocus(Qt::OtherFocusReason); });
    // Outputs 7 to 10 start hidden. The index is zero-based while strip counts from 1, and a
    // configuration with fewer than ten channels has no button for some of them.
    for (int i = 6; i < kOutputs; ++i) {
        if (i < m_channelButtons.size())
            m_channelButtons[i]->hide();
        m_namePens[i]->hide();
        // builtBox is asked rather than box, because box would build the widget merely to hide it.
        if (textedit* edit = m_nameBoxes.builtBox(i))
            edit->hide();
        if (WidgetChannelItem_2* strip = m_widgetBottom->channels()->strip(i + 1))
            strip->hide();
    }
    for (SavedBands& s : m_savedBandGains)
        s = SavedBands();
    std::fill(std::begin(m_channelGains), std::end(m_channelGains), 0.0f);

    // Runs from the event loop, hence after the constructor has returned, and not at all if the
    // window is gone by then.
    QTimer::singleShot(kDefaultFileDelayMs, this, &RV279_MainWindow::loadDefaultModeData);
}

RV279_MainWindow::~RV279_MainWindow()
{
    // Stopped first, so that no tick reaches a window that is being taken down. The interface and
    // gain timers are children of the window and are deleted with it.
    for (QTimer* t : {m_uiTimer, m_sleepWakeTimer, m_gainTimer}) {
        if (t)
            t->stop();
    }
    // The timers without a parent go with the window.
    delete m_sleepWakeTimer;
    delete m_dspEnableTimer;
    // Both dialogs are built on demand and may still be null, which delete accepts.
    delete m_loadingDialog;
    delete m_viewSwitchDialog;
    qDebug() << "RV279_MainWindow::~RV279_MainWindow()";
}

// Wires the title bar in two ways. evt_dataChanged and evt_systemFunc are passed on signal to
// signal, so the pointers they carry leave the window unchanged, and a system request without a
// taker ends in the constructor's deleting handler. The other signals go to slots of the window.
void RV279_MainWindow::buildTitleBar()
{
    m_titleBar = new WidgetTitle_2(this);
    m_titleBar->move(0, 0);
    connect(m_titleBar, &Widget::evt_dataChanged, this, &RV279_MainWindow::evt_dataChanged);
    connect(m_titleBar, &Widget::evt_systemFunc, this, &RV279_MainWindow::evt_systemFunc);
    connect(m_titleBar, &WidgetTitle_2::evt_languageChanged, this, &RV279_MainWindow::on_languageChanged);
    connect(m_titleBar, &Widget::evt_saveModeFile, this, &RV279_MainWindow::on_saveModeFile2);
    connect(m_titleBar, &WidgetTitle_2::evt_loadModeFile, this, &RV279_MainWindow::on_loadModeFile);
    connect(m_titleBar, &WidgetTitle_2::evt_DSPSwitch, this, &RV279_MainWindow::on_DSPSwitch);
    connect(m_titleBar, &WidgetTitle_2::evt_routeSwitch, this, &RV279_MainWindow::on_routeSwitch);
    connect(m_titleBar, &WidgetTitle_2::evt_routeDisabled, this, &RV279_MainWindow::on_routeDisabled);
    connect(m_titleBar, &WidgetTitle_2::evt_resetUI, this, &RV279_MainWindow::on_resetUI);
    connect(m_titleBar, &WidgetTitle_2::evt_tUI, this, &RV279_MainWindow::on_systemResult);
    connect(m_titleBar, &WidgetTitle_2::evt_soundSourceChanged, this, &RV279_MainWindow::on_soundSourceChanged);
    connect(m_titleBar, &WidgetTitle_2::evt_inputAndOutputClicked, this,
            &RV279_MainWindow::on_inputAndOutputClicked);
    connect(m_titleBar, &WidgetTitle_2::evt_max_minChanged, this, &RV279_MainWindow::on_max_min_RouteShow);
    connect(m_titleBar, &WidgetTitle_2::evt_Factory_Reset_Deal_Ui, this,
            &RV279_MainWindow::on_Factory_Reset_Deal_Ui);
    connect(m_titleBar, &WidgetTitle_2::evt_delay5s_sendMian_Valume, this,
            &RV279_MainWindow::on_delay5s_sendMian_Valume);
    connect(m_titleBar, &WidgetTitle_2::evt_Route_Btn_Click, this, &RV279_MainWindow::on_Route_Btn_Click);
    connect(m_titleBar, &WidgetTitle_2::evt_LoadData_ResetUi, this, &RV279_MainWindow::on_LoadData_ResetUi);
}

// Needs m_titleBar, because the bridge signal is joined from one bar to the other. As with the
// title bar, data and system requests are relayed unchanged, while page switches, link changes and
// band moves go to the window's slots.
void RV279_MainWindow::buildBottomBar()
{
    m_widgetBottom = new WidgetBottom_2(this);
    m_widgetBottom->move(0, 470);
    connect(m_widgetBottom, &Widget::evt_dataChanged, this, &RV279_MainWindow::evt_dataChanged);
    connect(m_widgetBottom, &Widget::evt_systemFunc, this, &RV279_MainWindow::evt_systemFunc);
    connect(m_widgetBottom, &WidgetBottom_2::evt_channelChecked, this, &RV279_MainWindow::on_channelChecked);
    connect(m_widgetBottom, &WidgetBottom_2::evt_linkChanged, this, &RV279_MainWindow::on_clearFocus);
    connect(m_widgetBottom->channels(), &WidgetChannel_2::evt_gainSet, this, &RV279_MainWindow::showStripGain);
    connect(m_widgetBottom, &WidgetBottom_2::evt_routeSwitch, this, &RV279_MainWindow::on_newRoute);
    connect(m_widgetBottom, &WidgetBottom_2::evt_delaySwitch, this, &RV279_MainWindow::on_newDealy);
    connect(m_widgetBottom, &WidgetBottom_2::evt_EqualirSwitch, this, &RV279_MainWindow::on_mainshow);
    connect(m_widgetBottom, &WidgetBottom_2::evt_moveQvalue, this, &RV279_MainWindow::on_MoveQvalue);
    connect(m_widgetBottom, &WidgetBottom_2::evt_moveFreq, this, &RV279_MainWindow::on_MoveHzFreq);
    connect(m_widgetBottom, &WidgetBottom_2::evt_PEQPASSChanged, this,
            [this](int ch, int value) { on_EqPass(ch, float(value)); });
    connect(m_widgetBottom, &WidgetBottom_2::evt_btn_PEQ, this, &RV279_MainWindow::on_PEQ);
    // The bottom bar's widgets join the focus groups before group 1 is activated at the end of
    // this method.
    UIGlobalConfig::instance()->appendToAllFocusGroups(m_widgetBottom->focusWidgets());
    // The car page's edits end every focus list, as when it was built at start.
    connect(m_widgetBottom, &WidgetBottom_2::evt_carBuilt, this, [this]() {
        QList<QWidget*> edits;
        // car() is used unchecked, so evt_carBuilt may be emitted only once that page exists.
        m_widgetBottom->car()->appendDelayEdits(edits);
        UIGlobalConfig::instance()->appendToEveryFocusList(edits);
    });
    connect(m_titleBar, &WidgetTitle_2::evt_bridgeChanged, m_widgetBottom, &WidgetBottom_2::evt_bridgeChanged);
    UIGlobalConfig::instance()->activateFocusGroup(1);
    // Channel numbers count from 1 here, as in on_channelChecked's source, the bottom bar.
    m_currentChannel = 1;
}

QString RV279_MainWindow::channelButtonOffStyle()
{
    return QStringLiteral("PushButtonSwitch{font-size:12px;color:#FFFFFF;background-color:#232C36;border:1px solid #232C36;}"
                          "PushButtonSwitch:disabled{color:rgb(117,121,125);background:rgb(25,32,39);}");
}

// Makes one switch per configured channel. The button of channel i is stored at index i - 1 of
// m_channelButtons, while its request id and its number in the strip are i itself; code that mixes
// the two is off by one channel.
void RV279_MainWindow::buildChannelButtons()
{
    for (int i = 1; i <= deviceChannels(); ++i) {
        auto* button = new PushButtonSwitch(this);
        SwitchInit init;
        init.initiallyOn = false;
        init.requestId = uint16_t(i);
        init.requestKind = 2;
        // The colours are handed out in turn and start over after CHANNEL_COUNT, so the modulo
        // keeps the index inside the table for any channel count.
        PushButtonSwitch::setup(button, "CH" + QString::number(i), 0, 0, 35, 20,
                                g_channelButtonStyle.arg(ChannelColors[(i - 1) % CHANNEL_COUNT]),
                                channelButtonOffStyle(), 1, 0, init);
        // Hides channel 10 and above. The constructor later hides channels 7 to 10 as well, which
        // leaves 1 to 6 until hideOrShowChannel decides anew.
        if (i >= 10)
            button->hide();
        m_channelButtons.append(button);
        connect(button, &PushButtonSwitch::evt_valueChanged, this, &RV279_MainWindow::On_chButsChanged);
        m_channelStrip->addButton(i, button);
    }
}

// Builds the label and its switch hidden; a later step has to show them. The timer made here is
// given neither an interval nor a start.
void RV279_MainWindow::buildDspSwitch()
{
    m_dspLabel = new Label(this);
    m_dspLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label::setup(m_dspLabel, tr("纯处理器开关："), 880, 5, 150, 17,
                 "Label{font-size:12px;font-family:\"Microsoft YaHei\";font-weight:400;color:rgb(255,255,255);}");
    m_dspSwitch = new PushButtonSwitchText(this);
    PushButtonSwitchText::setup(m_dspSwitch, "  OFF", "ON  ", 1035, 5, 44, 17, StyleSheetMap["WidgetDlgNoise_ON"],
                                StyleSheetMap["WidgetDlgNoise_OFF"], 1, 0, SwitchInit{});
    connect(m_dspSwitch, &PushButtonSwitchText::evt_valueChanged, this,
            &RV279_MainWindow::on_buttonDSPSwitch_clicked);
    m_dspLabel->hide();
    m_dspSwitch->hide();
    // Without a parent, this timer is not deleted with the window's children; the destructor does
    // it.
    m_dspEnableTimer = new QTimer(nullptr);
    connect(m_dspEnableTimer, &QTimer::timeout, this, &RV279_MainWindow::on_pSDPenable);
}

// Creates four buttons that stay hidden but remain valid objects for the accessors and for code
// that reads or sets their state. The reset button has no on and off state and takes one sheet
// only.
void RV279_MainWindow::buildHiddenButtons()
{
    const QString off = "QPushButton{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:#E6EAF0;}";
    const QString on = "QPushButton{border-image:url(:/res/img/K64_PC/btn_click333.png);color:#FFFFFF;}";
    m_eqPassButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_eqPassButton, tr(" EqPass"), 40, 483, 88, 25, on, off, 1, 0, SwitchInit{});
    m_peqButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_peqButton, tr(" PEQ"), 258, 483, 88, 25, on, off, 1, 0, SwitchInit{});
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_resetButton, tr(" Reset"), 845, 483, 88, 25, off);
    m_lrLinkButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_lrLinkButton, tr(" LR Link"), 1100, 483, 88, 25, on, off, 1, 0, SwitchInit{});
    // The list type is spelled out because the pointers have different classes, from which a plain
    // braced list could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{m_eqPassButton, m_peqButton, m_resetButton, m_lrLinkButton})
        w->hide();
    connect(m_lrLinkButton, &PushButtonSwitch::evt_valueChanged, this, &RV279_MainWindow::on_deal_btn_LR_Link);
    connect(m_peqButton, &PushButtonSwitch::evt_valueChanged, this, &RV279_MainWindow::on_deal_btn_PGEQ);
}

void RV279_MainWindow::buildTimers()
{
    // The timers run only while they have work, so an idle window never wakes.
    m_dialogTimer = new QTimer(this);
    // Repeats every 2 s from its start until it is stopped.
    m_dialogTimer->setInterval(2000);
    connect(m_dialogTimer, &QTimer::timeout, this, &RV279_MainWindow::on_timeout1);
    m_gainTimer = new QTimer(this);
    m_gainTimer->setInterval(3000);
    // Starting it again while it runs begins the 3 s anew, so several starts in quick succession
    // end in a single timeout.
    m_gainTimer->setSingleShot(true);
    connect(m_gainTimer, &QTimer::timeout, this, &RV279_MainWindow::on_WriteAllChannelGain_Timer);
    m_sleepWakeTimer = new QTimer(nullptr);
    m_sleepWakeTimer->setInterval(ReconnectPolicy::kTickMs);
    connect(m_sleepWakeTimer, &QTimer::timeout, this, &RV279_MainWindow::on_timer_PC_Sleep_Wake);
    // A keyboard-close request is consumed once the click that made it is
    // handled, when the event loop goes idle.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &RV279_MainWindow::on_timeout_focus);
}

// Serves two situations, told apart by the number of pens. During buildNameEditors the box of
// group i is made before its pen, so for i = 2 there are two pens and the method returns early.
// Later all ten pens exist, so for i = 7 it goes on and catches up with the placing, scaling and
// styling that the other boxes have already had.
textedit* RV279_MainWindow::buildNameEdit(int i)
{
    const NameGroup& g = kNameGroups[i];
    auto* edit = new textedit(this);
    edit->setObjectName(QLatin1String(kNameEditName));
    edit->setGeometry(g.x, 597, 80, g.height);
    connect(edit, &textedit::evt_returnPressed, this, &RV279_MainWindow::on_returnPressed);
    // Built at start: styled with its group, recorded and scaled at the
    // window's first resize.
    if (i >= m_namePens.size())
        return edit;
    edit->hide();
    // A new child lands on top of its siblings. This puts it below its pen, as it would be had it
    // been built first.
    edit->stackUnder(m_namePens[i]);
    // The boxes built at start took their fractions at the window's first
    // resize, at the design size.
    recordChildAgainst(edit, QSize(kDesignWidth, kDesignHeight));
    // At the design size the geometry set above is already right. At other sizes it is worked out
    // from the fractions just recorded.
    if (size() != QSize(kDesignWidth, kDesignHeight))
        if (const RadioUSerData* r = layoutRecord(edit))
            edit->setGeometry(scaledGeometry(r->xRatio, r->yRatio, r->widthRatio, r->heightRatio));
    // Its rules are the window's; its font size is the width's.
    SheetFontSplit::kept(nameGroupSheet()).applyTo(edit);
    // The cast avoids an integer division: a width of 1500 gives 1.25, not 1.
    edit->setScale(qreal(width()) / kDesignWidth);
    return edit;
}

// Asking for this list builds every box still waiting; nameText reads a name without doing so.
QList<textedit*> RV279_MainWindow::nameEdits()
{
    QList<textedit*> boxes;
    for (int i = 0; i < m_nameBoxes.size(); ++i)
        boxes.append(m_nameBoxes.box(i));
    return boxes;
}

void RV279_MainWindow::buildNameEditors()
{
    // Has to come before the first add, which builds its box at once for the boxes wanted at start
    // and would get none without a builder.
    m_nameBoxes.setBuilder([this](int i) { return buildNameEdit(i); });
    // The loop below reads one entry per output, so the list must hold at least kOutputs names.
    m_outputNamesEnglish = QStringList{"Front L High", "Front R High", "Front L Low", "Front R Low", "Subwoofer 1",
                            "Subwoofer 2",  "Rear L Full",  "Rear R Full", "Subwoofer 1", "Subwoofer 2"};
    // Each within the amplifier's 20 bytes (a Cyrillic letter takes two), so
    // that no two channels are cut to the same name.
    m_outputNamesRussian = QStringList{QString::fromUtf8("Фронт Л ВЧ"), QString::fromUtf8("Фронт П ВЧ"),
                            QString::fromUtf8("Фронт Л НЧ"), QString::fromUtf8("Фронт П НЧ"),
                            QString::fromUtf8("Сабвуфер 1"),     QString::fromUtf8("Сабвуфер 2"),
                            QString::fromUtf8("Тыл левый"),      QString::fromUtf8("Тыл правый"),
                            QString::fromUtf8("Сабвуфер 1"),     QString::fromUtf8("Сабвуфер 2")};
    // One set of limits is shared by all the read-outs: -60 to 0 in steps of 0.1, with one
    // decimal.
    NumericAttr gain;
    gain.maximum = 0;
    gain.minimum = -60;
    gain.initial = 0;
    gain.step = 0.1f;
    gain.decimals = 1;
    gain.deviceOffset = 0;
    gain.deviceScale = 1;
    gain.requestKind = 3;
    // Each pass adds the box, then the pen, then the read-out, so that index i means the same
    // output in all three lists. buildNameEdit relies on the box coming before the pen. The
    // styling comes last, when the whole group exists.
    for (int i = 0; i < kOutputs; ++i) {
        const NameGroup& g = kNameGroups[i];
        // Boxes past the sixth stand outside the window, hidden: each is
        // built when first shown or asked for.
        m_nameBoxes.add(m_outputNamesEnglish[i], 20, false, i < kNameBoxesAtStart);

        auto* pen = new PushButtonSystem(this);
        pen->setObjectName(QLatin1String(kNamePenName));
        PushButtonSystem::setup(pen, tr(""), g.penX, 597, 15, 15, QString());
        connect(pen, &QPushButton::clicked, this, &RV279_MainWindow::on_deal_btn_Edit_Pen);
        m_namePens.append(pen);

        auto* display = new LineEditNum(this);
        display->setObjectName(QLatin1String(kGainReadoutName));
        LineEditNum::setup(display, g.gainX, 567, 30, 15, QString(), gain);
        display->setEnabled(false);
        // The read-out lies over the strip's name button, so clicks have to fall through to it.
        display->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_gainDisplays.append(display);
        // Their looks from the start: the window's first resize then finds
        // them styled for the design width.
        restyleNameGroup(i, true);
    }
}

// Maps each channel number, as text, to its two button captions: key 0 holds the input name and
// key 1 the output name. Channel 13 gives BT and CH13.
QVariantMap RV279_MainWindow::initChannelTextMap()
{
    static const char* const kInputs[] = {"Hi-1",  "Hi-2",  "Hi-3",  "Hi-4",  "Hi-5", "Hi-6",
                                          "Low-1", "Low-2", "Low-3", "Low-4", "Low-5", "Low-6",
                                          "BT",    "UDISK", "OPT",   "USB",   "COAX"};
    QVariantMap map;
    // The bound has to match the length of kInputs, which is read at ch - 1.
    for (int ch = 1; ch <= 17; ++ch) {
        QVariantMap inner;
        inner.insert("0", QString(kInputs[ch - 1]));
        inner.insert("1", "CH" + QString::number(ch));
        map.insert(QString::number(ch), inner);
    }
    return map;
}

// Relabels and places the channel buttons for the view that InputViewFlag names. In the end the
// input view shows channels 1 to 8 and the output view 1 to 10, as far as the device has them.
void RV279_MainWindow::hideOrShowChannel()
{
    qDebug() << "channel strip height" << m_channelStrip->height();
    // The row step is 8 percent of the strip's height, cut to whole pixels: a height of 500 gives
    // 40, which puts channel 3 at y 80.
    const int t = int(m_channelStrip->height() * 0.08);
    const QVariantMap texts = initChannelTextMap();
    const bool input = InputViewFlag.load();
    int y = 0;
    // y advances for hidden buttons too, so a button's place depends on its channel number and not
    // on how many are visible before it.
    for (int i = 1; i <= deviceChannels() && i <= m_channelButtons.size(); ++i, y += t) {
        PushButtonSwitch* b = m_channelButtons[i - 1];
        // Shown first and hidden again below where needed, so that nothing is left over from the
        // previous view or from the constructor.
        b->show();
        b->setText(texts.value(QString::number(i)).toMap().value(input ? "0" : "1").toString());
        if (input) {
            if (i == 9 || i == 10 || i == 11 || i == 12 || i == 17)
                b->hide();
            else
                b->move(b->x(), i <= 8 ? y : y - 4 * t);
            if (i > 10)
                b->hide();
        } else {
            if (i > 10)
                b->hide();
            else
                b->move(b->x(), y);
        }
    }
}

// The window has no parent and deletes itself when closed, so the returned pointer is valid only
// until then. It is not closed along with the main window by the destructor.
DialogLogger* RV279_MainWindow::openLogWindow()
{
    auto* logger = new DialogLogger(nullptr);
    logger->setAttribute(Qt::WA_DeleteOnClose, true);
    logger->show();
    logger->setMaximumLines(200);
    return logger;
}

// Start-up work put off until the event loop runs. Stopping the timer first makes this a single
// run.
void RV279_MainWindow::on_timeout()
{
    m_uiTimer->stop();
    m_titleBar->applyEmbeddedLogo();
    // m_pages holds only the pages built so far, and a page may have no curve yet.
    for (WidgetTop_2* page : m_pages)
        if (page->curve())
            page->curve()->updateBackground();
}
