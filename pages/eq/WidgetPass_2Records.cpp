// Bringing the crossover panel up to values from elsewhere without sending:
// amplifier and mode-file records, a linked channel's record, and the curve
// model when the page is shown.
#include "pages/eq/WidgetPass_2.h"

#include "app/DeviceLimitInfo.h"
#include "eq/ChannelFreqTypeIndex.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "widgets/Combobox.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/WidgetSliderGroup.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace {
// A crossover frequency from outside brought into 20 .. 20000 Hz. Values that
// are no number, or so far off that they print in exponent form, take the
// filter's open end.
float repairFrequency(float f, bool high)
{
    // A high-pass is open at its lowest frequency and a low-pass at its highest, so an unusable
    // value leaves the audible band uncut.
    const float open = high ? 20.0f : 20000.0f;
    if (!std::isfinite(f)) {
        qDebug() << (high ? "HPF  检测到无效值，需处理！" : "LPF检测到无效值，需处理！");
        return open;
    }
    // With 16 digits 'g' turns to exponent form from 1e16 up and below 0.0001. A high-pass of 3e20
    // therefore becomes 20 here, where the clamp below would have made it 20000.
    const QString text = QString::number(static_cast<double>(f), 'g', 16);
    if (text.contains('e') || text.contains('E')) {
        qDebug() << (high ? "PF_Info[0]含有指数大数据 --^e-----------------------------------------5"
                          : "PF_Info[1]含有指数大数据 --^e-----------------------------------------5");
        return open;
    }
    // Zero prints as "0" and passes the exponent test, so a low-pass of 0 ends at 20, not at its
    // open end.
    if (f < 20)
        return 20;
    if (f > 20000)
        return 20000;
    return f;
}

// Holds back the signals of the listed objects for as long as it lives, so that writing a record
// into the controls does not run the handlers of a user's edit. The objects must be non-null and
// outlive the block.
class EditingBlock {
public:
    explicit EditingBlock(const QList<QObject*>& objects)
    {
        // blockSignals returns the previous state, kept at the object's own index for the
        // destructor.
        for (QObject* o : objects)
            m_blocked.append(o->blockSignals(true));
        m_objects = objects;
    }
    // Puts back the earlier state rather than plain false, so a block inside another one does not
    // unblock what the outer one still holds.
    ~EditingBlock()
    {
        for (int i = 0; i < m_objects.size(); ++i)
            m_objects.at(i)->blockSignals(m_blocked.at(i));
    }

private:
    QList<QObject*> m_objects;
    QList<bool> m_blocked;
};
}  // namespace

// Limits each filter by the other's frequency; a button value other than 0 means bypassed. With
// both active the low-pass gets its lower limit first, then the high-pass its upper limit from
// m_lowHz as it stands after that step. With only the low-pass bypassed, just the high-pass is
// limited, and the reverse. Both frequencies must be set before the call.
void WidgetPass_2::crossLimits()
{
    if (m_PushButton_L_Pass->value() != 0) {
        m_highHzGroup->setFrequencyUpperLimit(m_lowHz);
        emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
    } else {
        m_lowHzGroup->setFrequencyLowerLimit(m_highHz);
        emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
    }
    if (m_PushButton_H_Pass->value() != 0) {
        m_lowHzGroup->setFrequencyLowerLimit(m_highHz);
        emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
    } else {
        m_highHzGroup->setFrequencyUpperLimit(m_lowHz);
        emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
    }
}

void WidgetPass_2::setFamily(const Side& s, int family)
{
    s.typeSlider->setValue(family);
    s.typeText->setText(m_typeList.value(family));
    s.typeText->setAlignment(Qt::AlignCenter);
    // Linkwitz-Riley filters exist in even orders only, so keys and wheel move the slope by two
    // positions, as from 2 to 4. The step binds neither a drag nor setValue.
    const int step = family == CROSSOVER_LINKWITZ ? 2 : 1;
    s.slopeSlider->setSingleStep(step);
    s.slopeSlider->setPageStep(step);
}

// Locks the side's sliders and frequency box but not the bypass button, which must stay usable to
// switch the filter on again. The signal carries 0 for bypassed, the opposite sense of the
// button's value.
void WidgetPass_2::showBypass(const Side& s, bool bypassed)
{
    s.bypass->setValue(bypassed ? 1 : 0);
    emit H_L_Btn_Switch(s.high, bypassed ? 0 : 1);
    s.typeSlider->setEnabled(!bypassed);
    s.slopeSlider->setEnabled(!bypassed);
    s.group->setEnabled(!bypassed);
}

void WidgetPass_2::setSlopePosition(const Side& s, int position)
{
    s.slopeSlider->setValue(position);
    s.slopeText->setText(m_slopeList.value(position));
    s.slopeText->setAlignment(Qt::AlignCenter);
}

// A limit that is not finite or lies outside 20 .. 20000 is replaced by 1000; an unset 0, for
// example, gives 1000.
float WidgetPass_2::tweeterHpfLimit()
{
    const float min = g_deviceLimitInfo.highHpfMin;
    return std::isfinite(min) && min >= 20 && min <= 20000 ? min : 1000;
}

// Channels count from 1 and the table from 0, so channel 1 reads entry 0. The range test must come
// first, as it guards the index.
bool WidgetPass_2::isTweeter(int channel)
{
    return channel >= 1 && channel <= kChannelFreqTypeCount
        && ChannelFreqTypeIndex[channel - 1] == kFreqTypeIndexHigh;
}

// Repairs the record in place, so the caller's copy changes too. pair needs two entries: high-pass
// at 0, low-pass at 1. Types run 0 .. 2 and slopes 0 .. 8, where 0 means no filter; larger values
// fall back to type 1 and slope 4.
void WidgetPass_2::repairPair(RV278ModeFilePFInfo* pair, int channel)
{
    for (bool high : {true, false}) {
        RV278ModeFilePFInfo& r = pair[high ? 0 : 1];
        r.frequency = repairFrequency(r.frequency, high);
        if (r.type > 2)
            r.type = 1;
        if (r.slope > 8)
            r.slope = 4;
    }
    // Crossed filters meet where the panel's limits would stop them: the
    // low-pass at the high-pass, or the high-pass at a bypassed low-pass.
    // Met here, no limit moves a box off what the panel keeps.
    RV278ModeFilePFInfo& h = pair[0];
    RV278ModeFilePFInfo& l = pair[1];
    // With the high-pass at 500 and the low-pass at 300, both become 500; if the low-pass is
    // bypassed, both become 300.
    if (h.frequency > l.frequency) {
        if (l.bypass == 1)
            h.frequency = l.frequency;
        else
            l.frequency = h.frequency;
    }
    // A tweeter output's box cannot show less: the panel keeps, draws and
    // saves what it shows.
    if (isTweeter(channel) && h.frequency < tweeterHpfLimit())
        h.frequency = tweeterHpfLimit();
}

// Takes a whole record into the fields, the curve model and the controls, in that order, and
// crosses the limits last. Any value out of range is replaced by a default, unlike in
// updateModuleInfo1, which keeps the panel's own.
void WidgetPass_2::applyPFInfo(RV278ModeFilePFInfo* pair)
{
    if (!pair) {
        qDebug() << "WidgetPass_2::u----------------------------------------------------------------";
        return;
    }
    // A request still waiting from an earlier edit belongs to values this record replaces.
    m_requestPending[0] = m_requestPending[1] = false;
    RV278ModeFilePFInfo& h = pair[0];
    RV278ModeFilePFInfo& l = pair[1];
    qDebug() << "HPF-----初始-----------------------------------";
    qDebug() << "bypass---" << h.bypass << "HPF_freq----" << h.frequency << "HPF_type----" << h.type
             << "HPF_slope----" << h.slope;
    qDebug() << "                 ";
    qDebug() << "LPF-----初始-----------------------------------";
    qDebug() << "bypass---" << l.bypass << "HPF_freq----" << l.frequency << "HPF_type----" << l.type
             << "HPF_slope----" << l.slope;
    // An earlier record with slope 0 may have switched a side's controls off. Each record starts
    // from usable buttons, and the slope 0 branch further down switches a side off again.
    m_PushButton_H_Pass->setEnabled(true);
    m_PushButton_L_Pass->setEnabled(true);
    repairPair(pair, m_channel);

    // The limit is stored before the frequencies are shown and agrees with repairPair: with a
    // tweeter limit of 2000, a record of 500 has already become 2000.
    if (m_channel >= 1 && m_channel <= kChannelFreqTypeCount) {
        if (isTweeter(m_channel)) {
            m_highHzGroup->storeFrequencyLowerLimit(tweeterHpfLimit());
        } else {
            m_highHzGroup->storeFrequencyLowerLimit(20);
            m_lowHzGroup->setFrequencyUpperLimit(20000);
        }
    } else {
        m_highHzGroup->storeFrequencyLowerLimit(0);
    }

    for (bool high : {true, false}) {
        const RV278ModeFilePFInfo& r = high ? h : l;
        const Side s = side(high);
        // Slope 0 selects no filter, so the code of the last real slope stays.
        if (r.slope >= 1)
            *s.code = static_cast<float>(slopeCode(r.slope, high));
        *s.slope = r.slope;
        *s.family = r.type;
        *s.q = familyQ(r.type);
    }

    {
        // Only the controls are silenced. The panel's own signals still go out, so the graph
        // follows while the sliders and boxes are being set.
        const EditingBlock block({m_highHzGroup, m_lowHzGroup, m_highTypeSlider, m_lowTypeSlider,
                                  m_highSlopeSlider, m_lowSlopeSlider});
        // Fields and model come before the boxes, because setFrequency below reads m_highHz and
        // m_lowHz.
        for (bool high : {true, false}) {
            const RV278ModeFilePFInfo& r = high ? h : l;
            const Side s = side(high);
            *s.hz = r.frequency;
            CurveInfo info;
            info.filterType = static_cast<int>(*s.code);
            info.q = *s.q;
            info.freq = r.frequency;
            info.crossoverType = *s.family;
            info.crossoverSlope = *s.slope;
            m_curveManager->updateBand(m_channel, s.key, info);
            emit evt_drawOnPainting();
        }
        m_highHzGroup->setFrequency(m_highHz);
        m_lowHzGroup->setFrequency(m_lowHz);
        for (bool high : {true, false}) {
            const RV278ModeFilePFInfo& r = high ? h : l;
            const Side s = side(high);
            setFamily(s, r.type);
            setSlopePosition(s, r.slope);
            // Only 1 counts as bypassed; any other value leaves the filter on.
            const bool bypassed = r.bypass == 1;
            showBypass(s, bypassed);
            *s.inactive = bypassed ? 1 : 0;
            // Parked after the record's values were stored. The inactive flag then makes
            // refreshFromCurveData show the frequency kept in the field instead of the one in the
            // model.
            if (bypassed)
                park(high, false);
        }
    }

    // Connected again before the limits cross: a frequency a limit moves is
    // then kept as well as shown (what it prepares is dropped below).
    for (bool high : {true, false}) {
        const RV278ModeFilePFInfo& r = high ? h : l;
        const Side s = side(high);
        // Slope 0 switches the side off whatever its bypass value says, so a record with bypass 0
        // and slope 0 still ends inactive.
        if (r.slope == 0) {
            setSideControlsEnabled(s, false);
            *s.inactive = 1;
            emit H_L_Btn_Switch(high, 0);
            park(high, true);
        } else {
            if (s.bypass->value() == 0)
                emit H_L_Btn_Switch(high, 1);
            if (high)
                emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
            else
                emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
        }
    }
    crossLimits();
    // Reported after crossLimits, so the graph gets the frequencies as the limits left them.
    emit evt_ConfigPFChanged(BAND_KEY_LPF);
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
    emit evt_drawOnPainting();
    m_requestPending[0] = m_requestPending[1] = false;
}

// A lighter update than applyPFInfo: it neither calls updateBand nor sets the frequency boxes, and
// does not cross the limits. A slope above 8 or a type above 2 is ignored and the panel's present
// value stays. The inactive flags are left to the caller, except that slope 0 sets them.
void WidgetPass_2::updateModuleInfo1(RV278ModeFilePFInfo* pair)
{
    qDebug() << "WidgetPass_2::updateModuleInfo1--------------";
    if (!pair)
        return;
    for (bool high : {true, false}) {
        RV278ModeFilePFInfo& r = pair[high ? 0 : 1];
        const Side s = side(high);
        if (r.slope >= 1 && r.slope <= 8)
            *s.code = static_cast<float>(slopeCode(r.slope, high));
        if (r.slope <= 8)
            *s.slope = r.slope;
        if (r.type <= 2) {
            *s.family = r.type;
            *s.q = familyQ(r.type);
        }
        if (!std::isfinite(r.frequency))
            r.frequency = high ? 20.0f : 20000.0f;
        // Only the open end is bounded here: a high-pass of 5 becomes 20, a low-pass of 30000
        // becomes 20000.
        if (high && r.frequency < 20)
            r.frequency = 20;
        if (!high && r.frequency > 20000)
            r.frequency = 20000;
        *s.hz = r.frequency;
    }
    const EditingBlock block({m_highHzGroup, m_lowHzGroup, m_highTypeSlider, m_lowTypeSlider,
                              m_highSlopeSlider, m_lowSlopeSlider});
    for (bool high : {true, false}) {
        const RV278ModeFilePFInfo& r = pair[high ? 0 : 1];
        const Side s = side(high);
        // Read from the fields, not from the record, whose type or slope may have been refused
        // above.
        setFamily(s, *s.family);
        setSlopePosition(s, *s.slope);
        const bool bypassed = r.bypass == 1;
        showBypass(s, bypassed);
        if (*s.slope != 0) {
            // The order counts: for a bypassed side the 0 must follow the 1, or its marker on the
            // graph would end up enabled.
            emit H_L_Btn_Switch(high, 1);
            if (high)
                emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
            else
                emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
            if (bypassed)
                emit H_L_Btn_Switch(high, 0);
            // Undoes the lock that an earlier record with slope 0 may have left on the button.
            s.bypass->setEnabled(true);
        } else {
            setSideControlsEnabled(s, false);
            *s.inactive = 1;
            emit H_L_Btn_Switch(high, 0);
            park(high, true);
        }
    }
    emit evt_ConfigPFChanged(BAND_KEY_LPF);
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
    emit evt_drawOnPainting();
}

void WidgetPass_2::applyLinkedPFInfo(RV278ModeFilePFInfo* pair)
{
    if (!pair)
        return;
    // Set before the call: updateModuleInfo1 raises a flag for slope 0, and setting the flags
    // afterwards would clear it again for a side that is not bypassed.
    m_highInactive = pair[0].bypass == 1 ? 1 : 0;
    m_lowInactive = pair[1].bypass == 1 ? 1 : 0;
    updateModuleInfo1(pair);
}

// Loads the panel from the curve model, the reverse of applyPFInfo. If either band is absent, the
// panel stays as it is.
void WidgetPass_2::refreshFromCurveData()
{
    CurveInfo* hInfo = m_curveManager->bandInfo(m_channel, BAND_KEY_HPF);
    CurveInfo* lInfo = m_curveManager->bandInfo(m_channel, BAND_KEY_LPF);
    if (!hInfo || !lInfo)
        return;
    for (bool high : {true, false}) {
        CurveInfo* info = high ? hInfo : lInfo;
        const Side s = side(high);
        *s.code = static_cast<float>(info->filterType);
        *s.slope = info->crossoverSlope;
        *s.q = info->q;
        *s.family = info->crossoverType;
        const QSignalBlocker b1(s.typeList), b2(s.slopeList);
        s.typeList->setIndex(info->crossoverType);
        // List entries count from 0 and slopes from 1, so slope 4 selects entry 3 and slope 0
        // gives -1.
        s.slopeList->setIndex(info->crossoverSlope - 1);
    }
    const EditingBlock block({m_highHzGroup, m_lowHzGroup, m_highTypeSlider, m_lowTypeSlider,
                              m_highSlopeSlider, m_lowSlopeSlider, m_highTypeText, m_lowTypeText,
                              m_highSlopeText, m_lowSlopeText});
    // Written through the pointer, so the band's data is corrected along with the box.
    if (!std::isfinite(lInfo->freq)) {
        qDebug() << "LPF检测到无效值，需处理！";
        lInfo->freq = 20000;
    }
    if (!std::isfinite(hInfo->freq)) {
        qDebug() << "HPF  检测到无效值，需处理！";
        hInfo->freq = 20;
    }
    if (hInfo->freq < 20)
        hInfo->freq = 20;
    if (lInfo->freq > 20000)
        lInfo->freq = 20000;
    for (bool high : {true, false}) {
        const CurveInfo* info = high ? hInfo : lInfo;
        const Side s = side(high);
        // An inactive side may be parked in the model, so its own stored frequency is shown and
        // kept; an active side takes the model's.
        if (*s.inactive == 1) {
            s.group->setFrequency(*s.hz);
        } else {
            s.group->setFrequency(info->freq);
            *s.hz = info->freq;
        }
    }
    crossLimits();
    for (bool high : {true, false}) {
        const Side s = side(high);
        // Checked before the values index the text lists, with the same defaults as repairPair:
        // type 3 becomes 1, slope 9 becomes 4.
        if (*s.family < 0 || *s.family > 2)
            *s.family = 1;
        if (*s.slope < 0 || *s.slope > 8)
            *s.slope = 4;
        setFamily(s, *s.family);
        setSlopePosition(s, *s.slope);
    }
    emit evt_ConfigPFChanged(BAND_KEY_LPF);
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
    emit evt_drawOnPainting();
}

// The record of what the panel shows, laid out like pair[0] of the methods above. Type and bypass
// come from the controls, the frequency from the field, and shownSlope settles the slope from
// family, slider position and stored slope.
RV278ModeFilePFInfo WidgetPass_2::hpfInfo() const
{
    RV278ModeFilePFInfo info;
    info.frequency = m_highHz;
    info.slope = static_cast<uint8_t>(shownSlope(m_highTypeSlider->value(), m_highSlopeSlider->value(), m_highSlope));
    info.type = static_cast<uint8_t>(m_highTypeSlider->value());
    info.bypass = static_cast<uint8_t>(m_PushButton_H_Pass->value());
    return info;
}

// The low-pass counterpart, laid out like pair[1].
RV278ModeFilePFInfo WidgetPass_2::lpfInfo() const
{
    RV278ModeFilePFInfo info;
    info.frequency = m_lowHz;
    info.slope = static_cast<uint8_t>(shownSlope(m_lowTypeSlider->value(), m_lowSlopeSlider->value(), m_lowSlope));
    info.type = static_cast<uint8_t>(m_lowTypeSlider->value());
    info.bypass = static_cast<uint8_t>(m_PushButton_L_Pass->value());
    return info;
}
