// What the window does on the title bar and the routing pages.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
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
#include <QDebug>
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
    Q_UNUSED(data);
}

void RV279_MainWindow::applyNoiseAutoAck()
{
    m_titleBar->m_noiseAutoAck = true;
}


void RV279_MainWindow::clearEqLinkGroups()
{
    CurveDataManager::instance()->clearLinkGroups();
}








float RV279_MainWindow::sourceVolumeShown(int type) const
{
    Q_UNUSED(type);
    return 0.0f;
}

uint8_t RV279_MainWindow::sourceSwitchShown(int type) const
{
    Q_UNUSED(type);
    return 0;
}


void RV279_MainWindow::showDefaultRouteMasks() {}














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
    return button && (button->busy || button->outcomePending()
                      || button->status() == CONNECT_STATUS_CONNECTING);
}

void RV279_MainWindow::pressConnectButton(bool resetFirst)
{
    PushButtonConnect* button = m_titleBar ? m_titleBar->connectButton() : nullptr;
    if (!button)
        return;
    if (resetFirst || button->status() == CONNECT_STATUS_CONNECTING) {
        button->setStatus(CONNECT_STATUS_DISCONNECT);
        button->busy = false;
    }
    emit button->clicked(false);
}

void RV279_MainWindow::clearTitleFocusLater()
{
    if (m_titleBar)
        m_titleBar->clearFocusLater();
}

void RV279_MainWindow::mirrorSourceToRoutePage(int num) { Q_UNUSED(num); }
void RV279_MainWindow::mirrorSourceToTitleBar(int num)
{
    if (num < 0 || num >= m_titleBar->m_sourceButtons.size())
        return;
    m_titleBar->m_echoRouteClicks = false;
    emit m_titleBar->m_sourceButtons[num]->clicked(false);
    m_titleBar->m_echoRouteClicks = true;
}
void RV279_MainWindow::setRouteSourceMode(int mode) { Q_UNUSED(mode); }
void RV279_MainWindow::setRouteMatrixVisible(bool visible) { Q_UNUSED(visible); }

void RV279_MainWindow::applySourceFlagsToTitle(const uint8_t* payload)
{
    m_titleBar->applySourceFlags(payload);
}
void RV279_MainWindow::applySystemRecordToTitle(const RV279SystemData& r)
{
    m_titleBar->num_PowerOnDelay = r.powerOnDelay;
    m_titleBar->SenSivity_enable = r.sensitivity;
}
void RV279_MainWindow::applyPresetAndSystemToTitle(const RV279SystemData& r)
{
    m_titleBar->setCurrentPreset(r.currentPreset);
    m_titleBar->applySystemData(r);
}
void RV279_MainWindow::setRoutePagesVisible(bool visible) { Q_UNUSED(visible); }
void RV279_MainWindow::showRouteMask(int index, uint32_t mask) { Q_UNUSED(index); Q_UNUSED(mask); }
uint32_t RV279_MainWindow::routeMaskShown(int index) const { Q_UNUSED(index); return 0; }
void RV279_MainWindow::retranslateTitle(LANGUAGE_NUM language)
{
    m_titleBar->retranslate(language);
}
void RV279_MainWindow::retranslateRouteSetting() {}
void RV279_MainWindow::retranslateRoutePages(LANGUAGE_NUM language) { Q_UNUSED(language); }
void RV279_MainWindow::applyDspStateToTitle(bool on, const QString& tip)
{
    m_titleBar->setRouteEnabled(on);
    m_titleBar->setDspSwitchState(on ? 1 : 0);
    m_titleBar->dspShowTips(on ? 3000 : 0, tip);
}
void RV279_MainWindow::showRouteSourceSwitch(int type, uint8_t value) { Q_UNUSED(type); Q_UNUSED(value); }
void RV279_MainWindow::showRouteSourceVolume(int type, float db) { Q_UNUSED(type); Q_UNUSED(db); }
