// The bottom bar's hidden band (Hz, Q) and channel gain controls, and the
// EqPass and PEQ/GEQ switches.
#include "pages/channels/WidgetBottom_2.h"

#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/ChannelRequests.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"

#include <QDebug>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

namespace {
const char* const kLabelStyle = "QLabel{ color: #FFFFFF;}";
const char* const kSliderStyle =
    "Slider::groove{border-image:url(:/res/img/K64_PC/scale.png);}"
    "Slider::handle{image:url(:/res/img/K64_PC/slider_but.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/slider_click.png);}";
const char* const kEditStyle =
    "QLineEdit{color: rgba(255,255,255,1);}QLineEdit{border-image:url(:/res/img/K64_PC/scale_lineEdit.png);}";
// The edits' look while they are disabled in GEQ mode; the next sheet restores the PEQ look,
// border image included, because setStyleSheet() replaces the whole sheet.
const char* const kGeqEditStyle = "QLineEdit{border:none; color: rgba(255,255,255,1);background-color: #464C5A;}";
const char* const kPeqEditStyle =
    "QLineEdit{color: rgba(255,255,255,1);background-color: #0C101B;}"
    "QLineEdit{border-image:url(:/res/img/K64_PC/scale_lineEdit.png);}";

// Collects a control's range, start value, step and decimals. The controls built here share offset
// 0 and scale 1.
NumericAttr attr(float min, float max, float initial, float step, int decimals)
{
    NumericAttr a;
    a.minimum = min;
    a.maximum = max;
    a.initial = initial;
    a.step = step;
    a.decimals = decimals;
    a.deviceOffset = 0;
    a.deviceScale = 1.0f;
    return a;
}

QLabel* bandLabel(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setStyleSheet(QString::fromLatin1(kLabelStyle));
    return l;
}

// A value formatted with one decimal and read back, as the page's edits do.
float oneDecimal(float v)
{
    // 1234.56 becomes 1234.6. Both conversions use the C locale, so a decimal comma in the system
    // settings cannot break the round trip.
    return QString::number(double(v), 'f', 1).toFloat();
}
}  // namespace

// Creates the Hz, Q and gain controls, gives them their start values and hides them all. The slots
// below still use them as the holders of the current values.
void WidgetBottom_2::buildBandControls()
{
    const QString slider = QString::fromLatin1(kSliderStyle);
    const QString edit = QString::fromLatin1(kEditStyle);
    const QString none = QStringLiteral(" ");

    m_hzLabel = bandLabel(this, tr("Hz"), 226, 33, 15, 15);
    m_hzSlider = new Slider(this);
    m_hzSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_hzSlider, 245, 30, 111, 25, slider, attr(19.6f, 20600, 19.6f, 1, 1), none);
    m_hzEdit = new LineEditNum(this);
    LineEditNum::setup(m_hzEdit, 363, 30, 56, 25, edit, attr(20, 20600, 0, 1, 0));

    m_qLabel = bandLabel(this, tr("Q"), 436, 33, 15, 15);
    m_qSlider = new Slider(this);
    m_qSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_qSlider, 450, 30, 111, 25, slider, attr(0.4f, 15, 1.0f, 0.1f, 1), none);
    m_qEdit = new LineEditNum(this);
    LineEditNum::setup(m_qEdit, 567, 30, 44, 25, edit, attr(0.4f, 15, 0, 0.1f, 1));

    m_gainLabel = bandLabel(this, tr("CH Gain"), 619, 33, 43, 15);
    m_gainSlider = new Slider(this);
    m_gainSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_gainSlider, 670, 30, 111, 25, slider, attr(-60, 0, 0, 0.1f, 1), none);
    m_gainEdit = new LineEditNum(this);
    LineEditNum::setup(m_gainEdit, 785, 30, 47, 25, edit, attr(-60, 0, 0, 0.1f, 1));

    // With no decimals 19.6 is shown as "20", the lower limit of the Hz edit, while the slider
    // itself starts at 19.6.
    m_hzEdit->setText(QString::number(19.6, 'f', 0));
    m_qEdit->setText(QString::number(1.0, 'f', 1));
    m_gainEdit->setText(QString::number(0.0, 'f', 1));
    for (LineEditNum* e : {m_hzEdit, m_qEdit, m_gainEdit})
        e->setAlignment(Qt::AlignCenter);

    // Keys are channel minus one, so this seeds channels 1..10, the same upper limit that
    // setChannelGain() applies.
    for (int key = 0; key < 10; ++key)
        m_gainTexts.insert(key, QStringLiteral("0.0"));
    m_gainTextsPending = false;

    // Each tick runs on_timeout(), which sends at most one gain write, however many changes came
    // in since the last tick.
    m_gainTimer = new QTimer(this);
    m_gainTimer->setInterval(800);
    connect(m_gainTimer, &QTimer::timeout, this, &WidgetBottom_2::on_timeout);

    for (QWidget* w : {static_cast<QWidget*>(m_hzEdit), static_cast<QWidget*>(m_hzLabel),
                       static_cast<QWidget*>(m_qLabel), static_cast<QWidget*>(m_gainLabel),
                       static_cast<QWidget*>(m_qEdit), static_cast<QWidget*>(m_gainEdit),
                       static_cast<QWidget*>(m_hzSlider), static_cast<QWidget*>(m_qSlider),
                       static_cast<QWidget*>(m_gainSlider)})
        w->hide();
}

// Keeps the gain as text with one decimal: -6.04 dB for channel 3 is stored as "-6.0" under key 2.
// Only the current channel's gain is also shown in the controls; the others wait for
// on_deal_channelDB(). Channels above 10 are ignored.
void WidgetBottom_2::setChannelGain(int channel, float dB)
{
    if (channel > 10)
        return;
    m_gainTexts.insert(channel - 1, QString::number(double(dB), 'f', 1));
    if (channel == m_currentChannel) {
        m_gainSlider->on_updateUi(dB);
        m_gainEdit->on_updateUi(dB);
    }
}

void WidgetBottom_2::showBand(float hz, float q)
{
    // Shown only: the controls' own signals would move the band back.
    const QSignalBlocker b1(m_hzEdit), b2(m_hzSlider), b3(m_qEdit), b4(m_qSlider);
    m_hzEdit->on_updateUi(hz);
    // Taken from the edit and not from hz, so the slider matches whatever value the edit holds
    // after its own update. The blockers release when the method returns.
    m_hzSlider->setDeviceValue(m_hzEdit->value());
    m_qEdit->on_updateUi(q);
    m_qSlider->setDeviceValue(m_qEdit->value());
}

// Switches the controls to another channel. The channel is stored first, because the gain and
// frequency slots file and send values under m_currentChannel.
void WidgetBottom_2::on_deal_channelDB(int channelNUm)
{
    m_currentChannel = channelNUm;
    qDebug() << "WidgetBottom_2::on_deal_channelDB num : " << channelNUm;
    // A channel with no stored text reads as 0 dB.
    const float dB = m_gainTexts.value(channelNUm - 1).toFloat();
    m_gainEdit->on_updateUi(dB);
    m_gainSlider->on_updateUi(dB);
    emit evt_channelChange_Hz_Q_SliUI_UPdata(channelNUm);
    // Copied after the signal, so values that a directly connected slot puts into the edits reach
    // the sliders too.
    m_qSlider->setDeviceValue(m_qEdit->deviceValue());
    m_hzSlider->setDeviceValue(m_hzEdit->deviceValue());
}

// Notes a new gain for the current channel and prepares its write, but sends nothing; on_timeout()
// does that. The linked channels get the same text here, while the prepared request addresses the
// current channel alone.
void WidgetBottom_2::on_upDate_ChGain_Value(float val)
{
    const QString text = QString::number(double(val), 'f', 1);
    m_gainTexts.insert(m_currentChannel - 1, text);
    qDebug() << "m_channelDB" << m_currentChannel;
    for (int c : CurveDataManager::instance()->linkedChannels(m_currentChannel))
        m_gainTexts.insert(c - 1, text);
    m_pendingGain = RequestData();
    // floatWrite() returns a record the caller owns, so it is copied into the member and deleted.
    // A newer value replaces the waiting one: moving from -10 to -20 within one tick sends just
    // -20.
    RequestData* prepared = ChannelRequests::floatWrite(channelModuleId(m_currentChannel, CH_GAIN), val);
    m_pendingGain = *prepared;
    delete prepared;
    m_gainDirty = true;
}

void WidgetBottom_2::on_timeout()
{
    if (!m_gainDirty)
        return;
    qDebug() << "channle_gain_channge_flag ";
    // Cleared before the signal, so a gain change made by a receiver during the emit stays marked
    // for the next tick.
    m_gainDirty = false;
    // Emits a separate heap copy, which leaves m_pendingGain free to be overwritten by the next
    // change.
    emit evt_dataChanged(new RequestData(m_pendingGain));
}

// Moves the slider to the typed gain; this slot itself neither stores the value nor prepares a
// write.
void WidgetBottom_2::on_deal_CH_Gain_edit()
{
    m_gainSlider->on_updateUi(m_gainEdit->text().toFloat());
}

void WidgetBottom_2::on_deal_btn_Pass()
{
    qDebug() << " on_deal_btn_Pass()";
    emit evt_PEQPASSChanged(m_currentChannel, m_eqPassSwitch->value());
}

// Any value but 0 means GEQ: the Hz and Q sliders and edits are disabled and the edits turn flat.
// 0 means PEQ and enables them again. The gain controls are left alone, and the signal goes out
// last, when the controls already show the new mode.
void WidgetBottom_2::on_deal_btn_PEQ()
{
    const int v = m_peqSwitch->value();
    qDebug() << " on_deal_btn_PEQ 开关：" << v;
    const bool geq = v != 0;
    if (geq) {
        qDebug() << "on_deal_btn_PEQ is ***GEQ***";
        m_peqSwitch->setText(tr(" GEQ"));
    } else {
        qDebug() << "on_deal_btn_PEQ is ***PEQ***";
        m_peqSwitch->setText(tr(" PEQ"));
    }
    for (QWidget* w : {static_cast<QWidget*>(m_hzSlider), static_cast<QWidget*>(m_qSlider),
                       static_cast<QWidget*>(m_hzEdit), static_cast<QWidget*>(m_qEdit)})
        w->setEnabled(!geq);
    const QString style = QString::fromLatin1(geq ? kGeqEditStyle : kPeqEditStyle);
    m_hzEdit->setStyleSheet(style);
    m_qEdit->setStyleSheet(style);
    emit evt_btn_PEQ(v);
}

// Reports the frequency rounded to one decimal, the same form the slider and edit slots use.
void WidgetBottom_2::on_moveFreqvalue(float val)
{
    emit evt_moveFreq(m_currentChannel, oneDecimal(val));
}

void WidgetBottom_2::on_moveFreqvalue2(float val)
{
    emit evt_moveFreq(m_currentChannel, oneDecimal(val));
}

void WidgetBottom_2::on_moveQvalue(float val)
{
    qDebug() << " on_moveQvalue" << val;
}

void WidgetBottom_2::on_moveQvalue2(float val)
{
    qDebug() << " on_moveQvalue2" << val;
}

// The handle is kept so that the slots below can cut this one connection and no other. Connecting
// again without cutting first would make the slot run twice for each change.
void WidgetBottom_2::connectHzSlider()
{
    m_hzSliderConnection = connect(m_hzSlider, &QAbstractSlider::valueChanged, this, &WidgetBottom_2::on_deal_Hz_slide);
}

void WidgetBottom_2::connectHzEditText()
{
    m_hzTextConnection = connect(m_hzEdit, &QLineEdit::textChanged, this, &WidgetBottom_2::on_deal_Hz_edit);
}

void WidgetBottom_2::connectHzEditReturn()
{
    m_hzReturnConnection =
        connect(m_hzEdit, &QLineEdit::returnPressed, this, &WidgetBottom_2::on_deal_Hz_edit_Press);
}

// Follows the slider, whose position is in hundredths of a hertz. Position 100060 is 1000.6 Hz:
// the edit shows "1001", and evt_moveFreq carries 1000.6.
void WidgetBottom_2::on_deal_Hz_slide(int value)
{
    // Without this cut, setText() would run on_deal_Hz_edit(), which sets the slider from the
    // rounded text: position 12345 would show "123" and jump back to 12300.
    disconnect(m_hzTextConnection);
    disconnect(m_hzReturnConnection);
    // A direct call, or another sender, only renews the two connections.
    if (sender() == m_hzSlider) {
        const float hz = value / 100.0f;
        m_hzEdit->setText(QString::number(double(hz), 'f', 0));
        m_hzEdit->setAlignment(Qt::AlignCenter);
        emit evt_moveFreq(m_currentChannel, oneDecimal(hz));
    }
    connectHzEditText();
    connectHzEditReturn();
}

// Takes the typed frequency when Return is pressed, limits it to 20..20600 and reports it. An
// entry of 30000 becomes "20600"; text that is no number reads as 0 and becomes "20".
void WidgetBottom_2::on_deal_Hz_edit_Press()
{
    // Both are cut because the slot changes slider and text itself; otherwise the slider's slot
    // would rewrite the text and report a frequency of its own.
    disconnect(m_hzSliderConnection);
    disconnect(m_hzTextConnection);
    m_hzSlider->setValue(int(m_hzEdit->text().toFloat() * 100));
    float f = m_hzEdit->text().toFloat();
    if (f < 20) {
        m_hzEdit->setText(QStringLiteral("20"));
        f = 20;
    } else if (f > 20600) {
        m_hzEdit->setText(QStringLiteral("20600"));
        f = 20600;
    }
    emit evt_moveFreq(m_currentChannel, oneDecimal(f));
    connectHzSlider();
    connectHzEditText();
}

// Lets the slider follow the text on each edit, while this slot reports no frequency;
// on_deal_Hz_edit_Press() does that.
void WidgetBottom_2::on_deal_Hz_edit(QString)
{
    // Left connected, the slider would write its own value back into the edit in the middle of
    // typing and report a half-typed number. The text connection can stay, as the text is not
    // changed here.
    disconnect(m_hzSliderConnection);
    disconnect(m_hzReturnConnection);
    m_hzSlider->setValue(int(m_hzEdit->text().toFloat() * 100));
    connectHzSlider();
    connectHzEditReturn();
}
