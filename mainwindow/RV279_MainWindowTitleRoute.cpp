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
#include "pages/delayroute/WidgetRouteSetting.h"
#include <QDebug>
#include <cmath>
#include <cstring>

void RV279_MainWindow::setConnectStatusShown(bool connected)
{
    m_connectedShown = connected;
    m_titleBar->setConnectStatus(connected);
}

bool RV279_MainWindow::connectionShown() const
{
    return m_titleBar ? m_titleBar->isConnected() : m_connectedShown;
}

void RV279_MainWindow::applySourceVolume(int type, float db)
{
    if (type == 1) {
        m_mainVolume->setVolume(db);
        return;
    }
    showRouteSourceVolume(type, db);
}

void RV279_MainWindow::applySourceSwitch(int type, uint8_t value)
{
    if (type == 1)
        return;
    showRouteSourceSwitch(type, value);
    m_titleBar->setSourceFromDevice(type, value);
}


void RV279_MainWindow::applyNoiseThreshold(const RequestData* data)
{
    float value = 0.0f;
    std::memcpy(&value, data->payload, sizeof value);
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








float RV279_MainWindow::sourceVolumeShown(int type) const
{
    return m_dialogRoute2->sourceVolume(type);
}

uint8_t RV279_MainWindow::sourceSwitchShown(int type) const
{
    return uint8_t(m_dialogRoute2->sourceSwitch(type));
}


void RV279_MainWindow::showDefaultRouteMasks()
{
    static const struct {
        int output;
        RouteMask mask;
    } kDefaults[] = {{0, 0x01110101}, {4, 0x01110101}, {1, 0x02220202},
                     {5, 0x02220202}, {2, 0x01110104}, {3, 0x02220208}};
    for (const auto& d : kDefaults)
        m_dialogRoute2->setRouteMask(d.output, d.mask);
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
    PushButtonConnect* button = m_titleBar ? m_titleBar->connectButton() : nullptr;
    return button && (button->isBusy() || button->outcomePending()
                      || button->status() == CONNECT_STATUS_CONNECTING);
}

void RV279_MainWindow::pressConnectButton(bool resetFirst)
{
    PushButtonConnect* button = m_titleBar ? m_titleBar->connectButton() : nullptr;
    if (!button)
        return;
    if (resetFirst || button->status() == CONNECT_STATUS_CONNECTING)
        button->abandonAttempt();
    emit button->clicked(false);
}

void RV279_MainWindow::clearTitleFocusLater()
{
    if (m_titleBar)
        m_titleBar->clearFocusLater();
}

void RV279_MainWindow::mirrorSourceToRoutePage(int num)
{
    m_dialogRoute2->mirrorSourceClick(num);
}
void RV279_MainWindow::mirrorSourceToTitleBar(int num)
{
    m_titleBar->mirrorSourceClick(num);
}
void RV279_MainWindow::setRouteSourceMode(int mode)
{
    if (m_routeSetting->routeInput())
        m_routeSetting->routeInput()->setSourceMode(mode);
}
void RV279_MainWindow::setRouteMatrixVisible(bool visible)
{
    m_routeSetting->setVisible(visible);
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
    m_dialogRoute->hide();
    m_dialogRoute2->setVisible(visible);
}
void RV279_MainWindow::showRouteMask(int index, uint32_t mask)
{
    if (index >= 0 && index < DialogRoute_2::kRows)
        m_dialogRoute2->setRouteMask(index, mask);
}
uint32_t RV279_MainWindow::routeMaskShown(int index) const
{
    return index >= 0 && index < DialogRoute_2::kRows ? m_dialogRoute2->routeMask(index) : 0;
}
void RV279_MainWindow::retranslateTitle(LANGUAGE_NUM language)
{
    m_titleBar->retranslate(language);
}
void RV279_MainWindow::retranslateRouteSetting()
{
    m_routeSetting->retranslate();
}
void RV279_MainWindow::retranslateRoutePages(LANGUAGE_NUM language)
{
    m_dialogRoute->retranslate(language);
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
    m_dialogRoute2->setSourceSwitch(type, value);
}
void RV279_MainWindow::showRouteSourceVolume(int type, float db)
{
    m_dialogRoute2->setSourceVolume(type, db);
}
