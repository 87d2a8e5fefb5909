// What the window asks of its pages. Every question has one place here, and
// each leaves alone a page the window does not have.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/InputChannelRecord.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "mainwindow/ModeRecordPacker.h"
#include "widgets/LineEditNum.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <cstring>

// Carries channel records between the window and mode-file data, alongside the small calls by
// which the rest of the window reaches its pages. Inward, applyFileChannelRecord parses a record's
// bytes into one ChannelValues and hands that to the bands, crossover, gain display and strips in
// turn. Outward, the two pack methods let fillBandEntries read the bands from the shared
// CurveDataManager, then copy the serialized record into the caller's buffer. Because the bands
// come from that model and not from a widget, a channel can be packed before its page is built.
// Many of the other methods change nothing and return a fixed value where one is needed.
void RV279_MainWindow::setConnectStatusShown(bool connected)
{
    m_connectedShown = connected;
}

// Reads back the flag setConnectStatusShown stored last. on_devicesCounted presses for a link at
// once only while this is false, and autoReconnect passes it to the reconnect policy.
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

void RV279_MainWindow::applyChannelName(int index, const QString& name)
{
    // Names are indexed from 0, unlike channels, which count from 1. An index outside the list, or
    // an empty list, changes nothing.
    if (index >= 0 && index < m_nameEdits.size())
        m_nameEdits[index]->setText(name);
}

void RV279_MainWindow::applyNoiseThreshold(const RequestData* data)
{
    Q_UNUSED(data);
}

void RV279_MainWindow::applyNoiseAutoAck() {}

void RV279_MainWindow::applyHeartbeat(const uint8_t* payload)
{
    Q_UNUSED(payload);
}

void RV279_MainWindow::clearEqLinkGroups()
{
    // The model is shared, so this drops the groups for the whole window. A caller that needs them
    // back must hold them first, as ensurePage does with holdLinkGroups and rebuildLinkGroups.
    CurveDataManager::instance()->clearLinkGroups();
}

bool RV279_MainWindow::applyBandsToPage(int ch, const ChannelValues& v)
{
    Q_UNUSED(ch);
    Q_UNUSED(v);
    return false;
}

void RV279_MainWindow::clearPageDataError(int ch)
{
    Q_UNUSED(ch);
}

void RV279_MainWindow::applyCrossoverGainToPage(int ch, const ChannelValues& v)
{
    Q_UNUSED(ch);
    Q_UNUSED(v);
}

void RV279_MainWindow::applyChannelToStripsAndDelay(int ch, const ChannelValues& v, bool outputRecord)
{
    Q_UNUSED(ch);
    Q_UNUSED(v);
    Q_UNUSED(outputRecord);
}

void RV279_MainWindow::rememberBandGains(int ch)
{
    Q_UNUSED(ch);
}

void RV279_MainWindow::applyChannelTail(int ch, const ChannelValues& v, bool outputRecord)
{
    Q_UNUSED(ch);
    Q_UNUSED(v);
    Q_UNUSED(outputRecord);
}

void RV279_MainWindow::applyFileChannelRecord(const SystemData* data)
{
    const int ch = data->index;
    // The range is checked before ch - 1 is used as an index below, and the null test comes before
    // the item's bytes are read.
    if (ch < 1 || ch > 8 || !data->item)
        return;
    // A mode file holds output records whatever view is shown.
    const auto record = OutputChannelRecord::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data->item), data->itemSize));
    // A rejected record is dropped whole: this return comes before the first apply call, so the
    // channel keeps what it had.
    if (!record) {
        qDebug() << "mode-file record too short or not numbers, not applied" << ch;
        return;
    }
    const ChannelValues v = ChannelValues::fromOutput(*record);
    applyBandsToPage(ch, v);
    applyCrossoverGainToPage(ch, v);
    // The displays are indexed from 0: channel 1 uses entry 0 and channel 8 entry 7.
    m_gainDisplays[ch - 1]->on_updateUi(v.gain);
    applyChannelToStripsAndDelay(ch, v, true);
    applyChannelTail(ch, v, true);
    rememberBandGains(ch);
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

float RV279_MainWindow::masterVolumeShown() const
{
    return 0.0f;
}

void RV279_MainWindow::showDefaultRouteMasks() {}

void RV279_MainWindow::setPagesInputView(bool inputView)
{
    Q_UNUSED(inputView);
}

void RV279_MainWindow::retranslatePages(LANGUAGE_NUM language)
{
    Q_UNUSED(language);
}

void RV279_MainWindow::relayoutPagesAfterResize() {}

// The caller provides room for kBands entries. An entry keeps its earlier content when the channel
// has no curve or the curve lacks that band.
void RV279_MainWindow::fillBandEntries(int ch, EqBandEntry* bands, bool outputRecord)
{
    CurveData* curve = CurveDataManager::instance()->curveData(ch);
    if (!curve)
        return;
    // Bands are keyed from 1 in the curve but stored from 0 in the arrays, so band 1 of channel 2
    // uses bands[0] and m_savedBandGains[1].gain[0].
    for (int n = 1; n <= kBands; ++n) {
        const CurveInfo* info = curve->bandInfo(n);
        if (!info)
            continue;
        float gain = info->gain;
        // The remembered gain replaces the curve's only in an output record with EQ pass shown.
        // The kOutputs test comes before the array is indexed, so a channel above the outputs
        // keeps the curve's gain.
        if (outputRecord && ch <= kOutputs && eqPassShown(ch))
            gain = m_savedBandGains[ch - 1].gain[n - 1];
        bands[n - 1] = ModeRecordPacker::band(info->freq, gain, info->q, outputRecord);
    }
}

// Returns the record size, or 0 with dest untouched when dest is null or the channel has no curve.
// The caller owns dest and must give it room for a whole record.
int RV279_MainWindow::packOutputChannelRecord(int ch, int eqPass, char* dest)
{
    Q_UNUSED(eqPass);
    if (!dest || !CurveDataManager::instance()->curveData(ch))
        return 0;
    OutputChannelRecord r;
    fillBandEntries(ch, r.bands, true);
    const QByteArray bytes = ModeRecordPacker::toBytes(r);
    // The serialized bytes live in a local array that ends with this method, so they are copied
    // out, not pointed to.
    std::memcpy(dest, bytes.constData(), size_t(bytes.size()));
    return OutputChannelRecord::kSize;
}

int RV279_MainWindow::packInputChannelRecord(int ch, int eqPass, char* dest)
{
    if (!dest || !CurveDataManager::instance()->curveData(ch))
        return 0;
    InputChannelRecord r;
    // The cast keeps the low eight bits: 1 stays 1, but 256 would be stored as 0.
    r.eqOn = uint8_t(eqPass);
    // With false, the gains come straight from the curve and the remembered ones are not
    // consulted.
    fillBandEntries(ch, r.bands, false);
    const QByteArray bytes = ModeRecordPacker::toBytes(r);
    std::memcpy(dest, bytes.constData(), size_t(bytes.size()));
    return InputChannelRecord::kSize;
}

bool RV279_MainWindow::eqPassShown(int ch) const
{
    Q_UNUSED(ch);
    return false;
}

void RV279_MainWindow::setDelayPageName(int index, const QString& name)
{
    Q_UNUSED(index);
    Q_UNUSED(name);
}

void RV279_MainWindow::showLinkedGain(int ch, float gain)
{
    Q_UNUSED(ch);
    Q_UNUSED(gain);
}

void RV279_MainWindow::applyLinkTable(const QByteArray& table, bool lrLinked)
{
    Q_UNUSED(table);
    Q_UNUSED(lrLinked);
}

void RV279_MainWindow::applyGraphicEqToPages(bool graphic, bool stepMode)
{
    Q_UNUSED(graphic);
    Q_UNUSED(stepMode);
}

void RV279_MainWindow::clearPageBandSwitches() {}

void RV279_MainWindow::setChannelPeqEnabled(int ch, bool disabled)
{
    Q_UNUSED(ch);
    Q_UNUSED(disabled);
}

// scanHidDevices passes false before a scan; on_devicesCounted then passes count > 0, so a count
// of 0 gives false and 1 gives true.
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

// reconnectNow passes true only for ResetAndPress, and calls setConnectButtonShownEnabled(true)
// just before.
void RV279_MainWindow::pressConnectButton(bool resetFirst)
{
    Q_UNUSED(resetFirst);
}

void RV279_MainWindow::clearTitleFocusLater() {}

void RV279_MainWindow::mirrorSourceToRoutePage(int num) { Q_UNUSED(num); }
void RV279_MainWindow::mirrorSourceToTitleBar(int num) { Q_UNUSED(num); }
void RV279_MainWindow::setRouteSourceMode(int mode) { Q_UNUSED(mode); }
void RV279_MainWindow::applyDspState(bool on, const QString& tip) { Q_UNUSED(on); Q_UNUSED(tip); }
void RV279_MainWindow::showUpperPage(int mode) { Q_UNUSED(mode); }
void RV279_MainWindow::prepareDelayPage(bool fromChannelPage) { Q_UNUSED(fromChannelPage); }
void RV279_MainWindow::setRouteMatrixVisible(bool visible) { Q_UNUSED(visible); }
void RV279_MainWindow::clearAndSendLinks() {}
void RV279_MainWindow::setStripMute(int ch, int value) { Q_UNUSED(ch); Q_UNUSED(value); }
void RV279_MainWindow::soloFromDelayPage(int ch, int value) { Q_UNUSED(ch); Q_UNUSED(value); }
void RV279_MainWindow::setDelayPagePolarity(int ch, int value) { Q_UNUSED(ch); Q_UNUSED(value); }
void RV279_MainWindow::sendDelayForChannelAlone(int ch, float ms) { Q_UNUSED(ch); Q_UNUSED(ms); }
void RV279_MainWindow::clearDelayPageSolos() {}
void RV279_MainWindow::showBandInBottomBar(const QString& hz, const QString& q) { Q_UNUSED(hz); Q_UNUSED(q); }
void RV279_MainWindow::applyEqPassToPages(int ch, int value) { Q_UNUSED(ch); Q_UNUSED(value); }
void RV279_MainWindow::selectChannelPage(int num) { Q_UNUSED(num); }
void RV279_MainWindow::applyCrossoverToLinked(int num, const RV278ModeFilePFInfo* pair) { Q_UNUSED(num); Q_UNUSED(pair); }
void RV279_MainWindow::setPagesGraphicEqMode(bool on) { Q_UNUSED(on); }
void RV279_MainWindow::moveFocusedBandEdit(int ch, float value, bool qEdit) { Q_UNUSED(ch); Q_UNUSED(value); Q_UNUSED(qEdit); }
bool RV279_MainWindow::toggleGraphEqPass(int ch, int* state) { Q_UNUSED(ch); Q_UNUSED(state); return false; }
void RV279_MainWindow::clearCurrentBandFocus() {}
void RV279_MainWindow::refreshOverlayPages() {}
void RV279_MainWindow::repaintCurrentGraph() {}
void RV279_MainWindow::showChannelPageFromBottomBar() {}
void RV279_MainWindow::showCrossoverPhase(int ch, int value) { Q_UNUSED(ch); Q_UNUSED(value); }
void RV279_MainWindow::showCrossoverDelay(int ch, float ms) { Q_UNUSED(ch); Q_UNUSED(ms); }
void RV279_MainWindow::relinkCurrentChannel(int ch) { Q_UNUSED(ch); }
void RV279_MainWindow::copyRememberedGainsToGroup(int ch) { Q_UNUSED(ch); }
void RV279_MainWindow::applySystemRecordToPages(const RV279SystemData& record) { Q_UNUSED(record); }
