// What the window does on the title bar and the routing pages.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "widgets/LineEditNum.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <cstring>

void RV279_MainWindow::setConnectStatusShown(bool connected)
{
    m_connectedShown = connected;
}

bool RV279_MainWindow::connectionShown() const
{
    return m_connectedShown;
}

void RV279_MainWindow::applySourceVolume(int type, float db)
{
    Q_UNUSED(type);
    Q_UNUSED(db);
}

void RV279_MainWindow::applySourceSwitch(int type, uint8_t value)
{
    Q_UNUSED(type);
    Q_UNUSED(value);
}


void RV279_MainWindow::applyNoiseThreshold(const RequestData* data)
{
    Q_UNUSED(data);
}

void RV279_MainWindow::applyNoiseAutoAck() {}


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
    Q_UNUSED(enabled);
}

void RV279_MainWindow::fillUsbList(int count)
{
    Q_UNUSED(count);
}

bool RV279_MainWindow::connectAttemptPending() const
{
    return false;
}

void RV279_MainWindow::pressConnectButton(bool resetFirst)
{
    Q_UNUSED(resetFirst);
}

void RV279_MainWindow::clearTitleFocusLater() {}

void RV279_MainWindow::mirrorSourceToRoutePage(int num) { Q_UNUSED(num); }
void RV279_MainWindow::mirrorSourceToTitleBar(int num) { Q_UNUSED(num); }
void RV279_MainWindow::setRouteSourceMode(int mode) { Q_UNUSED(mode); }
void RV279_MainWindow::setRouteMatrixVisible(bool visible) { Q_UNUSED(visible); }

void RV279_MainWindow::applySourceFlagsToTitle(const uint8_t* payload) { Q_UNUSED(payload); }
void RV279_MainWindow::applySystemRecordToTitle(const RV279SystemData& r) { Q_UNUSED(r); }
void RV279_MainWindow::applyPresetAndSystemToTitle(const RV279SystemData& r) { Q_UNUSED(r); }
void RV279_MainWindow::setRoutePagesVisible(bool visible) { Q_UNUSED(visible); }
void RV279_MainWindow::showRouteMask(int index, uint32_t mask) { Q_UNUSED(index); Q_UNUSED(mask); }
uint32_t RV279_MainWindow::routeMaskShown(int index) const { Q_UNUSED(index); return 0; }
void RV279_MainWindow::retranslateTitle(LANGUAGE_NUM language) { Q_UNUSED(language); }
void RV279_MainWindow::retranslateRouteSetting() {}
void RV279_MainWindow::retranslateRoutePages(LANGUAGE_NUM language) { Q_UNUSED(language); }
void RV279_MainWindow::applyDspStateToTitle(bool on, const QString& tip) { Q_UNUSED(on); Q_UNUSED(tip); }
