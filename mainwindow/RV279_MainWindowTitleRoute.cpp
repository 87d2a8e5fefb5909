// What the window does on the title bar and the routing pages.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "widgets/LineEditNum.h"
#include "widgets/textedit.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "widgets/ConnectStatus.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "device/protocol/RV279SystemData.h"
#include "pages/delayroute/DialogRoute.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/WidgetRouteInput.h"
#include "pages/delayroute/SourceType.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include <QDebug>
#include <cmath>
#include <cstring>

void RV279_MainWindow::setConnectStatusShown(bool connected)
{
    // The flag is kept besides being shown, because connectionShown() answers from it while there
    // is no title bar.
    m_connectedShown = connected;
    m_titleBar->setConnectStatus(connected);
}

bool RV279_MainWindow::connectionShown() const
{
    // The bar's own state wins whenever a bar exists, and the stored flag is only the fallback.
    return m_titleBar ? m_titleBar->isConnected() : m_connectedShown;
}

void RV279_MainWindow::applySourceVolume(int type, float db)
{
    // Type 1 belongs to the main volume control and ends here, so through this path it never
    // reaches the route page or m_routeValues.
    if (type == 1) {
        m_mainVolume->setVolume(db);
        return;
    }
    showRouteSourceVolume(type, db);
}

void RV279_MainWindow::applySourceSwitch(int type, uint8_t value)
{
    // Type 1 is dropped before the route page and the title bar see it. Every other type goes to
    // both, so the two displays stay in step.
    if (type == 1)
        return;
    showRouteSourceSwitch(type, value);
    m_titleBar->setSourceFromDevice(type, value);
}


void RV279_MainWindow::applyNoiseThreshold(const RequestData* data)
{
    float value = 0.0f;
    // The bytes are copied because the payload need not be aligned for a float. The copy comes
    // before the kind is checked, so sizeof(float) bytes must be readable whatever kind of reply
    // this is.
    std::memcpy(&value, data->payload, sizeof value);
    // A reply of another kind, a NaN or an infinity leaves the bar's value as it was.
    if (data->replyKind == PAYLOAD_FLOAT && std::isfinite(value))
        m_titleBar->on_action_11SetUIValue(value);
}

void RV279_MainWindow::applyNoiseAutoAck()
{
    m_titleBar->acknowledgeNoiseAuto();
}


void RV279_MainWindow::clearEqLinkGroups()
{
    CurveDataManager::instance()->clearLinkGroups();
}








// The window asks for the source types 0 and 2..5 only: each of them is
// read where it is written.
float RV279_MainWindow::sourceVolumeShown(int type) const
{
    // Once the route page exists it is the only source of the answer. m_routeValues is written and
    // read only while the page is absent.
    if (m_dialogRoute2)
        return m_dialogRoute2->sourceVolume(type);
    // The range test comes before the indexing, so type -1 or 6 gives an empty optional and reads
    // as 0.0, just like a volume that was never set. showRouteSourceVolume() stores the value
    // unconverted, hence the pass through shownSourceVolume() on the way out.
    const std::optional<float> v = type >= 0 && type < 6 ? m_routeValues.volume[type] : std::nullopt;
    return v ? DialogRoute_2::shownSourceVolume(*v) : 0.0f;
}

uint8_t RV279_MainWindow::sourceSwitchShown(int type) const
{
    if (m_dialogRoute2)
        return uint8_t(m_dialogRoute2->sourceSwitch(type));
    // With no stored state the answer depends on the type: 1 for SOURCE_TYPE_HIGH, 0 for any
    // other, including types outside 0..5.
    const std::optional<uint8_t> v = type >= 0 && type < 6 ? m_routeValues.switchState[type] : std::nullopt;
    // High level starts on.
    return v ? *v : type == SOURCE_TYPE_HIGH ? 1 : 0;
}


void RV279_MainWindow::showDefaultRouteMasks()
{
    // Outputs 0 and 4 share one mask, 1 and 5 share another, and 2 and 3 have their own. Each
    // entry goes through showRouteMask(), so the defaults land on the page if it is built and in
    // m_routeValues if it is not.
    static const struct {
        int output;
        RouteMask mask;
    } kDefaults[] = {{0, 0x01110101}, {4, 0x01110101}, {1, 0x02220202},
                     {5, 0x02220202}, {2, 0x01110104}, {3, 0x02220208}};
    for (const auto& d : kDefaults)
        showRouteMask(d.output, d.mask);
}














void RV279_MainWindow::setConnectButtonShownEnabled(bool enabled)
{
    if (m_titleBar)
        m_titleBar->setConnectButtonEnabled(enabled);
}

void RV279_MainWindow::fillUsbList(int count)
{
    if (m_titleBar)
        m_titleBar->fillUsbCombo(count);
}

bool RV279_MainWindow::connectAttemptPending() const
{
    // A missing bar or button counts as no attempt. Otherwise any one of the three conditions is
    // enough, so an attempt whose button is no longer busy still counts as pending until its
    // outcome has been dealt with.
    PushButtonConnect* button = m_titleBar ? m_titleBar->connectButton() : nullptr;
    return button && (button->isBusy() || button->outcomePending()
                      || button->status() == CONNECT_STATUS_CONNECTING);
}

void RV279_MainWindow::pressConnectButton(bool resetFirst)
{
    PushButtonConnect* button = m_titleBar ? m_titleBar->connectButton() : nullptr;
    if (!button)
        return;
    // An attempt the button still shows as connecting is abandoned even when no reset was asked
    // for, so that the click below starts from a button with no attempt under way.
    if (resetFirst || button->status() == CONNECT_STATUS_CONNECTING)
        button->abandonAttempt();
    // Emitting the signal directly runs the connected slots even if the button is disabled, which
    // click() would not do.
    emit button->clicked(false);
}

void RV279_MainWindow::clearTitleFocusLater()
{
    if (m_titleBar)
        m_titleBar->clearFocusLater();
}

// The page's switches decide what is sent: it is built for it.
void RV279_MainWindow::mirrorSourceToRoutePage(int num)
{
    ensureRoutePage()->mirrorSourceClick(num);
}
void RV279_MainWindow::mirrorSourceToTitleBar(int num)
{
    m_titleBar->mirrorSourceClick(num);
}
void RV279_MainWindow::setRouteSourceMode(int mode)
{
    if (!m_routeSetting) {
        // Until the page is built the modes are queued in order, and only a repeat of the last one
        // is skipped: 0, 0, 1, 0 is kept as 0, 1, 0. Storing just the latest mode would lose the
        // sequence.
        if (m_routeSourceModes.isEmpty() || m_routeSourceModes.last() != mode)
            m_routeSourceModes.append(mode);
        return;
    }
    // With the page built but no route input, the mode is dropped and not queued.
    if (m_routeSetting->routeInput())
        m_routeSetting->routeInput()->setSourceMode(mode);
}
void RV279_MainWindow::setRouteMatrixVisible(bool visible)
{
    // Only showing may build the page. Hiding one that was never built does nothing, which avoids
    // creating it just to hide it.
    if (visible)
        ensureRouteSetting()->show();
    else if (m_routeSetting)
        m_routeSetting->hide();
}

void RV279_MainWindow::applySourceFlagsToTitle(const uint8_t* payload)
{
    m_titleBar->applySourceFlags(payload);
}
void RV279_MainWindow::applySystemRecordToTitle(const RV279SystemData& r)
{
    m_titleBar->setPowerOnDelay(r.powerOnDelay);
    m_titleBar->setSensitivity(r.sensitivity);
}
void RV279_MainWindow::applyPresetAndSystemToTitle(const RV279SystemData& r)
{
    m_titleBar->setCurrentPreset(r.currentPreset);
    m_titleBar->applySystemData(r);
}
void RV279_MainWindow::setRoutePagesVisible(bool visible)
{
    // m_dialogRoute is hidden for either value, so this method never brings it up.
    if (m_dialogRoute)
        m_dialogRoute->hide();
    if (visible)
        ensureRoutePage()->show();
    else if (m_dialogRoute2)
        m_dialogRoute2->hide();
}
void RV279_MainWindow::showRouteMask(int index, uint32_t mask)
{
    // This bound also guards the array access below: -1 or kRows is ignored on both paths.
    if (index < 0 || index >= DialogRoute_2::kRows)
        return;
    if (m_dialogRoute2)
        m_dialogRoute2->setRouteMask(index, mask);
    else
        m_routeValues.mask[index] = mask;
}
uint32_t RV279_MainWindow::routeMaskShown(int index) const
{
    if (index < 0 || index >= DialogRoute_2::kRows)
        return 0;
    // A result of 0 can mean a bad index, a mask never set or a mask that really is 0, and the
    // caller cannot tell these apart.
    return m_dialogRoute2 ? m_dialogRoute2->routeMask(index) : m_routeValues.mask[index].value_or(0);
}
void RV279_MainWindow::retranslateTitle(LANGUAGE_NUM language)
{
    m_titleBar->retranslate(language);
}
void RV279_MainWindow::retranslateRouteSetting()
{
    if (m_routeSetting)
        m_routeSetting->retranslate();
}
void RV279_MainWindow::retranslateRoutePages(LANGUAGE_NUM language)
{
    if (m_dialogRoute)
        m_dialogRoute->retranslate(language);
    if (m_dialogRoute2)
        m_dialogRoute2->retranslate(language);
}
void RV279_MainWindow::applyDspStateToTitle(bool on, const QString& tip)
{
    m_titleBar->setRouteEnabled(on);
    m_titleBar->setDspSwitchState(on ? 1 : 0);
    m_titleBar->dspShowTips(on ? 3000 : 0, tip);
}
void RV279_MainWindow::showRouteSourceSwitch(int type, uint8_t value)
{
    if (m_dialogRoute2) {
        m_dialogRoute2->setSourceSwitch(type, value);
    } else if (type >= 0 && type < 6) {
        // Only 0 and 1 count as a switch state, while switchValue takes whatever arrived. After 1
        // and then 2, switchState is still 1 and switchValue is 2, so sourceSwitchShown() goes on
        // returning 1.
        if (value == 0 || value == 1)
            m_routeValues.switchState[type] = value;
        m_routeValues.switchValue[type] = value;
    }
}
void RV279_MainWindow::showRouteSourceVolume(int type, float db)
{
    if (m_dialogRoute2)
        m_dialogRoute2->setSourceVolume(type, db);
    else if (type >= 0 && type < 6)
        m_routeValues.volume[type] = db;
}
