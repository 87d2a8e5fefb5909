/*
 * Runs a set of channel strips and keeps linked channels in step in gain, highlight and EQ pass. A
 * gain change from a strip arrives in on_valueChanged() and goes to gainOf(), which looks at the
 * whole-car mode first and the pair state second to decide which strips move and which channel is
 * written. A box change goes through pairIndexChanged(), which stores the pair state, updates the
 * link groups in CurveDataManager and sends the index. Highlighting is derived from those groups,
 * so they must be set before refreshLinkHighlight(), and the checked style must be applied after
 * it.
 */
#include "pages/channels/WidgetChannel.h"

#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "eq/EqPassPanel.h"
#include "pages/channels/ChannelRequests.h"
#include "pages/channels/WidgetChannelItem.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSwitch.h"

#include <QDebug>
#include <QThread>
#include <limits>

namespace {
// Returns 0 when CH1 to CH4 are not linked as a whole; 1 to 4 is the number of the reference
// channel.
int wholeCarReference()
{
    return UIGlobalConfig::instance()->linkMode();
}
}  // namespace

WidgetChannel::WidgetChannel(QWidget* parent) : Widget(parent)
{
    resize(692, 233);
    const QStringList positions = {tr(" 空"), tr(" 前左"), tr(" 前右"), tr(" 后左"),
                                   tr(" 后右"), tr(" 前左+前右"), tr(" 前左+后左"), tr(" 前右+后右")};
    const QString slider = StyleSheetMap[QStringLiteral("WidgetChannelSlider")];
    const QString sliderOn = StyleSheetMap[QStringLiteral("WidgetChannelSlider_ON")];
    for (int n = 1; n <= kStripCount; ++n) {
        // Each strip owns a block of CH_FUNCTION_COUNT module ids, so strip 1 starts at
        // MODULE_CHANNEL_BASE and strip 3 two blocks later.
        auto* s = new WidgetChannelItem(MODULE_CHANNEL_BASE + CH_FUNCTION_COUNT * (n - 1), this);
        m_strips.insert(n, s);
        WidgetChannelItem::setup(s, positions, n, 0.0f, n <= 6 ? 121 * (n - 1) : 606, 30, 87, 203, slider,
                                 sliderOn);
    }
    // These positions replace the x and y given to setup() for strips 1 to 6. The integer division
    // 692 / 6 gives 115, so the strips stand at x = 0, 115, 230 and so on up to 575.
    const int column = width() / 6;
    const int y = int(height() * 0.12875536480686695);
    for (int i = 0; i < 6; ++i) {
        m_strips[i + 1]->show();
        m_strips[i + 1]->move(i * column, y);
    }
    // Strip 7 is hidden but stays in the map, so loops over the strips and the gain and mute
    // accessors still reach it.
    m_strips[7]->hide();
    m_current = m_strips[1];
    m_current->setCheckedStyle();
    // Gain changes pass through on_valueChanged() so the link rules can redirect them. Requests a
    // strip builds itself, such as mute and phase, are forwarded unchanged.
    for (WidgetChannelItem* s : qAsConst(m_strips)) {
        connect(s, &WidgetChannelItem::evt_channelChecked, this, &WidgetChannel::on_channelChecked);
        connect(s, &WidgetChannelItem::evt_valueChanged, this, &WidgetChannel::on_valueChanged);
        connect(s, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    }

    const QString boxStyle = StyleSheetMap[QStringLiteral("Combox")];
    m_frontBox = new Combobox(this);
    m_rearBox = new Combobox(this);
    m_bassBox = new Combobox(this);
    // The boxes are connected before setup() fills them, so an index signal raised during filling
    // would already reach pairIndexChanged(), which returns early until the UI is ready.
    connect(m_frontBox, &Combobox::evt_indexChanged, this, &WidgetChannel::on_currentIndexFront);
    connect(m_rearBox, &Combobox::evt_indexChanged, this, &WidgetChannel::on_currentIndexMiddle);
    connect(m_bassBox, &Combobox::evt_indexChanged, this, &WidgetChannel::on_currentIndexBehind);
    Combobox::setup(m_frontBox, QString(), 100, 1, 110, 24, boxStyle, referenceTexts(1));
    Combobox::setup(m_rearBox, QString(), 329, 1, 110, 24, boxStyle, referenceTexts(3));
    Combobox::setup(m_bassBox, QString(), 559, 1, 110, 24, boxStyle, referenceTexts(5));

    const QString labelStyle = StyleSheetMap[QStringLiteral("WidgetChannelLabelText")];
    m_frontLabel = new Label(this);
    Label::setup(m_frontLabel, tr("前声场联调："), 23, 6, 75, 13, labelStyle);
    m_rearLabel = new Label(this);
    Label::setup(m_rearLabel, tr("后声场联调："), 253, 6, 75, 13, labelStyle);
    m_bassLabel = new Label(this);
    Label::setup(m_bassLabel, tr("中低音联调："), 482, 6, 75, 13, labelStyle);
}

WidgetChannel::~WidgetChannel() = default;

// Gives the three entries of a pair's box: off, first channel, second channel. That order is what
// pairIndexChanged() expects for index 0, 1 and 2. The argument counts from 1 and must be 1 to 5,
// because bases[first] is read too; 3 yields CH3 and CH4.
QStringList WidgetChannel::referenceTexts(int first)
{
    static const char* const bases[6] = {" 以CH1为基准", " 以CH2为基准", " 以CH3为基准",
                                         " 以CH4为基准", " 以CH5为基准", " 以CH6为基准"};
    return {tr(" 关"), tr(bases[first - 1]), tr(bases[first])};
}

// Describes one pair: its two channels, the state code for its first channel, where the state is
// kept and which module id is written. The codes do not overlap: 5 and 6 for front, 7 and 8 for
// rear, 9 and 10 for bass. Any value other than 0 or 1 selects the bass pair.
WidgetChannel::Pair WidgetChannel::pair(int which)
{
    switch (which) {
    case 0:
        return {1, 2, 5, &m_frontState, MODULE_LINK_REF_FRONT, true, "on_currentIndexFront"};
    case 1:
        return {3, 4, 7, &m_rearState, MODULE_LINK_REF_MID, true, "on_currentIndexMiddle"};
    default:
        // CH5 and CH6 lie outside the whole-car link, so this pair keeps working while that link
        // is on.
        return {5, 6, 9, &m_bassState, MODULE_LINK_REF_REAR, false, "on_currentIndexBehind"};
    }
}

// Emits the write request without touching the strip on screen. Numbers outside 1 to 7 are
// dropped.
void WidgetChannel::sendChannelGain(int n, float value)
{
    if (n < 1 || n > kStripCount)
        return;
    emit evt_dataChanged(ChannelRequests::floatWrite(channelModuleId(n, CH_GAIN), value));
}

// Applies gain v, set on channel k, under the current link rules. A linked change is written for
// the reference channel alone, while the other linked strips just follow on screen. For example,
// with front state 6 (CH2 is the reference), moving CH1 to -12 sends -12 for CH2 and moves strip
// 2.
void WidgetChannel::gainOf(int k, float v)
{
    const int wholeCar = wholeCarReference();
    // The whole-car link takes precedence over the front and rear pairs. With reference 3 and k =
    // 1, strips 2, 3 and 4 are updated and CH3 is written.
    if (k >= 1 && k <= 4 && wholeCar != 0) {
        for (int c = 1; c <= 4; ++c)
            if (c != k)
                m_strips[c]->on_updateUi(v);
        if (wholeCar >= 1 && wholeCar <= 4)
            sendChannelGain(wholeCar, v);
        return;
    }
    if (k >= 1 && k <= 6) {
        // Maps channels 1/2 to pair 0, 3/4 to pair 1 and 5/6 to pair 2; k = 4 gives 3 / 2 = 1.
        const Pair p = pair((k - 1) / 2);
        const int other = k == p.first ? p.second : p.first;
        if (*p.state == p.firstCode || *p.state == p.firstCode + 1) {
            sendChannelGain(*p.state == p.firstCode ? p.first : p.second, v);
            m_strips[other]->on_updateUi(v);
        } else {
            sendChannelGain(k, v);
        }
        return;
    }
    if (k == 7)
        sendChannelGain(7, v);
}

void WidgetChannel::on_valueChanged(float value)
{
    if (auto* s = qobject_cast<WidgetChannelItem*>(sender()))
        gainOf(s->number(), value);
}

// Handles the strip's present gain as if the user had just set it, which brings partners and the
// device in line after a link is made.
void WidgetChannel::syncLinkedGain(int k)
{
    if (WidgetChannelItem* s = m_strips.value(k))
        gainOf(k, s->gain());
}

// Sets the EQ pass of one strip through its panel. A null strip or one without the switch is
// skipped silently; a missing panel or a failed write is logged.
void WidgetChannel::copyEqPass(WidgetChannelItem* to, int value)
{
    PushButtonSwitch* sw = to ? to->eqPassSwitch() : nullptr;
    if (!sw)
        return;
    // The EQ panel owning the switch shows and writes it.
    EqPassPanel* panel = EqPassPanel::owning(sw);
    if (!panel || !panel->writeEqPass(value)) {
        qWarning() << "copyEqPass: EQ pass not written to channel" << to->number();
        return;
    }
    // Blocks the calling thread so that successive EQ pass writes are at least 40 ms apart. The UI
    // does not respond during the pause if this runs on the GUI thread.
    QThread::msleep(40);
}

// Handles a user choice in one of the three pair boxes. Index 0 unlinks the pair; 1 or 2 makes its
// first or second channel the reference.
void WidgetChannel::pairIndexChanged(int which, int index)
{
    const Pair p = pair(which);
    qDebug() << p.name;
    // Until the UI is ready, an index change neither alters the pair state nor sends a request.
    if (!UIGlobalConfig::instance()->isUiReady())
        return;
    if (index == 0)
        *p.state = 0;
    else if (index == 1 || index == 2)
        *p.state = p.firstCode + index - 1;
    // While the whole-car link holds CH1 to CH4, the front and rear pairs just store their state
    // and send the index. setWholeCarLink(0) later rebuilds their groups from that stored state.
    const bool wholeCarOwns = p.followsWholeCar && wholeCarReference() != 0;
    if (!wholeCarOwns) {
        CurveDataManager* m = CurveDataManager::instance();
        if (index == 1 || index == 2) {
            // Index 2 on the rear box stores state 8 and gives r = 4 and partner = 3; both
            // channels then join group 4.
            const int r = index == 1 ? p.first : p.second;
            const int partner = index == 1 ? p.second : p.first;
            m->setLinkGroup(p.first, r);
            m->setLinkGroup(p.second, r);
            emit evt_channelChecked(r);
            refreshLinkHighlight(r);
            selectStrip(r);
            // Needs the state stored above, because gainOf() reads it to find the reference and
            // the partner strip.
            syncLinkedGain(r);
            WidgetChannelItem* ref = m_strips.value(r);
            WidgetChannelItem* other = m_strips.value(partner);
            // Copy only when the two values differ, which spares a write and its 40 ms pause.
            if (ref && other && ref->eqPassSwitch() && other->eqPassSwitch()
                && other->eqPassSwitch()->value() != ref->eqPassSwitch()->value())
                copyEqPass(other, ref->eqPassSwitch()->value());
        } else if (index == 0) {
            m->setLinkGroup(p.first, 0);
            m->setLinkGroup(p.second, 0);
            emit evt_channelChecked(p.first);
            refreshLinkHighlight(p.first);
            selectStrip(p.first);
        }
    }
    // The request carries the box index, not the 5 to 10 state code kept in the widget.
    emit evt_dataChanged(ChannelRequests::byteWrite(p.moduleId, quint8(index)));
    qDebug() << (QString::fromLatin1(p.name) + QStringLiteral(" 联调= ")) << index;
}

void WidgetChannel::on_currentIndexFront(int num)
{
    pairIndexChanged(0, num);
}

void WidgetChannel::on_currentIndexMiddle(int num)
{
    pairIndexChanged(1, num);
}

void WidgetChannel::on_currentIndexBehind(int num)
{
    pairIndexChanged(2, num);
}

// Makes a strip current and marks it, without clearing the mark on the previous one; call
// refreshLinkHighlight() first. An unknown number leaves the selection as it was.
void WidgetChannel::selectStrip(int number)
{
    WidgetChannelItem* s = m_strips.value(number);
    if (!s)
        return;
    m_current = s;
    s->setCheckedStyle();
}

// Takes over a pair reference without selecting a strip, emitting evt_channelChecked or sending a
// request, unlike pairIndexChanged(). Types other than 0, 1 and 2 change nothing. The highlight
// refresh removes the checked mark, which refreshCurrentHighlight() can put back.
void WidgetChannel::adoptReference(int which, int type)
{
    const Pair p = pair(which);
    CurveDataManager* m = CurveDataManager::instance();
    if (type == 1 || type == 2) {
        *p.state = p.firstCode + type - 1;
        const int r = type == 1 ? p.first : p.second;
        m->setLinkGroup(p.first, r);
        m->setLinkGroup(p.second, r);
        refreshLinkHighlight(r);
    } else if (type == 0) {
        *p.state = 0;
        m->setLinkGroup(p.first, 0);
        m->setLinkGroup(p.second, 0);
        refreshLinkHighlight(p.first);
    }
}

void WidgetChannel::setFrontReference(int type)
{
    adoptReference(0, type);
}

void WidgetChannel::setRearReference(int type)
{
    adoptReference(1, type);
}

void WidgetChannel::setBassReference(int type)
{
    adoptReference(2, type);
}

void WidgetChannel::setFrontLinkIndex(int index)
{
    m_frontBox->setIndex(index);
}

void WidgetChannel::setRearLinkIndex(int index)
{
    m_rearBox->setIndex(index);
}

void WidgetChannel::setBassLinkIndex(int index)
{
    m_bassBox->setIndex(index);
}

// Copies an EQ pass value to the channels linked with the current strip, leaving out the strip
// itself. Each successful copy pauses 40 ms, so a group of four takes at least 120 ms.
void WidgetChannel::propagateEqPass(int value)
{
    if (!m_current)
        return;
    for (int c : CurveDataManager::instance()->linkedChannels(m_current->number())) {
        WidgetChannelItem* s = m_strips.value(c);
        if (c != m_current->number() && s)
            copyEqPass(s, value);
    }
}

// Rebuilds groups, selection and highlight for a whole-car setting. Type 0 dissolves the group of
// CH1 to CH4 and restores the stored pairs; 1 to 4 makes that channel the reference and shows its
// gain on the other three strips. Unlike on_linkWholeChanged(), it does not call syncLinkedGain().
void WidgetChannel::setWholeCarLink(int type)
{
    CurveDataManager* m = CurveDataManager::instance();
    if (type == 0) {
        for (int c = 1; c <= 4; ++c)
            m->setLinkGroup(c, 0);
        // Each restored pair selects its reference, so the last linked pair decides the final
        // selection. With front state 5 and bass state 10, CH1 is selected first and CH6 ends up
        // current.
        for (int which = 0; which < 3; ++which) {
            const Pair p = pair(which);
            if (*p.state != p.firstCode && *p.state != p.firstCode + 1)
                continue;
            const int r = *p.state == p.firstCode ? p.first : p.second;
            m->setLinkGroup(p.first, r);
            m->setLinkGroup(p.second, r);
            emit evt_channelChecked(r);
            refreshLinkHighlight(r);
            selectStrip(r);
        }
    } else if (type >= 1 && type <= 4) {
        for (int c = 1; c <= 4; ++c)
            m->setLinkGroup(c, type);
        m_current = m_strips[type];
        const float g = m_current->currentGain();
        for (int c = 1; c <= 4; ++c)
            if (c != type)
                m_strips[c]->on_updateUi(g);
        emit evt_channelChecked(type);
        // CH1 can stand for the whole group here because CH1 to CH4 were just given the same
        // group.
        refreshLinkHighlight(1);
        m_current->setCheckedStyle();
    } else {
        refreshLinkHighlight(1);
        m_current->setCheckedStyle();
    }
}

// Reacts to a change of the whole-car link: updates groups and selection, then gain, then copies
// the current strip's EQ pass to its linked channels.
void WidgetChannel::on_linkWholeChanged(CONFIG_LINK_DEBUG value)
{
    const int v = int(value);
    CurveDataManager* m = CurveDataManager::instance();
    if (v == 0) {
        for (int c = 1; c <= 4; ++c)
            m->setLinkGroup(c, 0);
        emit evt_channelChecked(1);
        refreshLinkHighlight(1);
        // CH1 is the fallback selection; setWholeCarLink(0) moves it if a stored pair is still
        // linked.
        selectStrip(1);
        setWholeCarLink(0);
    } else if (v >= 1 && v <= 4) {
        for (int c = 1; c <= 4; ++c)
            m->setLinkGroup(c, v);
        m_current = m_strips[v];
        const float g = m_current->currentGain();
        for (int c = 1; c <= 4; ++c)
            if (c != v)
                m_strips[c]->on_updateUi(g);
        emit evt_channelChecked(v);
        // gainOf() reads the mode from UIGlobalConfig, not from value, so the whole-car branch is
        // taken only if the configuration already holds the new mode.
        syncLinkedGain(v);
        refreshLinkHighlight(1);
        m_current->setCheckedStyle();
    } else {
        refreshLinkHighlight(1);
        m_current->setCheckedStyle();
    }
    if (PushButtonSwitch* own = m_current->eqPassSwitch())
        propagateEqPass(own->value());
}

// The value comes from the switch that sent the signal, whereas the targets come from the current
// strip's link group.
void WidgetChannel::on_passChanged()
{
    qDebug() << "on_passChanged";
    if (auto* from = qobject_cast<PushButtonSwitch*>(sender()))
        propagateEqPass(from->value());
}

// Clears all strips before marking the linked ones, which also wipes the checked mark. Callers
// that want a strip shown as current must call setCheckedStyle() afterwards.
void WidgetChannel::refreshLinkHighlight(int channel)
{
    for (WidgetChannelItem* s : qAsConst(m_strips))
        s->setUncheckedStyle();
    for (int c : CurveDataManager::instance()->linkedChannels(channel))
        if (WidgetChannelItem* s = m_strips.value(c))
            s->setLinkedStyle();
}

void WidgetChannel::refreshCurrentHighlight()
{
    refreshLinkHighlight(m_current->number());
    m_current->setCheckedStyle();
}

void WidgetChannel::on_channelChecked(int num)
{
    qDebug() << "WidgetChannel::on_channelChecked" << num;
    auto* s = qobject_cast<WidgetChannelItem*>(sender());
    if (!s || s == m_current)
        return;
    qDebug() << "on_channelChecked" << num;
    // Emitted before m_current changes, so a directly connected slot still gets the previous strip
    // from currentStrip().
    emit evt_channelChecked(num);
    refreshLinkHighlight(num);
    m_current = s;
    s->setCheckedStyle();
}

// Selects by number instead of by sender, for choices made outside the strips. An unknown number
// or the current strip is ignored.
void WidgetChannel::on_carChecked(int num)
{
    WidgetChannelItem* s = m_strips.value(num);
    if (!s || s == m_current)
        return;
    qDebug() << "on_carChecked" << num;
    emit evt_channelChecked(num);
    refreshLinkHighlight(num);
    selectStrip(num);
}

// A true flag mutes the strips and false unmutes them, the hidden strip 7 included.
void WidgetChannel::on_allEnable(bool flag)
{
    for (WidgetChannelItem* s : qAsConst(m_strips))
        s->setMuted(flag);
}

// QMap iterates in key order, so the edits are appended from channel 1 to channel 7.
void WidgetChannel::appendGainEdits(QList<QWidget*>& widgets) const
{
    for (WidgetChannelItem* s : m_strips)
        s->appendGainEdit(widgets);
}

// Sends 0 to the three pair ids and the whole-car id. The pair states, boxes and link groups held
// here are not altered by this method.
void WidgetChannel::resetLinkReferences()
{
    for (int id : {MODULE_LINK_REF_FRONT, MODULE_LINK_REF_MID, MODULE_LINK_REF_REAR, MODULE_LINK_WHOLE_CAR})
        emit evt_dataChanged(ChannelRequests::byteWrite(id, 0));
}

void WidgetChannel::retranslate(int)
{
    m_frontLabel->setText(tr("前声场联调："));
    m_rearLabel->setText(tr("后声场联调："));
    m_bassLabel->setText(tr("中低音联调："));
    const QList<QPair<Combobox*, int>> boxes = {{m_frontBox, 1}, {m_rearBox, 3}, {m_bassBox, 5}};
    for (const auto& b : boxes) {
        const QStringList texts = referenceTexts(b.second);
        // Texts are replaced in place rather than by refilling the box, and the count check keeps
        // the loop within the existing items.
        for (int i = 0; i < texts.size() && i < b.first->count(); ++i)
            b.first->setItemText(i, texts.at(i));
    }
    for (WidgetChannelItem* s : qAsConst(m_strips))
        s->retranslate();
}

// An unknown channel yields NaN, so it cannot be mistaken for a real gain of 0. The mute and phase
// getters return 0 in that case.
float WidgetChannel::channelGain(int n) const
{
    WidgetChannelItem* s = m_strips.value(n);
    return s ? s->gain() : std::numeric_limits<float>::quiet_NaN();
}

void WidgetChannel::setChannelGain(int n, float dB)
{
    if (WidgetChannelItem* s = m_strips.value(n))
        s->setGain(dB);
}

uint8_t WidgetChannel::channelMute(int n) const
{
    WidgetChannelItem* s = m_strips.value(n);
    return s ? s->mute() : 0;
}

void WidgetChannel::setChannelMute(int n, uint8_t value)
{
    if (WidgetChannelItem* s = m_strips.value(n))
        s->setMute(value);
}

uint8_t WidgetChannel::channelPhase(int n) const
{
    WidgetChannelItem* s = m_strips.value(n);
    return s ? s->phase() : 0;
}

void WidgetChannel::setChannelPhase(int n, uint8_t value)
{
    if (WidgetChannelItem* s = m_strips.value(n))
        s->setPhase(value);
}
