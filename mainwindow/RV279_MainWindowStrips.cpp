// What the window does on the bottom bar, the channel strips, the car page,
// the master volume and the delay page.
#include "mainwindow/RV279_MainWindow.h"
#include "app/DeviceTextCodec.h"
#include "app/GlobalFlags.h"
#include "communication/records/SystemData.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/RV279SystemData.h"
#include "pages/channels/LinkMaskTable.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/TimeAlignment.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/Slider.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <cmath>
#include <cstring>

void RV279_MainWindow::applyChannelToStripsAndDelay(int ch, const ChannelValues& v, bool outputRecord)
{
    WidgetChannel_2* strips = m_widgetBottom->channels();
    if (!outputRecord)
        strips->setChannelFreqType(ch, v.freqType);
    strips->setChannelMute(ch, v.mute);
    strips->setChannelPhase(ch, v.phase);
    strips->setChannelGain(ch, v.gain);
    m_widgetBottom->setChannelDelay(ch, v.delay);
    // In the input view the delay page edits input channels: it shows theirs.
    if (m_dialogDelay) {
        m_dialogDelay->SetChannelDelay(uint8_t(ch), v.delay);
        m_dialogDelay->setChannelPolarity(uint8_t(ch), v.phase);
        m_dialogDelay->setChannelMute(uint8_t(ch), v.mute);
        if (outputRecord)
            m_dialogDelay->setOutputLinkGroup(ch - 1, v.delayLink);
    } else if (ch >= 1 && ch <= DialogDelay::kRows) {
        DelayPageValues& d = m_delayValues;
        d.delay[ch - 1] = v.delay;
        d.polarity[ch - 1] = v.phase;
        d.mute[ch - 1] = v.mute;
        // Output groups only (input records carry none); the page keeps its
        // group when given one it does not have.
        if (outputRecord && v.delayLink <= TimeAlignment::kMaxGroup)
            d.linkGroup[ch - 1] = v.delayLink;
    }
}

void RV279_MainWindow::applyChannelTail(int ch, const ChannelValues& v, bool outputRecord, bool bottomGain)
{
    if (bottomGain)
        m_widgetBottom->setChannelGain(ch, v.gain);
    if (WidgetTop_2* page = m_pages.value(ch)) {
        if (WidgetPass_2* pass = page->passPanel()) {
            RV278ModeFilePFInfo pair[2] = {v.crossover[0], v.crossover[1]};
            pass->applyPFInfo(pair);
        }
    } else {
        feedCrossoverModel(ch, v);
    }
    if (outputRecord)
        showRouteMask(ch - 1, v.routeMask);
}

void RV279_MainWindow::applyFileChannelRecord(const SystemData* data)
{
    const int ch = data->index;
    if (ch < 1 || ch > 8 || !data->item)
        return;
    // A mode file holds output records whatever view is shown.
    const auto record = OutputChannelRecord::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data->item), data->itemSize));
    if (!record) {
        qDebug() << "mode-file record too short or not numbers, not applied" << ch;
        return;
    }
    // The outputs' pages are not shown in the input view, so a save there
    // reads their cached image: it takes the record the amplifier now holds.
    if (InputViewFlag.load())
        m_modeImages.setRecord(false, ch,
                               QByteArray(reinterpret_cast<const char*>(&*record), OutputChannelRecord::kSize));
    const ChannelValues v = ChannelValues::fromOutput(*record);
    storeChannelValues(ch, v);
    applyBandsToPage(ch, v);
    applyCrossoverGainToPage(ch, v);
    m_gainDisplays[ch - 1]->on_updateUi(v.gain);
    // The all-gains write carries the outputs' gains, and no full read brings
    // those of outputs 7 and 8: the file's are theirs from now on.
    (InputViewFlag.load() ? m_otherViewGains : m_channelGains)[ch - 1] = v.gain;
    applyChannelToStripsAndDelay(ch, v, true);
    applyChannelTail(ch, v, true, false);
    rememberBandGains(ch, v);
}

void RV279_MainWindow::applyChannelName(int index, const QString& name)
{
    m_nameBoxes.setText(index, name);
    setDelayPageName(index, name);
}

void RV279_MainWindow::setDelayPageName(int index, const QString& name)
{
    if (index < 0 || index >= DialogDelay::kRows)
        return;
    if (m_dialogDelay)
        m_dialogDelay->setChannelName(index, name);
    else
        m_delayValues.name[index] = name;
}

float RV279_MainWindow::masterVolumeShown() const
{
    return m_mainVolume ? m_mainVolume->volume() : 0.0f;
}

void RV279_MainWindow::applyHeartbeat(const uint8_t* payload)
{
    applySourceFlagsToTitle(payload);
    // The link lays a volume being written over the heartbeat replies it
    // takes in; one it took in before the user's write reached it still
    // carries the old volume. Only the first heartbeat after the write can be
    // such a one (the next is answered after the write has reached the
    // link), so that one leaves the volume shown as the user set it.
    const int sent = m_mainVolume->volumesSent();
    const bool setSinceLastBeat = sent != m_volumesSentAtHeartbeat;
    m_volumesSentAtHeartbeat = sent;
    float db = 0;
    std::memcpy(&db, payload + 3, 4);
    if (std::isfinite(db) && !setSinceLastBeat)
        m_mainVolume->setVolume(db);
}

void RV279_MainWindow::applySystemRecordToPages(const RV279SystemData& r)
{
    WidgetChannel_2* strips = m_widgetBottom->channels();
    strips->clearLinks();
    applySystemRecordToTitle(r);
    if (!InputViewFlag.load()) {
        LinkMaskTable masks;
        std::memcpy(masks.bytes, r.links, LinkMaskTable::kBytes);
        strips->setLinkMasks(masks);
    }
    for (int t : {0, 2, 3, 4, 5}) {
        applySourceSwitch(t, r.sourceSwitches[t]);
        applySourceVolume(t, r.sourceVolumes[t]);
    }
    // The byte is a delay unit only where it is one (0 ms, 1 cm, 2 inch).
    if (r.powerOnDelay <= 2)
        m_widgetBottom->setChannelDelayUnit(r.powerOnDelay);
    for (WidgetMainValume_2* volume : {m_widgetBottom->masterVolume(), m_mainVolume}) {
        if (!volume)
            continue;
        volume->setMuteState(r.masterMute);
        volume->setVolume(r.masterVolume);
    }
    applyPresetAndSystemToTitle(r);
    strips->refreshLinkHighlight();
}

void RV279_MainWindow::showUpperPage(int mode)
{
    setRoutePagesVisible(mode == 3);
    if (mode == 2)
        ensureDelayPage()->show();
    else if (m_dialogDelay)
        m_dialogDelay->hide();
}

void RV279_MainWindow::prepareDelayPage(bool fromChannelPage)
{
    ensureDelayPage();
    WidgetChannel_2* strips = m_widgetBottom->channels();
    bool anySolo = false;
    for (int ch = 1; ch <= kOutputs; ++ch) {
        m_dialogDelay->setChannelMute(uint8_t(ch), strips->channelMute(ch));
        m_dialogDelay->setChannelSolo(uint8_t(ch), strips->channelSolo(ch));
        anySolo = anySolo || strips->channelSolo(ch) != 0;
    }
    m_dialogDelay->setMuteButtonsEnabled(!anySolo);
    m_dialogDelay->clearDistances();
    m_dialogDelay->switchUnit(DELAY_UNIT_MS);
    if (fromChannelPage)
        m_dialogDelay->selectChannel(m_currentChannel);
}

void RV279_MainWindow::clearAndSendLinks()
{
    WidgetChannel_2* strips = m_widgetBottom->channels();
    strips->clearLinks();
    strips->sendLinkTable();
}

void RV279_MainWindow::setStripMute(int ch, int value)
{
    m_widgetBottom->channels()->setChannelMute(ch, uint8_t(value));
}

void RV279_MainWindow::soloFromDelayPage(int ch, int value)
{
    WidgetChannel_2* strips = m_widgetBottom->channels();
    strips->clickSolo(ch, value != 0);
    for (int v = 1; v <= kOutputs; ++v)
        m_dialogDelay->setChannelMute(uint8_t(v), strips->channelMute(v));
}

void RV279_MainWindow::setDelayPagePolarity(int ch, int value)
{
    if (m_dialogDelay)
        m_dialogDelay->setChannelPolarity(uint8_t(ch), uint8_t(value));
    else if (ch >= 1 && ch <= DialogDelay::kRows)
        m_delayValues.polarity[ch - 1] = uint8_t(value);
}

// The page's link groups decide what is sent: it is built for it.
void RV279_MainWindow::sendDelayForChannelAlone(int ch, float ms)
{
    ensureDelayPage()->sendChannelDelay(ch, ms);
}

// A page built later starts without solos, and takes the strips' when shown.
void RV279_MainWindow::clearDelayPageSolos()
{
    if (!m_dialogDelay)
        return;
    for (int ch = 1; ch <= kOutputs; ++ch)
        m_dialogDelay->setChannelSolo(uint8_t(ch), 0);
}

void RV279_MainWindow::showBandInBottomBar(const QString& hz, const QString& q)
{
    m_widgetBottom->showBand(QString::number(hz.toDouble(), 'f', 0).toFloat(),
                             QString::number(q.toDouble(), 'f', 1).toFloat());
}

void RV279_MainWindow::showChannelPageFromBottomBar()
{
    if (m_dialogDelay)
        m_dialogDelay->hide();
    setRoutePagesVisible(false);
    for (int i = 0; i < m_nameBoxes.size(); ++i) {
        m_nameBoxes.setEnabled(i, false);
        if (i < DialogDelay::kRows)
            m_nameBoxes.setText(i, delayPageName(i));
    }
    // A page not built yet has its first row selected.
    const int selected = m_dialogDelay ? m_dialogDelay->selectedChannel() : 1;
    if (WidgetChannelItem_2* strip = m_widgetBottom->channels()->strip(selected))
        if (strip->nameButton())
            emit strip->nameButton()->evt_click();
    for (int ch = 1; ch <= 8; ++ch)
        showCrossoverDelay(ch, delayPageDelayMs(ch));
}

// What the delay page holds, or would hold were it built.
QString RV279_MainWindow::delayPageName(int index) const
{
    if (m_dialogDelay || index < 0 || index >= DialogDelay::kRows)
        return m_dialogDelay ? m_dialogDelay->channelName(index) : QString();
    return m_delayValues.name[index].value_or(DialogDelay::defaultName(index));
}

float RV279_MainWindow::delayPageDelayMs(int ch) const
{
    if (m_dialogDelay || ch < 1 || ch > DialogDelay::kRows)
        return m_dialogDelay ? m_dialogDelay->channelDelayMs(ch) : 0.0f;
    return DialogDelay::shownDelay(m_delayValues.delay[ch - 1].value_or(0.0f));
}

int RV279_MainWindow::delayPagePolarity(int ch) const
{
    if (m_dialogDelay || ch < 1 || ch > DialogDelay::kRows)
        return m_dialogDelay ? m_dialogDelay->channelPolarity(ch) : 0;
    return m_delayValues.polarity[ch - 1].value_or(0);
}

int RV279_MainWindow::delayPageLinkGroup(int ch) const
{
    if (m_dialogDelay || ch < 1 || ch > DialogDelay::kRows)
        return m_dialogDelay ? m_dialogDelay->channelLinkGroup(ch) : 0;
    // The input channels' groups are set on the page alone: none before it is built.
    return m_pagesInputView == 1 ? 0 : m_delayValues.linkGroup[ch - 1].value_or(0);
}

void RV279_MainWindow::retranslateBars(LANGUAGE_NUM language)
{
    retranslateTitle(language);
    m_widgetBottom->channels()->retranslate(language);
    if (m_widgetBottom->masterVolume())
        m_widgetBottom->masterVolume()->retranslate(language);
    retranslateRouteSetting();
    m_widgetBottom->retranslate(language);
}

void RV279_MainWindow::retranslateDelayAndRoute(LANGUAGE_NUM language)
{
    if (m_dialogDelay)
        m_dialogDelay->retranslate(language);
    m_mainVolume->retranslate(language);
    retranslateRoutePages(language);
}

void RV279_MainWindow::applyDspState(bool on, const QString& tip)
{
    if (m_currentPage)
        m_currentPage->setEnabled(on);
    applyDspStateToTitle(on, tip);
    m_widgetBottom->setPanelsEnabled(on);
}
