// Marker drags, Q arrows and the band panels' changes on the EQ graph.
#include "eq/WidgetOnPainting.h"

#include "app/DeviceLimitInfo.h"
#include "eq/ChannelFreqTypeIndex.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/EQPointInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/PixelMath.h"
#include "eq/PushButtonEQ.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinCrossoverHz = 20.0f;
constexpr float kMaxCrossoverHz = 20000.0f;

}  // namespace

// Reads the frequency stored in the model, which is kept apart from m_hpfFreq and m_lpfFreq.
// Without a model or such a band the answer is 0.
float WidgetOnPainting::crossoverFreq(int key) const
{
    const CurveInfo* info = m_model ? m_model->bandInfo(key) : nullptr;
    return info ? info->freq : 0.0f;
}

bool WidgetOnPainting::isHighRangeOutput() const
{
    // Channels count from 1 and the table from 0. The range test has to come first, as it guards
    // the index; a channel outside the table counts as not high-range.
    return m_channel >= 1 && m_channel <= kChannelFreqTypeCount
        && ChannelFreqTypeIndex[m_channel - 1] == kFreqTypeIndexHigh;
}

void WidgetOnPainting::writeCrossover(int key, float f)
{
    const CurveInfo* current = CurveDataManager::instance()->bandInfo(m_channel, key);
    if (!current)
        return;
    // Starting from a copy lets the band's other values, such as q, survive the write. Nothing is
    // signalled or repainted here; that is left to the caller.
    CurveInfo info = *current;
    info.gain = 0;
    info.freq = f;
    CurveDataManager::instance()->updateBand(m_channel, key, info);
}

void WidgetOnPainting::on_buttonClick()
{
    auto* m = qobject_cast<PushButtonEQ*>(sender());
    if (!m)
        return;
    // The click is reported for crossovers too, but only an ordinary band becomes
    // m_selectedMarker, the marker that rebuild() hands the focus back to.
    emit evt_EQButtonClick(m->key());
    if (!isCrossoverKey(m->key()) && m_infoGroup) {
        m_infoGroup->selectMarker(m, true);
        m_selectedMarker = m;
    }
}

void WidgetOnPainting::on_buttonMoved(int x, int y)
{
    auto* m = qobject_cast<PushButtonEQ*>(sender());
    if (!m || !m_model)
        return;
    CurveDataManager* manager = CurveDataManager::instance();
    const CurveInfo* current = manager->bandInfo(m->channel(), m->key());
    if (!current)
        return;
    CurveInfo info = *current;
    // Each axis is checked by itself: NaN keeps the stored value, so a drag off the grid in one
    // direction can still change the other.
    const float gain = m_model->yToDb(y);
    if (!std::isnan(gain))
        info.gain = gain;
    // A graphic-EQ drag changes the level only; the band keeps its frequency.
    if (!m->isVerticalOnly()) {
        const float freq = m_model->xToHz(x);
        if (!std::isnan(freq))
            info.freq = freq;
    }
    // Stored before the signal and the read-out's update, so that whoever reads the band in
    // response finds the new values.
    manager->updateBand(m->channel(), m->key(), info);
    emit evt_CurveChanged(m->key());
    update();
    if (m_infoGroup)
        m_infoGroup->selectMarker(m, true);
}

void WidgetOnPainting::on_QButtonMoved(PushButtonEQ* marker, float Q)
{
    qDebug() << "on_QButtonMoved";
    if (!marker)
        return;
    CurveDataManager* manager = CurveDataManager::instance();
    const CurveInfo* current = manager->bandInfo(marker->channel(), marker->key());
    if (!current)
        return;
    CurveInfo info = *current;
    info.q = Q;
    // Only q differs from the stored band. The change comes from the read-out group itself, so
    // unlike in on_buttonMoved the marker is not selected there again.
    manager->updateBand(marker->channel(), marker->key(), info);
    emit evt_CurveChanged(marker->key());
    update();
}

void WidgetOnPainting::on_QButtonClick(EQPointInfo* band)
{
    // A click on an arrow goes out through the same signal as a click on the band's marker.
    if (band)
        emit evt_EQButtonClick(band->key());
}

// Limits are left edges: hzToX gives the centre, so half the marker's width comes off, and a
// centre of 400 with w = 20 gives 390. Without a speaker band, or on a high-range output, only the
// left end is set and the right one stays as it was.
void WidgetOnPainting::applyLowerLimit(PushButtonEQ* m)
{
    const int w = m->width();
    const int k = m->key();
    if (m_channel < 1 || m_channel > kChannelFreqTypeCount) {
        // Channel 17 has no speaker band: the same 20 Hz floor as the others.
        m->setMinX(truncPixel(m_model->hzToX(kMinCrossoverHz) - w / 2));
    } else if (isHighRangeOutput()) {
        m->setMinX(truncPixel(m_model->hzToX(g_deviceLimitInfo.highHpfMin) - w / 2));
    } else if (k == BAND_KEY_LPF) {
        // Each crossover's range ends at the other one. With the high pass at 80 Hz and the low
        // pass at 3000, the low pass may travel from 80 to 20000 and the high pass from 20 to
        // 3000. New frequencies must therefore be stored before this runs.
        m->setMinX(truncPixel(m_model->hzToX(crossoverFreq(BAND_KEY_HPF)) - w / 2));
        m->setMaxX(truncPixel(m_model->hzToX(kMaxCrossoverHz) - w / 2 + 1));
    } else {
        m->setMinX(truncPixel(m_model->hzToX(kMinCrossoverHz) - w / 2));
        m->setMaxX(truncPixel(m_model->hzToX(crossoverFreq(BAND_KEY_LPF)) - w / 2 + 1));
    }
}

// The vertical position is ignored, as crossover markers keep a fixed row. The frequency is
// clamped first, then either stopped 1 Hz short of the other crossover or stored as it is and
// checked against the model.
void WidgetOnPainting::on_buttonPFMoved(int x, int)
{
    auto* m = qobject_cast<PushButtonEQ*>(sender());
    if (!m || !m_model)
        return;
    const int w = m->width();
    const int k = m->key();
    if (k == BAND_KEY_LPF)
        x = std::max(x, truncPixel(m_model->hzToX(crossoverFreq(BAND_KEY_HPF)) - w / 2));
    // NaN has to be caught before the clamp: std::max and std::min return their first argument
    // when a comparison with NaN fails, so it would pass through.
    float f = m_model->xToHz(x);
    if (std::isnan(f))
        return;  // off the grid: nothing sensible to store
    // The amplifier takes crossovers within 20 Hz .. 20 kHz, and a high-range
    // output's high pass no lower than its floor.
    f = std::min(std::max(f, kMinCrossoverHz), kMaxCrossoverHz);
    if (k == BAND_KEY_HPF && isHighRangeOutput())
        f = std::max(f, g_deviceLimitInfo.highHpfMin);

    // This test uses the members, which on_ByPass_H_L_Freq sets as well, not the model. With
    // m_lpfFreq at 1000, a high pass dragged to 1200 is stored as 999 and its range ends there.
    if (k == BAND_KEY_HPF && f >= m_lpfFreq) {
        m_hpfFreq = std::max(m_lpfFreq - 1, kMinCrossoverHz);
        m->setMinX(truncPixel(m_model->hzToX(kMinCrossoverHz) - w / 2));
        m->setMaxX(truncPixel(m_model->hzToX(m_hpfFreq) - w / 2 + 1));
        writeCrossover(BAND_KEY_HPF, m_hpfFreq);
    } else if (k == BAND_KEY_LPF && f <= m_hpfFreq) {
        // The mirror case: with m_hpfFreq at 1000, a low pass arriving at 1000 or less is stored
        // as 1001.
        m_lpfFreq = std::min(m_hpfFreq + 1, kMaxCrossoverHz);
        m->setMinX(truncPixel(m_model->hzToX(m_lpfFreq) - w / 2));
        m->setMaxX(truncPixel(m_model->hzToX(kMaxCrossoverHz) - w / 2 + 1));
        writeCrossover(BAND_KEY_LPF, m_lpfFreq);
    } else {
        if (k == BAND_KEY_HPF)
            m_hpfFreq = f;
        else
            m_lpfFreq = f;
        writeCrossover(k, f);
        m_model->updateCrossoverMarkerBounds();
        // Keep the high pass at or below the low pass in the model.
        if (k == BAND_KEY_HPF) {
            const float L = crossoverFreq(BAND_KEY_LPF);
            const float H = crossoverFreq(BAND_KEY_HPF);
            // Compares with the model's low pass, which can differ from m_lpfFreq. With L = 1000,
            // an f of 999.5 is closer than 1 Hz, so the high pass is stored as 1000.
            if (f + 1 > L || (H > kMaxCrossoverHz && H + 6 > L))
                writeCrossover(BAND_KEY_HPF, L);
        } else {
            const float H = crossoverFreq(BAND_KEY_HPF);
            // Likewise for the low pass: with H = 1000, an f of 1000.5 is stored as 1000.
            if (H > f - 1)
                writeCrossover(BAND_KEY_LPF, H);
        }
        // Comes after the writes because it reads the stored crossovers, and after
        // updateCrossoverMarkerBounds() so that its limits are the last ones set.
        applyLowerLimit(m);
    }
    emit evt_CurvePFChanged(k);
    update();
}

void WidgetOnPainting::on_ConfigChanged(int num)
{
    // 9999 is taken before the marker lookup: it hides the read-out and changes no band.
    if (num == 9999) {
        qDebug() << "隐藏";
        if (m_infoGroup)
            m_infoGroup->hide();
        return;
    }
    PushButtonEQ* m = m_markers.value(num);
    // The signal brings only a key, so the sender must have stored the band's new values before
    // emitting it.
    const CurveInfo* info = m ? CurveDataManager::instance()->bandInfo(m->channel(), num) : nullptr;
    if (!info || !m_model)
        return;
    m->move(truncPixel(m_model->hzToX(info->freq) - m->width() / 2),
            truncPixel(m_model->dbToY(info->gain) - m->height() / 2));
    if (m_infoGroup)
        m_infoGroup->selectMarker(m, true);
}

void WidgetOnPainting::on_ConfigPFChanged(int num)
{
    PushButtonEQ* m = m_markers.value(num);
    if (!m || !m_model)
        return;
    const int x = truncPixel(m_model->hzToX(crossoverFreq(num)) - m->width() / 2);
    const int row = truncPixel(m_model->dbToY(-3) - m->height() / 2);
    // Same order as in a drag: the model's bounds first, then applyLowerLimit() on top of them for
    // the high pass.
    m_model->updateCrossoverMarkerBounds();
    if (num == BAND_KEY_LPF) {
        // The same 20 pixels as in placeMarkers(): at equal frequencies the low pass lies lower
        // than the high pass instead of exactly over it.
        m->move(x, row + 20);
        return;
    }
    m->move(x, row);
    if (num == BAND_KEY_HPF)
        applyLowerLimit(m);
}

// Leaves m_selectedMarker alone: that follows clicks, so a later rebuild() may focus a different
// marker from the one the read-out shows.
void WidgetOnPainting::on_ConfigLightChanged(int num, bool flag)
{
    PushButtonEQ* m = m_markers.value(num);
    if (!m)
        return;
    m->setHighlighted(flag);
    if (!m_infoGroup)
        return;
    // A band's light, on or off, selects it in the read-out; a crossover has none.
    if (isCrossoverKey(num))
        m_infoGroup->hide();
    else
        m_infoGroup->selectMarker(m, true);
}

// Values other than 0 and 1 leave the notice as it is. The notice is part of the back layer's key,
// so the repaint redraws that layer when it changed.
void WidgetOnPainting::on_PEQPASSChanged(int value)
{
    if (value == 1) {
        m_eqPassShown = true;
        qDebug() << "绘制直通";
    } else if (value == 0) {
        m_eqPassShown = false;
        qDebug() << "不绘制直通";
    }
    update();
}

// Updates only the members used by the crossing test in on_buttonPFMoved; no band is written and
// no marker moves. After num 0 with Freq 80, a low pass dragged to 80 or below is stored as 81. A
// valHL of 0 changes nothing.
void WidgetOnPainting::on_ByPass_H_L_Freq(int num, int valHL, float Freq)
{
    if (valHL == 0)
        return;
    if (num == 0)
        m_hpfFreq = Freq;
    else
        m_lpfFreq = Freq;
}

void WidgetOnPainting::on_hideShowInfoWidget()
{
    if (m_infoGroup)
        m_infoGroup->hide();
}
