/*
 * Shows a delay edit, a select circle and a name for the channels around a car picture, with three
 * buttons choosing ms, cm or inch. m_delayMs holds the delays in ms whatever unit is shown, and
 * the edits are filled from it. A typed value goes through on_LineEditChanged, is turned into ms
 * and quantized, then stored, shown again and sent. setChannelDelay is the way in from code, with
 * or without sending. Write records leave through evt_dataChanged, while evt_dataChanged1 tells
 * listeners the new delay.
 */
#include "pages/delayroute/WidgetCar.h"

#include "app/GlobalFlags.h"
#include "app/NumericAttr.h"
#include "app/UiDefaults.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayConversions.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/PageRequest.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonChoose.h"

#include <QDebug>

namespace {
QString sheet(const char* name)
{
    return StyleSheetMap[QString::fromLatin1(name)];
}

const char* const kUnitCaptions[] = {QT_TRANSLATE_NOOP("WidgetCar", "毫秒"), QT_TRANSLATE_NOOP("WidgetCar", "厘米"),
                                     QT_TRANSLATE_NOOP("WidgetCar", "英寸")};
const char* const kUnitLabel = QT_TRANSLATE_NOOP("WidgetCar", "延时单位：");

// The edits and texts take their looks from the page's one sheet, by name.
const char* const kEditName = "carDelayEdit";
const char* const kTextName = "carText";

// Both parts are scoped by object name, so a child gets its look only if its object name is set to
// kEditName or kTextName.
QString pageSheet()
{
    return scopedStyleSheet(sheet("WidgetCarLineEdit"), QLatin1Char('#') + QLatin1String(kEditName))
           + scopedStyleSheet(sheet("WidgetCarLabelText"), QLatin1Char('#') + QLatin1String(kTextName));
}

Label* newText(QWidget* parent)
{
    auto* l = new Label(parent);
    l->setObjectName(QLatin1String(kTextName));
    return l;
}

int rowY(int n)
{
    // Channels go in pairs, odd on the left and even on the right, and the integer division gives
    // a pair one height: 1 and 2 are at 115, 7 and 8 at 205.
    return 115 + 30 * ((n - 1) / 2);
}

// The edits' range in each unit (the stored delay may reach 20.01 ms).
struct UnitFormat {
    int decimals;
    float maximum;
};

UnitFormat formatOf(int unit)
{
    // The maxima match the factors in refreshDelayEdits: 20.01 ms * 34 is 680.34 cm, and 20 ms *
    // 13.3858 is 267.72 in when rounded up.
    switch (unit) {
    case UNIT_CM:
        return {2, 680.34f};
    case UNIT_IN:
        return {2, 267.72f};
    default:
        return {3, 20.0f};
    }
}
}  // namespace

WidgetCar::WidgetCar(QWidget* parent) : Widget(parent)
{
    // Before the children: a sheet set on a filled page restyles them all again.
    setStyleSheet(pageSheet());
    m_labelCar = new PictureLabel(QStringLiteral(":/res/img/K64_PC/car_top.png"), this);
    m_labelCar->setGeometry(241, 99, 98, 196);

    struct UnitChoice {
        int tag;
        int buttonX;
        int captionX;
        const char* caption;
    };
    const UnitChoice units[] = {{UNIT_MS, 107, 139, kUnitCaptions[0]},
                              {UNIT_CM, 206, 242, kUnitCaptions[1]},
                              {UNIT_IN, 308, 344, kUnitCaptions[2]}};
    for (const UnitChoice& u : units) {
        auto* button = new PushButtonChoose(this);
        PushButtonChoose::setup(button, QString(), u.buttonX, 10, 22, 22, sheet("WidgetCarDist_ON"),
                                sheet("WidgetCarDist_OFF"), u.tag);
        auto* caption = newText(this);
        Label::setup(caption, tr(u.caption), u.captionX, 14, 40, 15, QString());
        connect(button, &PushButtonChoose::evt_click, this, &WidgetCar::on_click_2);
        // Lets setChannelDelayUnit find the button from a unit code; the tag given to setup is the
        // same code, which on_click_2 reads back.
        m_unitButtonMap.insert(u.tag, button);
        if (u.tag == UNIT_MS) {
            m_pushButtonMs = button;
            m_labelMs = caption;
        } else if (u.tag == UNIT_CM) {
            m_pushButtonCm = button;
            m_labelCm = caption;
        } else {
            m_pushButtonIn = button;
            m_labelIn = caption;
        }
    }
    highlightUnitButton(m_pushButtonMs);

    m_labelUnit = newText(this);
    Label::setup(m_labelUnit, tr(kUnitLabel), 21, 12, 80, 15, QString());

    // One set of attributes serves all the edits and describes the ms display. refreshDelayEdits
    // replaces decimals, step and range when another unit is shown.
    NumericAttr attr;
    attr.maximum = 20;
    attr.minimum = 0;
    attr.initial = 0;
    attr.step = g_uiDefaults.delayStepMs;
    attr.decimals = 3;
    attr.deviceOffset = 0;
    attr.deviceScale = 1;
    attr.requestKind = 3;
    for (int n = 1; n <= kChannels; ++n) {
        auto* edit = new LineEditNum(this);
        edit->setObjectName(QLatin1String(kEditName));
        const bool odd = (n % 2) == 1;
        LineEditNum::setup(edit, odd ? 128 : 412, rowY(n), 42, 17, QString(), attr);
        connect(edit, &LineEdit::evt_valueChanged, this, &WidgetCar::on_LineEditChanged);
        m_lineEdits[n - 1] = edit;
        // Appended in channel order: on_LineEditChanged takes the position in this list, plus one,
        // as the channel number.
        m_delayEdits.append(edit);
    }
    for (int n = 1; n <= kChannels; ++n) {
        auto* c = new PushButtonChoose(this);
        const bool odd = (n % 2) == 1;
        PushButtonChoose::setup(c, QString(), odd ? 198 : 368, rowY(n), 17, 17, sheet("WidgetCarCircle_ON"),
                                sheet("WidgetCarCircle_OFF"), n);
        connect(c, &PushButtonChoose::evt_click, this, &WidgetCar::on_click);
        m_circleMap.insert(n, c);
        m_circles[n - 1] = c;
    }
    highlightCircle(m_circles[0]);

    const QVariantMap names = initChannelTextMap();
    for (int n = 1; n <= kChannels; ++n) {
        auto* l = newText(this);
        const bool odd = (n % 2) == 1;
        // Names may come from files or the amplifier later: never rich text.
        l->setTextFormat(Qt::PlainText);
        const QString name = names.value(QString::number(n)).toMap().value("0").toString();
        Label::setup(l, tr(name.toUtf8().constData()), odd ? 74 : 466, rowY(n), 40, 17, QString());
        if (odd)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_nameLabels[n - 1] = l;
        m_nameLabelList.append(l);
    }
    resize(162, 233);
    // Order matters: udpateState has the last word on which names from channel 9 up are visible.
    updateText();
    udpateState();
}

WidgetCar::~WidgetCar()
{
    // The containers hold plain pointers; the widgets are children of this one and Qt deletes
    // them.
    m_circleMap.clear();
    m_unitButtonMap.clear();
    m_delayEdits.clear();
    m_nameLabelList.clear();
}

// Maps a channel number, as text, to its two names: "1" leads to {"0": "Hi-1", "1": "CH1"}. Key
// "0" is the input name and "1" the output name. inputNames must have at least kChannels entries.
QVariantMap WidgetCar::initChannelTextMap() const
{
    static const char* const inputNames[] = {"Hi-1", "Hi-2", "Hi-3", "Hi-4", "Hi-5", "Hi-6",
                                             "Low-1", "Low-2", "Low-3", "Low-4", "Low-5", "Low-6",
                                             "BT", "UDISK", "OPT", "USB", "COAX"};
    QVariantMap map;
    for (int n = 1; n <= kChannels; ++n) {
        QVariantMap inner;
        inner.insert("0", QString::fromLatin1(inputNames[n - 1]));
        inner.insert("1", QStringLiteral("CH%1").arg(n));
        map.insert(QString::number(n), inner);
    }
    return map;
}

// The argument is ignored and both calls read InputViewFlag, so the flag has to be set before this
// is called.
void WidgetCar::setInputAndOutput(bool)
{
    updateText();
    udpateState();
}

void WidgetCar::updateText()
{
    const QVariantMap names = initChannelTextMap();
    const QString key = InputViewFlag.load() ? "0" : "1";
    for (int i = 0; i < m_nameLabelList.size(); ++i) {
        Label* l = m_nameLabelList[i];
        l->setText(names.value(QString::number(i + 1)).toMap().value(key).toString());
        // Labels are hidden here from channel 11 up; channels 9 and 10 are left to udpateState.
        if (i >= 10)
            l->hide();
    }
}

void WidgetCar::udpateState()
{
    const bool input = InputViewFlag.load();
    for (int n = 9; n <= kChannels; ++n) {
        // Channels 9 and 10 show in the output view alone, and those from 11 up in neither view.
        // Channels 1 to 8 are not touched.
        const bool visible = !input && n <= 10;
        m_lineEdits[n - 1]->setVisible(visible);
        m_circles[n - 1]->setVisible(visible);
        m_nameLabels[n - 1]->setVisible(visible);
    }
}

void WidgetCar::refreshDelayEdits(int unit)
{
    // An unknown unit leaves the edits as they are; formatOf would otherwise treat it as ms.
    if (!isDelayDisplayUnit(unit))
        return;
    const UnitFormat f = formatOf(unit);
    const float step = unit == UNIT_CM   ? g_uiDefaults.delayStepCm
                       : unit == UNIT_IN ? g_uiDefaults.delayStepInch
                                         : g_uiDefaults.delayStepMs;
    for (int i = 0; i < m_delayEdits.size(); ++i) {
        LineEditNum* e = m_delayEdits[i];
        // Decimals, step and range go in before the value, since a value in the new unit may lie
        // outside the old range: 10 ms is 340 cm, far past the ms maximum of 20.
        e->setDecimals(f.decimals);
        e->setStep(step);
        e->setRange(f.maximum, 0);
        // Converted from the stored ms on each refresh, never from the text shown, so switching
        // units back and forth adds up no rounding error.
        const float ms = m_delayMs[i];
        e->on_updateUi(unit == UNIT_CM ? ms * 34.0f : unit == UNIT_IN ? ms * 13.3858f : ms);
        if (i >= 10)
            e->hide();
    }
}

float WidgetCar::sentDelay(float ms)
{
    const float q = quantizeDelay(sanitizeDelay(ms, kMaxChannelDelayMs), g_uiDefaults.delayStepMs);
    // The cap comes last, so the result stays within kMaxSentDelayMs whatever the quantizing
    // gives.
    return q > kMaxSentDelayMs ? kMaxSentDelayMs : q;
}

void WidgetCar::sendDelay(int n, float ms)
{
    // The record is new and no pointer to it is kept here; it belongs to whoever handles the
    // signal. n counts from 1.
    emit evt_dataChanged(PageRequest::writeFloat(channelModuleId(n, CH_DELAY), ms));
}

// value is in the unit shown, so m_delayUnit decides how it is read. What is stored, sent and
// shown again is one and the same quantized delay.
void WidgetCar::on_LineEditChanged(float value)
{
    auto* edit = qobject_cast<LineEditNum*>(sender());
    const int index = m_delayEdits.indexOf(edit);
    // Also covers a call without a sender: the cast gives null, which is not in the list.
    if (index < 0)
        return;
    const int n = index + 1;
    qDebug() << "on_LineEditChanged" << value;
    float ms = value;
    if (m_delayUnit == UNIT_CM) {
        edit->setDecimals(2);
        // From cm through metres to ms at 340 m/s: 34 cm gives 0.34 / 340 * 1000 = 1 ms. The inch
        // branch first multiplies by 2.54 to reach cm.
        ms = value / 100.0f / 340.0f * 1000.0f;
    } else if (m_delayUnit == UNIT_IN) {
        edit->setDecimals(2);
        ms = value * 2.54f / 100.0f / 340.0f * 1000.0f;
    } else {
        edit->setDecimals(3);
    }
    const float q = sentDelay(ms);
    m_delayMs[index] = q;
    if (m_delayUnit == UNIT_CM) {
        // Writes the quantized delay back, so the edit shows what is sent and not what was typed.
        edit->on_updateUi(q * 34.0f);
        qDebug() << "UNIT_CM realms" << q;
    } else if (m_delayUnit == UNIT_IN) {
        edit->on_updateUi(q * 13.3858f);
        qDebug() << "UNIT_IN realms" << q;
    } else {
        edit->on_updateUi(q);
    }
    sendDelay(n, q);
    // Listeners get the index from 0, while sendDelay above takes the channel number from 1.
    emit evt_dataChanged1(index, q);
}

// Sets a delay in ms from code, whatever unit is shown. With send false no record goes out, yet
// evt_dataChanged1 is still emitted, so listeners follow in both cases. A channel outside
// 1..kChannels is ignored.
void WidgetCar::setChannelDelay(int n, float ms, bool send)
{
    if (n < 1 || n > kChannels)
        return;
    // What is sent is what the edit shows; a delay from outside is kept as it came.
    const float q = send ? sentDelay(ms) : keptDelay(ms);
    m_delayMs[n - 1] = q;
    if (send)
        sendDelay(n, q);
    refreshDelayEdits(m_delayUnit);
    emit evt_dataChanged1(n - 1, q);
}

// Follows a unit chosen elsewhere: unlike on_click_2 it sends no record. An unknown unit changes
// nothing, and the stored delays stay as they are.
void WidgetCar::setChannelDelayUnit(int unit)
{
    qDebug() << "  WidgetCar::setChannelDelayUnit(int value) ---" << unit;
    if (!isDelayDisplayUnit(unit))
        return;
    m_delayUnit = unit;
    refreshDelayEdits(unit);
    highlightUnitButton(m_unitButtonMap.value(unit));
}

// Gives the delay rounded to one decimal; storedDelay gives the full value held. A channel out of
// range reads as 0.
float WidgetCar::channelDelay(int n) const
{
    if (n < 1 || n > kChannels)
        return 0.0f;
    return recordDelay(m_delayMs[n - 1]);
}

float WidgetCar::keptDelay(float ms)
{
    // The same steps as sentDelay without the final cap, so a kept delay may be above
    // kMaxSentDelayMs.
    return quantizeDelay(sanitizeDelay(ms, kMaxChannelDelayMs), g_uiDefaults.delayStepMs);
}

float WidgetCar::recordDelay(float keptMs)
{
    // Rounds by way of decimal text: 1.173 becomes "1.2" and then 1.2f. Both calls use the C
    // locale, so a decimal comma in the system settings does no harm.
    return QString::number(double(keptMs), 'f', 1).toFloat();
}

// The order is ms, cm, inch, then the unit label; setBuiltTexts reads the list by these positions,
// so the two must change together.
QStringList WidgetCar::builtTexts()
{
    return {tr(kUnitCaptions[0]), tr(kUnitCaptions[1]), tr(kUnitCaptions[2]), tr(kUnitLabel)};
}

void WidgetCar::setBuiltTexts(const QStringList& texts)
{
    // A list of another length is refused whole, so the labels are never partly replaced.
    if (texts.size() != 4)
        return;
    m_labelMs->setText(texts[0]);
    m_labelCm->setText(texts[1]);
    m_labelIn->setText(texts[2]);
    m_labelUnit->setText(texts[3]);
}

float WidgetCar::storedDelay(int n) const
{
    return (n >= 1 && n <= kChannels) ? m_delayMs[n - 1] : 0.0f;
}

LineEditNum* WidgetCar::delayEdit(int n) const
{
    return (n >= 1 && n <= kChannels) ? m_lineEdits[n - 1] : nullptr;
}

PushButtonChoose* WidgetCar::circle(int n) const
{
    // Gives null for a number without a circle, which on_channelChecked checks for in its own
    // lookup.
    return m_circleMap.value(n);
}

Label* WidgetCar::nameLabel(int n) const
{
    return (n >= 1 && n <= kChannels) ? m_nameLabels[n - 1] : nullptr;
}

void WidgetCar::appendDelayEdits(QList<QWidget*>& list) const
{
    for (LineEditNum* e : m_delayEdits)
        list.append(e);
}

void WidgetCar::retranslateUnitLabel(bool chinese)
{
    // Through the translator, so a language without its own branch here
    // (Russian) still gets its text instead of the source text.
    m_labelUnit->setText(chinese ? tr("延时单位：") : QStringLiteral("Delay unit:"));
}

void WidgetCar::retranslateUnitCaptions()
{
    // The source strings must match those in kUnitCaptions, or tr would look up different entries
    // from the constructor and builtTexts.
    m_labelMs->setText(tr("毫秒"));
    m_labelCm->setText(tr("厘米"));
    m_labelIn->setText(tr("英寸"));
}

void WidgetCar::highlightUnitButton(PushButtonChoose* button)
{
    if (!button)
        return;
    // Off comes before on, so choosing the button that is already lit leaves it lit.
    if (m_PUshbuttonICurrent)
        m_PUshbuttonICurrent->setOff();
    button->setOn();
    m_PUshbuttonICurrent = button;
}

void WidgetCar::highlightCircle(PushButtonChoose* button)
{
    if (!button)
        return;
    // Same order as for the unit buttons: a second click on the current circle ends with it on.
    if (m_circleCurrent)
        m_circleCurrent->setOff();
    button->setOn();
    m_circleCurrent = button;
}

void WidgetCar::on_click_2()
{
    auto* button = qobject_cast<PushButtonChoose*>(sender());
    if (!button)
        return;
    highlightUnitButton(button);
    // The unit is stored before the record and the refresh, which both use it. Only the unit is
    // sent; the delays in ms do not change, so they need no sending.
    m_delayUnit = button->tag();
    qDebug() << "延时显示单位 = " << m_delayUnit;
    emit evt_dataChanged(PageRequest::writeU8(MODULE_DELAY_UNIT, quint8(m_delayUnit)));
    refreshDelayEdits(m_delayUnit);
}

void WidgetCar::on_click()
{
    qDebug() << "WidgetCar::on_click()";
    auto* button = qobject_cast<PushButtonChoose*>(sender());
    if (!button)
        return;
    highlightCircle(button);
    // The tag is the channel number from 1, as given to setup.
    emit evt_channelChecked(button->tag());
}

// Marks a channel chosen elsewhere. It emits nothing, so a listener of evt_channelChecked may call
// it without starting a loop.
void WidgetCar::on_channelChecked(int num)
{
    PushButtonChoose* c = m_circleMap.value(num);
    if (c)
        highlightCircle(c);
}
