/*
 * Lets the user set one input's gain through a slider and an edit that share the same attributes.
 * Each control passes its changes to the other and to on_sliderChanged(), which reports the
 * rounded gain and, unless the owner does the sending, also emits a write record. The source
 * decides the title, the log text and the module id. An owner that sends can build the same record
 * through the static gainRequest().
 */
#include "mainwindow/dialogs/DialogSourceGain.h"

#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"

#include <QDebug>

namespace {
struct GainText {
    const char* log;
    const char* title;
};
// Ordered by Source value minus one. The titles are only marked for translation here and pass
// through tr() when a dialog is built, so they follow the translator installed at that time.
const GainText kTexts[] = {
    {"高电平信号增益", QT_TRANSLATE_NOOP("DialogSourceGain", "  高电平信号增益")},
    {"蓝牙信号增益", QT_TRANSLATE_NOOP("DialogSourceGain", "  蓝牙信号增益")},
    {"USB声卡增益", QT_TRANSLATE_NOOP("DialogSourceGain", "  USB声卡增益")},
};
}  // namespace

DialogSourceGain::DialogSourceGain(Source source, float startDb, QWidget* parent)
    : DialogReset(parent), m_source(source)
{
    // Never doubled: the small form's sheets at any width of the window.
    const DialogFormSheets form(false);
    // Sources count from 1 and the table from 0: Usb (3) picks entry 2. The bound keeps an
    // unexpected source inside the table.
    const GainText& t = kTexts[qBound(0, int(source) - 1, 2)];
    qDebug() << t.log;
    DialogReset::setup(this, tr(t.title), 0, 0, 315, 130);

    // One attribute set feeds both controls, so range, step and decimals cannot differ between
    // them.
    NumericAttr attr;
    attr.unit = QStringLiteral("dB");
    attr.maximum = 0;
    attr.minimum = -60;
    // A start value outside the range is pulled to its nearer end: 3.5 opens at 0 and -75 at -60.
    attr.initial = qBound(-60.0f, startDb, 0.0f);
    attr.step = 0.1f;
    attr.decimals = 1;
    attr.deviceScale = 1;
    attr.requestId = quint16(moduleIdOf(source));
    attr.requestKind = PAYLOAD_FLOAT;

    // A plain dB slider: the value is a gain, not a frequency.
    m_slider = new Slider(this);
    m_slider->setOrientation(Qt::Horizontal);
    Slider::setup(m_slider, 40, 62, 150, 29, StyleSheetMap["Slider_PF"], attr, StyleSheetMap["Slider_PF_on"]);
    m_edit = new LineEditNum(this);
    LineEditNum::setup(m_edit, 200, 62, 70, 29, StyleSheetMap["LineEditSystemPass"], attr);
    m_edit->setAlignment(Qt::AlignCenter);

    // Slots run in the order they were connected, so the partner control is updated before
    // on_sliderChanged() reports the value.
    connect(m_slider, &Slider::evt_valueChanged, m_edit, &LineEditNum::on_updateUi);
    connect(m_edit, &LineEdit::evt_valueChanged, m_slider, &Slider::on_updateUi);
    connect(m_slider, &Slider::evt_valueChanged, this, &DialogSourceGain::on_sliderChanged);
    connect(m_edit, &LineEdit::evt_valueChanged, this, &DialogSourceGain::on_sliderChanged);
}

int DialogSourceGain::moduleIdOf(Source source)
{
    // Every value other than Bluetooth and Usb, HighLevel included, falls to the high-level
    // module.
    switch (source) {
    case Bluetooth: return MODULE_GAIN_BLUETOOTH;
    case Usb: return MODULE_GAIN_USB;
    default: return MODULE_GAIN_HIGH_LEVEL;
    }
}

RequestData* DialogSourceGain::gainRequest(Source source, float value)
{
    static const char* const kLogs[] = {"on_sliderChanged_1 temp= ", "on_sliderChanged_2 temp= ",
                                        "on_sliderChanged_3 temp= "};
    // Rounded here as well as in on_sliderChanged(), because callers may pass a raw value; -12.34
    // goes out as -12.3.
    const float g = DialogRequests::oneDecimal(value);
    qDebug() << kLogs[qBound(0, int(source) - 1, 2)] << g;
    return DialogRequests::writeFloat(moduleIdOf(source), g);
}

void DialogSourceGain::on_sliderChanged(float value)
{
    emit evt_gainChanged(DialogRequests::oneDecimal(value));
    // With the flag set, no record is created at all, so none is left without a receiver and the
    // gain is not sent twice.
    if (!m_ownerSends)
        emit evt_dataChanged(gainRequest(m_source, value));
}
