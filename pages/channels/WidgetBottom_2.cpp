/*
 * Assembles the bottom bar and runs its page buttons, mouse handling and restyling. The
 * constructor creates the volume bar and the strips, chains their signals to the bar's own, then
 * lets three build methods add the remaining controls. A click on a page button first reports that
 * button's value and then makes it the only one switched on. The car dialog is not created here;
 * the constructor only records what buildCarPage() will need, and on_click() triggers that build.
 */
#include "pages/channels/WidgetBottom_2.h"

#include "app/GlobalFlags.h"
#include "config/StyleSheetMap.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/WidgetCar.h"
#include "widgets/Dialog.h"
#include "communication/records/SystemData.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {
// Starting sheets of the page buttons. resizeEvent() replaces them with the entries of
// StyleSheetMap.
const char* const kPageOnStyle =
    "QPushButton{padding-top:-10px;text-align:center;border-image:url(:/res/img/K64_PC/btn_click999.png);"
    "color:rgba(255, 255, 255, 1);font-size:12px; } ";
const char* const kPageOffStyle =
    "QPushButton{padding-top:-10px;text-align:center;background-color: transparent;"
    "color:rgba(255, 255, 255, 1); font-size:12px;}";
}  // namespace

// The order matters: the strips must exist before they are connected, and the build methods must
// run before the switching and hiding at the end, since the button pointers start as null.
WidgetBottom_2::WidgetBottom_2(Widget* parent) : Widget(parent)
{
    resize(1200, 240);
    m_currentChannel = 1;
    m_gainDirty = false;
    m_gainTextsPending = true;

    m_masterVolume = new WidgetMainValume_2(this);
    m_masterVolume->hide();
    m_masterVolume->move(0, 0);
    // Signal to signal: the child's request leaves through the bar's own signal, so the owner
    // connects to the bar alone.
    connect(m_masterVolume, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_masterVolume, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);

    m_channels = new WidgetChannel_2(this);
    m_channels->move(0, 0);
    connect(m_channels, &WidgetChannel_2::evt_channelChecked, this, &WidgetBottom_2::evt_channelChecked);
    connect(m_channels, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_channels, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_channels, &WidgetChannel_2::evt_freqTypeChanged, this, &WidgetBottom_2::evt_freqTypeChanged);
    // Runs the other way from its neighbours: the bar's signal goes down to the strips.
    connect(this, &WidgetBottom_2::evt_bridgeChanged, m_channels, &WidgetChannel_2::on_bridgeChanged);

    // Copies taken now, because StyleSheetMap may hold other sheets by the time the dialog is
    // built.
    m_carRecord.owner = parent;
    m_carRecord.sheets = StyleSheetMap;
    m_carRecord.startTexts = WidgetCar::builtTexts();
    connect(m_channels, &WidgetChannel_2::evt_channelChecked1, this, &WidgetBottom_2::on_click);
    connect(m_channels, &WidgetChannel_2::evt_linkChanged, this, &WidgetBottom_2::evt_linkChanged);
    connect(m_channels, &WidgetChannel_2::evt_Cannel_Link, this, &WidgetBottom_2::evt_Cannel_Link);

    // Created after the strips and before the page buttons: Qt stacks later siblings on top, so it
    // lies over the strips and under the buttons.
    m_background = new QLabel(this);
    m_background->resize(335, 29);
    m_background->move(432, 174);
    m_background->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/res/img/K64_PC/btn_background3.png);}"));
    m_background->show();

    buildResetAndLink();
    buildPageButtons();
    buildBandControls();

    m_equalizerButton->setOn();
    m_delaysButton->setOff();
    m_routeButton->setOff();
    m_eqPassSwitch->hide();
    m_peqSwitch->hide();
    m_lrLinkSwitch->hide();
    m_resetButton->hide();
}

WidgetBottom_2::~WidgetBottom_2() = default;

// The buttons overlap by about 25 pixels (421 + 135 = 556, while Delays starts at 531). Delays is
// created last and so lies on top at both seams.
void WidgetBottom_2::buildPageButtons()
{
    const QString on = QString::fromLatin1(kPageOnStyle);
    const QString off = QString::fromLatin1(kPageOffStyle);
    m_equalizerButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_equalizerButton, tr("Equalizer"), 421, 166, 135, 53, on, off, 1, 0, SwitchInit{});
    connect(m_equalizerButton, &QPushButton::clicked, this, &WidgetBottom_2::on_pushbtnEuqalizer);
    // Connected second on purpose to keep the order: Qt calls slots in connection order, so the
    // page signal carries the value the button has before on_Eq_D_RouteCheck() sets all three.
    connect(m_equalizerButton, &QPushButton::clicked, this, &WidgetBottom_2::on_Eq_D_RouteCheck);
    m_routeButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_routeButton, tr(" Route"), 642, 166, 135, 53, on, off, 1, 0, SwitchInit{});
    connect(m_routeButton, &QPushButton::clicked, this, &WidgetBottom_2::on_pushbtnRout);
    connect(m_routeButton, &QPushButton::clicked, this, &WidgetBottom_2::on_Eq_D_RouteCheck);
    m_delaysButton = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_delaysButton, tr(" Delays"), 531, 166, 135, 53, on, off, 1, 0, SwitchInit{});
    connect(m_delaysButton, &QPushButton::clicked, this, &WidgetBottom_2::on_pushbtnDelay);
    connect(m_delaysButton, &QPushButton::clicked, this, &WidgetBottom_2::on_Eq_D_RouteCheck);
}

void WidgetBottom_2::on_pushbtnEuqalizer(bool)
{
    emit evt_EqualirSwitch(m_equalizerButton->value() != 0);
}

void WidgetBottom_2::on_pushbtnDelay(bool)
{
    emit evt_delaySwitch(m_delaysButton->value() != 0);
}

void WidgetBottom_2::on_pushbtnRout(bool)
{
    emit evt_routeSwitch(m_routeButton->value() != 0);
}

// Makes the three buttons exclusive. It goes by sender(), so a direct call, or a signal from
// another object, changes nothing. Clicking the page that is already on leaves it on.
void WidgetBottom_2::on_Eq_D_RouteCheck(bool)
{
    QObject* s = sender();
    PushButtonSwitch* buttons[] = {m_equalizerButton, m_delaysButton, m_routeButton};
    bool known = false;
    for (PushButtonSwitch* b : buttons)
        known = known || b == s;
    if (!known)
        return;
    for (PushButtonSwitch* b : buttons) {
        if (b == s)
            b->setOn();
        else
            b->setOff();
    }
}

// Opens the car dialog, building it on first use; the channel argument is not used. A main window
// at (100, 50) sized 1200 x 700 puts the dialog's top left corner at (500, 250).
void WidgetBottom_2::on_click(int)
{
    buildCarPage();
    QWidget* mainWindow = parentWidget() ? parentWidget() : window();
    const QRect g = mainWindow->geometry();
    const int cx = g.x() + g.width() / 2;
    const int cy = g.y() + g.height() / 2;
    m_carDialog->setGeometry(cx - 200, cy - 150, 590, 400);
    m_carDialog->setWindowModality(Qt::ApplicationModal);
    m_carDialog->show();
}

void WidgetBottom_2::closeKeyboard()
{
    KeyboardCloseRequest = true;
    // No on-screen keyboard window here: the input method's panel stands for it.
    QGuiApplication::inputMethod()->hide();
}

// The base handler is not called and the event stays accepted, so a press on the bar does not
// travel on to the parent.
void WidgetBottom_2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        closeKeyboard();
}

void WidgetBottom_2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        closeKeyboard();
}

// Needs the three page buttons. The resize() in the constructor does not reach it early, because
// Qt holds back the resize event of a hidden widget until it is shown.
void WidgetBottom_2::resizeEvent(QResizeEvent* event)
{
    for (PushButtonSwitch* b : {m_equalizerButton, m_delaysButton, m_routeButton}) {
        // The value is read before the new sheets are set and put back afterwards, so restyling
        // keeps the selected page.
        const int v = b->value();
        b->setStyles(StyleSheetMap[QStringLiteral("WidgetBottomBtn_ON")],
                     StyleSheetMap[QStringLiteral("WidgetBottomBtn_OFF")]);
        b->setValue(uint8_t(v));
    }
    Widget::resizeEvent(event);
}
