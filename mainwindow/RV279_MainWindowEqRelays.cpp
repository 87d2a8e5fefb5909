// EQ, crossover, gain and link relays; the four writes the window builds.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "eq/OverlayChannelList.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/LineEditNum.h"
#include <QTimer>
#include <QDebug>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {
// Compares in whole tenths and clamps a linked gain to the range -60 to 0: 1.5 gives 15 and
// returns 0, -72.5 gives -725 and returns -60, -12.3 passes unchanged. The int conversion needs a
// finite gain, which on_ChannelValueChannge ensures by refusing other values.
float limitedLinkedGain(float gain)
{
    const int t = int(std::trunc(gain * 10.0f));
    if (t > 0)
        return 0.0f;
    if (t < -600)
        return -60.0f;
    return gain;
}
}

// Wraps one write in a heap-allocated record and hands it over through evt_dataChanged; no pointer
// is kept here and nothing is deleted after the emit. Multi-byte values must already be
// little-endian, as the callers in this file lay them out.
void RV279_MainWindow::emitRequest(int payloadType, int moduleId, const QByteArray& payload, int rawLength)
{
    auto* r = new RequestData;
    r->payloadType = payloadType;
    r->moduleId = moduleId;
    r->command = CMD_WRITE;
    // The copy stops at the record's fixed payload array, so a longer payload is cut rather than
    // written past its end.
    std::memcpy(r->payload, payload.constData(), size_t(qMin(payload.size(), int(sizeof r->payload))));
    r->rawLength = rawLength;
    emit evt_dataChanged(r);
}

// Takes a new gain for one channel and moves its linked channels by the same difference, so their
// offsets to each other last until one of them reaches a limit. Channels count from 1, the arrays
// from 0.
void RV279_MainWindow::on_ChannelValueChannge(int ch, float value)
{
    if (ch < 1) {
        qDebug() << "RV279_MainWindow::on_ChannelValueChannge index----index < 1----";
        return;
    }
    if (ch > kOutputs) {
        qDebug() << "RV279_MainWindow::on_ChannelValueChannge index-----index  > 10---";
        return;
    }
    // A NaN or infinity would spread through delta into the stored gain of each linked channel.
    if (!std::isfinite(value))
        return;
    // Rounding to one decimal before the subtraction keeps delta in the steps that are shown and
    // stored.
    value = QString::number(double(value), 'f', 1).toFloat();
    // The old gain must be read before it is overwritten. Going from -10.0 to -7.5 gives a delta
    // of 2.5: a linked channel at -20.0 goes to -17.5, one at -1.0 stops at 0.
    const float delta = value - m_channelGains[ch - 1];
    m_channelGains[ch - 1] = value;
    m_gainDisplays[ch - 1]->on_updateUi(value);
    const bool inputView = InputViewFlag.load();
    for (int v : CurveDataManager::instance()->linkedChannels(ch)) {
        if (v == ch)
            continue;
        // A channel without a read-out is passed over; the rest still follow.
        if (v < 1 || v > kOutputs) {
            qDebug() << "tempId is ---over max--and   return------------------------- " << v;
            continue;
        }
        const float gain = limitedLinkedGain(m_channelGains[v - 1] + delta);
        m_channelGains[v - 1] = gain;
        m_gainDisplays[v - 1]->on_updateUi(gain);
        showLinkedGain(v, gain);
        // The channel's own page sends its gain. Linked outputs go with the
        // all-gains write, which holds output gains only: a linked input
        // channel gets a gain write of its own.
        if (inputView) {
            QByteArray payload(4, '\0');
            qToLittleEndian<float>(gain, payload.data());
            emitRequest(PAYLOAD_FLOAT, channelModuleId(v, CH_GAIN), payload);
        } else {
            m_gainsDirty = true;
            // A running timer is left alone, so a steady stream of changes cannot keep postponing
            // the write.
            if (!m_gainTimer->isActive())
                m_gainTimer->start();
        }
    }
}

// Sends the output gains as one block. Besides the timer, on_inputAndOutputClicked calls it
// directly, before it swaps m_channelGains for the other view's gains.
void RV279_MainWindow::on_WriteAllChannelGain_Timer()
{
    // Pending linked gains go out whichever channel is selected now; never
    // in the input view, whose gains are not the outputs'.
    if (m_gainsDirty && !InputViewFlag.load()) {
        // One little-endian float for each output in channel order, so channel 3 starts at byte 8.
        QByteArray gains(4 * kOutputs, '\0');
        for (int i = 0; i < kOutputs; ++i)
            qToLittleEndian<float>(m_channelGains[i], gains.data() + 4 * i);
        emitRequest(PAYLOAD_ALL_GAINS, MODULE_ALL_CHANNEL_GAINS, gains);
    }
    m_gainsDirty = false;
}

// Remembers a band's gain for the channel and its linked channels in m_savedBandGains, with a flag
// telling whether it differs from 0. Nothing is sent from here.
void RV279_MainWindow::on_deal_Gain_Before(int ch, int num, float gain)
{
    if (num < 1 || num > kBands)
        return;
    // The link list may lack the channel itself, which must be remembered too.
    QList<int> channels = CurveDataManager::instance()->linkedChannels(ch);
    if (!channels.contains(ch))
        channels.prepend(ch);
    for (int v : channels) {
        if (v < 1 || v > kOutputs)
            continue;
        m_savedBandGains[v - 1].gain[num - 1] = gain;
        m_savedBandGains[v - 1].on[num - 1] = gain != 0.0f ? 1 : 0;  // a NaN counts as not 0
    }
}

// Builds a link table of 16-bit masks, one for each of 12 channels, where bit n stands for the
// channel at index n. The last 8 of the 32 bytes stay zero.
void RV279_MainWindow::on_deal_btn_LR_Link()
{
    QByteArray table(32, '\0');
    const bool on = m_lrLinkButton->isOn();
    for (int i = 0; i < 12; ++i) {
        uint16_t mask = uint16_t(1u << i);
        // With the link on, the lower channel of each pair from 0/1 to 8/9 also carries its
        // partner's bit: entry 0 becomes 0x0003 while entry 1 stays 0x0002. Entries 10 and 11 hold
        // just their own bit.
        if (on && (i == 0 || i == 2 || i == 4 || i == 6 || i == 8))
            mask |= uint16_t(1u << (i + 1));
        qToLittleEndian<uint16_t>(mask, table.data() + 2 * i);
    }
    emitRequest(PAYLOAD_RAW, MODULE_LINK_TABLE, table, 32);
    // The window applies the very bytes it sent, so both work from the same table.
    applyLinkTable(table, on);
}

void RV279_MainWindow::on_deal_btn_PGEQ()
{
    m_peqButton->setText(m_peqButton->isOn() ? tr("GEQ") : tr("PEQ"));
    on_PEQ(m_peqButton->value());
}

// Any nonzero value selects the graphic EQ on the pages, and the value is then written as a single
// byte.
void RV279_MainWindow::on_PEQ(int val)
{
    applyGraphicEqToPages(val != 0, true);
    emitRequest(PAYLOAD_U8, MODULE_EQ_MODE, QByteArray(1, char(val)));
}

// Shows an EQ mode without writing it, unlike on_PEQ.
void RV279_MainWindow::on_pequpdateUi(int val)
{
    // Blocked signals keep setValue from setting off the button's own handlers, which could send
    // the mode back out.
    const QSignalBlocker block(m_peqButton);
    m_peqButton->setValue(uint8_t(val));
    applyGraphicEqToPages(val != 0, false);
}

void RV279_MainWindow::on_LoadData_ResetUi()
{
    for (int ch = 1; ch <= kOutputs; ++ch)
        setChannelPeqEnabled(ch, false);
}

void RV279_MainWindow::on_delay5s_sendMian_Valume()
{
    for (SavedBands& s : m_savedBandGains)
        s = SavedBands();
    clearPageBandSwitches();
    for (int ch = 1; ch <= kOutputs; ++ch)
        setChannelPeqEnabled(ch, false);
}

void RV279_MainWindow::on_ChannelEqPAssChannge(int ch, int value)
{
    setChannelPeqEnabled(ch, value != 0);
    applyEqPassToPages(ch, value);
}

void RV279_MainWindow::on_channelChecked(int num)
{
    if (num < 1 || num > CHANNEL_PAGES)
        return;
    CurveDataManager::instance()->setCurrentChannel(num);
    // The page is selected with the curve manager already on the new channel, while
    // m_currentChannel still holds the previous one.
    selectChannelPage(num);
    m_currentChannel = num;
}

void RV279_MainWindow::on_HLPFChanged(int num, RV278ModeFilePFInfo* PF_Info)
{
    if (!PF_Info)
        return;
    applyCrossoverToLinked(num, PF_Info);
}

void RV279_MainWindow::on_balanceClicked(bool flag)
{
    setPagesGraphicEqMode(flag);
}

void RV279_MainWindow::on_MoveHzFreq(int chanNUm, float value)
{
    moveFocusedBandEdit(chanNUm, value, false);
}

void RV279_MainWindow::on_MoveQvalue(int chanNUm, float value)
{
    moveFocusedBandEdit(chanNUm, value, true);
}

// Reduces the value to 0 or 1, so 0.5 counts as 1, and writes it only if showGraphEqPass accepts
// the channel.
void RV279_MainWindow::on_EqPass(int chanNUm, float value)
{
    // The graph shows the state sent: the button's value.
    const int state = value != 0.0f ? 1 : 0;
    if (!showGraphEqPass(chanNUm, state != 0))
        return;
    emitRequest(PAYLOAD_U8, channelModuleId(chanNUm, CH_EQ_BYPASS), QByteArray(1, char(state)));
}

void RV279_MainWindow::on_clearFocus(int value)
{
    Q_UNUSED(value);
    clearCurrentBandFocus();
}

// Rebuilds the shared overlay list from the buttons that are on, in button order. The graph is
// repainted last, once the list is complete.
void RV279_MainWindow::On_chButsChanged()
{
    refreshOverlayPages();
    OverlayChannelList.clear();
    for (PushButtonSwitch* b : m_channelButtons)
        if (b->isOn())
            OverlayChannelList.append(b->requestId());
    repaintCurrentGraph();
}

// The argument is ignored: false brings up the channel page just as true does.
void RV279_MainWindow::on_mainshow(bool value)
{
    Q_UNUSED(value);
    showChannelPageFromBottomBar();
    m_peqButton->hide();
    m_lrLinkButton->hide();
    m_pageMode = 1;
    setNameGroupsVisible(0, kNameBoxesAtStart, true);
    setNameGroupsVisible(kNameBoxesAtStart, kOutputs, false);
}

void RV279_MainWindow::on_ChannelPhase(int ch, int value)
{
    showCrossoverPhase(ch, value);
}

void RV279_MainWindow::on_DelayChannel(int ch, float value)
{
    showCrossoverDelay(ch, value);
}

void RV279_MainWindow::on_linkchannelChecked(int ch)
{
    relinkCurrentChannel(ch);
}

void RV279_MainWindow::on_Cannel_Link(int ch)
{
    copyRememberedGainsToGroup(ch);
}
