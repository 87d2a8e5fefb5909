/*
 * Holds the row of channel strips and settles what a single strip cannot: selection, gain across a
 * link group, solo over the other mutes, and which strips the input or output view shows. Strips
 * report through signals, and several slots find the strip with sender(), so those work only when
 * a signal runs them. CurveDataManager supplies the link groups, and requests go out through
 * evt_dataChanged. m_muteTracking is off during a solo, so that m_savedMutes keeps the mutes from
 * before it.
 */
#include "pages/channels/WidgetChannel_2.h"

#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "eq/EqPassPanel.h"
#include "pages/channels/ChannelRequests.h"
#include "pages/channels/FreqTypeTable.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"

#include <QDebug>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <limits>

// Strip 1 is made current before hideOrShowChannel, which needs the strips in m_strips and then
// sends strip 1's checked signal; on_channelChecked ignores that one, as the strip is already
// current.
WidgetChannel_2::WidgetChannel_2(QWidget* parent) : Widget(parent)
{
    resize(1200, 240);
    // Before the strips: a sheet set on a filled set restyles every strip again.
    setStyleSheet(WidgetChannelItem_2::sharedSheet());
    m_linkMasks.setOwnBits(12);
    m_inputLinks.setOwnBits();
    m_bridgeMasks.build(BridgeFlags{});
    m_muteTracking = true;

    QStringList texts;
    for (const QString& source : freqTypeSourceTexts())
        texts << tr(source.toUtf8().constData());

    for (int i = 1; i <= kStripCount; ++i) {
        // Each strip has a block of CH_FUNCTION_COUNT ids, so strip 3 starts two blocks above
        // MODULE_CHANNEL_BASE.
        auto* item = new WidgetChannelItem_2(MODULE_CHANNEL_BASE + CH_FUNCTION_COUNT * (i - 1), this);
        m_strips.insert(i, item);
        m_stripList.append(item);
        // The x given here is provisional, since hideOrShowChannel moves the strips it shows.
        WidgetChannelItem_2::setup(item, texts, i, 0.0f, 89 * (i - 1), 6, 150, 234,
                                   StyleSheetMap[QStringLiteral("WidgetChannelSlider")],
                                   StyleSheetMap[QStringLiteral("WidgetChannelSlider_ON")]);
        connect(item, &WidgetChannelItem_2::evt_channelChecked, this, &WidgetChannel_2::on_channelChecked);
        connect(item, &WidgetChannelItem_2::evt_valueChanged, this,
                qOverload<float>(&WidgetChannel_2::on_valueChanged));
        connect(item, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
        // Qt runs connections in the order they were made, so listeners outside hear of a link
        // change before on_linkChanged acts on it.
        connect(item, &WidgetChannelItem_2::evt_linkChanged, this, &WidgetChannel_2::evt_linkChanged);
        connect(item, &WidgetChannelItem_2::evt_linkChanged, this, &WidgetChannel_2::on_linkChanged);
        connect(item, &WidgetChannelItem_2::evt_freqTypeChanged, this, &WidgetChannel_2::evt_freqTypeChanged);
        connect(item, &WidgetChannelItem_2::evt_SoloChanged, this, &WidgetChannel_2::on_soloValueChanged);
        connect(item, &WidgetChannelItem_2::evt_channelChecked1, this, &WidgetChannel_2::evt_channelChecked1);
        connect(item, &WidgetChannelItem_2::evt_SynChMute, this, &WidgetChannel_2::on_SynChMute);
    }

    m_current = m_strips.value(1);
    m_current->showSelected();
    hideOrShowChannel();

    // Has no parent to delete it, so the destructor does.
    m_soloTimer = new QTimer;
    connect(m_soloTimer, &QTimer::timeout, this, &WidgetChannel_2::on_solotenable);
    std::fill(std::begin(m_savedMutes), std::end(m_savedMutes), 0);
}

WidgetChannel_2::~WidgetChannel_2()
{
    delete m_soloTimer;
}

int WidgetChannel_2::currentChannel() const
{
    return m_current ? m_current->channel() : 0;
}

// A channel outside 1 to kStripCount gives 0, the same as a channel saved as not muted.
int WidgetChannel_2::savedMute(int channel) const
{
    return channel >= 1 && channel <= kStripCount ? m_savedMutes[channel - 1] : 0;
}

// The output view shows strips 1 to 12, the input view 1 to 8 and 13 to 16. Places are worked out
// from the current width, so the method has to run again for a new width to count.
void WidgetChannel_2::hideOrShowChannel()
{
    const int w = width();
    const bool input = InputViewFlag;
    // Each strip is shown or hidden once: one shown only to be hidden again
    // would be polished for nothing.
    for (int i = 1; i <= kStripCount; ++i)
        m_strips[i]->setVisible(input ? !((i >= 9 && i <= 12) || i == 17) : i <= 12);
    if (!input) {
        // At the starting width of 1200 the step is 198, which puts strip 2 at 220.
        const int step = int(w * 0.99 / 6);
        for (int i = 1; i <= 12; ++i)
            m_strips[i]->move(22 + (i - 1) * step, 6);
    } else {
        const int step = int(w * 0.99 / 10);
        for (int i = 1; i <= 8; ++i)
            m_strips[i]->move(22 + (i - 1) * step, 6);
        for (int i = 13; i <= 16; ++i) {
            // Subtracting 5 closes the gap left by the hidden strips: strip 13 takes slot 8, right
            // after strip 8, at 966 for a step of 118.
            m_strips[i]->move(22 + (i - 5) * step, 6);
            m_strips[i]->setExtrasHidden(true);
        }
    }
    // Emitted from strip 1 itself so that on_channelChecked finds it as sender(). A change of view
    // thus returns the selection to channel 1.
    emit m_strips[1]->evt_channelChecked(1);
}

void WidgetChannel_2::setInputAndOutput(bool flag)
{
    for (WidgetChannelItem_2* s : qAsConst(m_stripList))
        s->setInputAndOutput(flag);
    hideOrShowChannel();
}

// Does not clear the strip selected before. Callers run highlightLinkGroup first, so the selected
// look set here is the last one the new strip gets.
void WidgetChannel_2::select(WidgetChannelItem_2* strip)
{
    m_current = strip;
    strip->showSelected();
}

// The curve manager learns the channel before evt_channelChecked goes out, so listeners that ask
// it find the new one. The strip is shown last because it reads its link group from the manager,
// after rekeyGroup.
void WidgetChannel_2::on_channelChecked(int num)
{
    auto* s = qobject_cast<WidgetChannelItem_2*>(sender());
    if (!s || s == m_current)
        return;
    CurveDataManager* m = CurveDataManager::instance();
    m->setCurrentChannel(num);
    emit evt_channelChecked(num);
    m->rekeyGroup(num);
    highlightLinkGroup(num, s);
    select(s);
}

// Selects by number, for callers that are not a strip, and unlike a click on a strip does not call
// rekeyGroup. An unknown number changes nothing.
void WidgetChannel_2::on_carChecked(int num)
{
    WidgetChannelItem_2* s = m_strips.value(num);
    if (!s || s == m_current)
        return;
    qDebug() << "on_carChecked" << num;
    CurveDataManager::instance()->setCurrentChannel(num);
    emit evt_channelChecked(num);
    highlightLinkGroup(num, s);
    select(s);
}

// Without a link group the moved strip alone is reported and written. In a group the members all
// show and report the value, but only the first one with a strip is written to the device: with
// channels 2 and 5 moved to -10, both show -10 and one write goes to channel 2.
void WidgetChannel_2::on_valueChanged(float value)
{
    auto* s = qobject_cast<WidgetChannelItem_2*>(sender());
    if (!s)
        return;
    const QList<int> group = CurveDataManager::instance()->linkedChannels(s->channel());
    if (group.isEmpty()) {
        emit evt_gainSet(s->channel(), value);
        sendChannelDB(s->channel(), value);
        return;
    }
    bool first = true;
    for (int m : group) {
        WidgetChannelItem_2* member = m_strips.value(m);
        if (!member)
            continue;
        member->on_updateUi(value);
        emit evt_gainSet(m, value);
        if (first)
            sendChannelDB(m, value);
        first = false;
    }
}

void WidgetChannel_2::sendChannelDB(int channel, float dB)
{
    qDebug() << "sendChannelDB" << channel << "sendChannelDB" << dB;
    if (channel < 1 || channel > kStripCount)
        return;
    emit evt_dataChanged(ChannelRequests::floatWrite(channelModuleId(channel, CH_GAIN), dB));
}

// Saves nothing while a solo is on, as the mutes reported then come from the solo and not from the
// user.
void WidgetChannel_2::on_SynChMute(int index, int temp)
{
    if (!m_muteTracking)
        return;
    qDebug() << "WidgetChannel_2::on_SynChMute---" << index << "value" << temp;
    if (index >= 1 && index <= kStripCount)
        m_savedMutes[index - 1] = temp;
}

// Works solo through the mute switches. If channel 3 was muted and channel 1 is soloed and then
// released, channel 3 comes back muted and the others as saved. Going straight from one solo to
// the next keeps the first saved state, since tracking stays off in between.
void WidgetChannel_2::on_soloValueChanged()
{
    auto* soloed = qobject_cast<WidgetChannelItem_2*>(sender());
    if (!soloed)
        return;
    const bool on = soloed->solo() != 0;
    qDebug() << "nowItem solo val ---  " << (on ? "true" : "false");
    // Has to change before the loops: on_MuteSwitchChanged leads back to on_SynChMute, which would
    // save the solo's mutes over the user's.
    m_muteTracking = !on;
    // The solo switches stay disabled for 1500 ms, which limits how often the burst of mute writes
    // below can be started by hand.
    for (WidgetChannelItem_2* s : qAsConst(m_stripList))
        s->soloSwitch()->setEnabled(false);
    for (WidgetChannelItem_2* s : qAsConst(m_stripList)) {
        s->muteSwitch()->setEnabled(!on);
        PushButtonSwitch* solo = s->soloSwitch();
        // With the set as context, Qt drops the call if the set is destroyed first, so the
        // captured switch is not touched after that.
        QTimer::singleShot(1500, this, [solo]() { solo->setEnabled(true); });
    }
    if (on) {
        for (int i = 0; i < m_stripList.size(); ++i) {
            if (i >= 8 && !InputViewFlag)
                continue;
            WidgetChannelItem_2* s = m_stripList.at(i);
            if (s == soloed) {
                s->muteSwitch()->setOff();
            } else {
                s->soloSwitch()->setOff();
                s->muteSwitch()->setOn();
            }
            s->on_MuteSwitchChanged();
        }
    } else {
        qDebug() << " 取消所有solo ，关闭所有静音 ";
        for (WidgetChannelItem_2* s : qAsConst(m_stripList)) {
            s->soloSwitch()->setOff();
            if (m_savedMutes[s->channel() - 1] != 0)
                s->muteSwitch()->setOn();
            else
                s->muteSwitch()->setOff();
            // Tracking is on again by now, so the strip's report saves the value it was just given
            // back.
            s->on_MuteSwitchChanged();
        }
    }
}

// Leaves the solo state without sending anything: the mute switches keep what they show and the
// saved mutes are not given back.
void WidgetChannel_2::endSoloQuietly()
{
    if (m_muteTracking)
        return;
    m_muteTracking = true;
    for (WidgetChannelItem_2* s : qAsConst(m_stripList))
        s->muteSwitch()->setEnabled(true);
}

// The timer repeats by default, so it is stopped here to act once per start.
void WidgetChannel_2::on_solotenable()
{
    m_soloTimer->stop();
    for (WidgetChannelItem_2* s : qAsConst(m_stripList))
        s->soloSwitch()->setEnabled(true);
}

void WidgetChannel_2::on_freqTypeChanged(int, int) {}

// Copies the pass state of the current channel to the rest of its link group; the current one is
// skipped as the source. A member that cannot be written is logged, and the loop goes on to the
// next.
void WidgetChannel_2::on_passChanged()
{
    qDebug() << "on_passChanged";
    auto* from = qobject_cast<PushButtonSwitch*>(sender());
    if (!from || !m_current)
        return;
    const int v = from->value();
    const int cur = m_current->channel();
    for (int m : CurveDataManager::instance()->linkedChannels(cur)) {
        WidgetChannelItem_2* s = m_strips.value(m);
        if (m == cur || !s || !s->eqPassSwitch())
            continue;
        // The EQ panel owning the switch shows and writes it.
        EqPassPanel* panel = EqPassPanel::owning(s->eqPassSwitch());
        if (!panel || !panel->writeEqPass(v)) {
            qWarning() << "on_passChanged: EQ pass not written to channel" << m;
            continue;
        }
        // Spaces the writes but blocks this thread meanwhile: three other members take at least
        // 120 ms. Skipped members add no wait.
        QThread::msleep(40);
    }
}

// num counts from 0 and strips from 1, so num 0 with 1.5 gives strip 1 the text 1.50.
void WidgetChannel_2::on_valueChanged1(int num, float value)
{
    if (WidgetChannelItem_2* s = m_strips.value(num + 1))
        s->setDelayText(QString::number(double(value), 'f', 2));
}

void WidgetChannel_2::setChannelGain(int channel, float dB)
{
    if (WidgetChannelItem_2* s = m_strips.value(channel))
        s->setGain(dB);
}

// During a solo the switch takes the value but the saved mute stays, so releasing the solo brings
// back the older one.
void WidgetChannel_2::setChannelMute(int channel, uint8_t value)
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    if (!s)
        return;
    s->setMute(value);
    // What the switch now shows is what a cancelled solo gives back.
    if (m_muteTracking)
        m_savedMutes[channel - 1] = s->mute();
}

void WidgetChannel_2::setChannelPhase(int channel, uint8_t value)
{
    if (WidgetChannelItem_2* s = m_strips.value(channel))
        s->setPhase(value);
}

// The strip updates itself and the curve manager; storeFreqType is called here because the strip's
// setter does not do it.
void WidgetChannel_2::setChannelFreqType(int channel, int type)
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    if (!s || !isFreqType(type))
        return;
    s->setFreqType(type);
    storeFreqType(channel, type);
}

void WidgetChannel_2::clickSolo(int channel, bool on)
{
    if (WidgetChannelItem_2* s = m_strips.value(channel))
        s->clickSolo(on);
}

// NaN tells a missing strip from a real gain of 0. Test it with std::isnan, as NaN compares
// unequal even to itself.
float WidgetChannel_2::channelGain(int channel) const
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    return s ? s->gain() : std::numeric_limits<float>::quiet_NaN();
}

// A missing strip also gives 0, so the result alone does not show whether the channel exists.
uint8_t WidgetChannel_2::channelMute(int channel) const
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    return s ? s->mute() : 0;
}

uint8_t WidgetChannel_2::channelPhase(int channel) const
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    return s ? s->phase() : 0;
}

// Here 0 can stand for a missing strip, as the bands count from 1.
int WidgetChannel_2::channelFreqType(int channel) const
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    return s ? s->freqType() : 0;
}

uint8_t WidgetChannel_2::channelSolo(int channel) const
{
    WidgetChannelItem_2* s = m_strips.value(channel);
    return s ? s->solo() : 0;
}

void WidgetChannel_2::retranslate(int language)
{
    for (WidgetChannelItem_2* s : qAsConst(m_stripList))
        s->retranslate(language);
}

void WidgetChannel_2::appendFocusWidgets(QList<QWidget*>& widgets) const
{
    for (WidgetChannelItem_2* s : m_strips)
        s->appendFocusWidget(widgets);
}

// Until a strip has its switch, on_passChanged passes over it.
void WidgetChannel_2::setEqPassSwitch(int channel, PushButtonSwitch* sw)
{
    if (WidgetChannelItem_2* s = m_strips.value(channel))
        s->setEqPassSwitch(sw);
}
