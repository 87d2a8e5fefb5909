/*
 * Keeps a spin box and a slider on one value and sends each change. The slider is the leading
 * side: an edit in the spin box goes through setSliderValue() to the slider, whose change signal
 * runs setSpinBoxValue(), and that emits the record. The loop ends because Qt's setValue() signals
 * nothing when the value stays the same.
 */
#include "mainwindow/dialogs/WidgetKGB.h"

#include "communication/records/PayloadType.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "mainwindow/dialogs/DoubleSpinBox.h"

#include <QDebug>
#include <QLabel>
#include <QSlider>
#include <cmath>

WidgetKGB::WidgetKGB(QWidget* parent) : QWidget(parent)
{
    resize(182, 50);
    m_spinBox = new DoubleSpinBox(this);
    m_caption = new QLabel(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    // Twelve pixels hold a 12 px caption set on their bottom edge; centred,
    // its descenders were cut.
    m_caption->setGeometry(0, 0, 91, 12);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setStyleSheet(DialogStyles::labelStyle(QStringLiteral("WidgetKGBQLabelDirections")));
    m_spinBox->setGeometry(91, 0, 91, 20);
    m_spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spinBox->setStyleSheet(StyleSheetMap["QDoubleSpinBox"]);
    m_slider->setGeometry(0, 20, 182, 30);
    m_slider->setStyleSheet(StyleSheetMap["QSlider"]);
}

void WidgetKGB::setup(int moduleId, int payloadType, int min, int max, int value, const QString& suffix,
                      const QString& caption)
{
    m_moduleId = moduleId;
    m_payloadType = payloadType;
    m_spinBox->setSuffix(suffix);
    // Only the exact suffix "dB" makes a decibel row; a leading space or other case gives a
    // whole-number row.
    m_decibel = suffix == QLatin1String("dB");
    if (m_decibel) {
        m_spinBox->setDecimals(1);
        // Slider units are tenths here: -600 becomes -60.0 dB.
        m_spinBox->setRange(min / 10.0, max / 10.0);
        m_spinBox->setSingleStep(0.1);
    } else {
        m_spinBox->setDecimals(0);
        m_spinBox->setRange(min, max);
        m_spinBox->setSingleStep(1);
    }
    // The range comes before the value, which would otherwise be clamped to the old range.
    m_slider->setRange(min, max);
    m_slider->setValue(value);
    m_spinBox->setValue(m_decibel ? value / 10.0 : value);
    m_caption->setText(caption);
    // A later setup() call must not connect again, or each change would run the slots twice.
    if (!m_connected) {
        // Last, so setting up sends nothing.
        connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &WidgetKGB::setSliderValue);
        connect(m_slider, &QSlider::valueChanged, this, &WidgetKGB::setSpinBoxValue);
        m_connected = true;
    }
}

void WidgetKGB::setSpinBoxValue(int val)
{
    // This comes back through setSliderValue() with the same number (37 to 3.7 to 37), so the
    // slider does not move and nothing is sent twice.
    m_spinBox->setValue(m_decibel ? val / 10.0 : val);
    RequestData* r;
    // A decibel row is written as a float whatever payload type was given; that type only chooses
    // between one and two bytes on the other rows.
    if (m_decibel)
        r = DialogRequests::writeFloat(m_moduleId, float(val / 10.0));
    else if (m_payloadType == PAYLOAD_U8)
        r = DialogRequests::writeU8(m_moduleId, val);
    else
        r = DialogRequests::writeU16(m_moduleId, val);
    emit dataChanged(r);
}

void WidgetKGB::setSliderValue(double val)
{
    qDebug() << "setSliderValue" << val;
    // Rounding is needed because a conversion to int cuts off: a product just below 23 would land
    // on 22.
    m_slider->setValue(int(std::lround(m_decibel ? val * 10.0 : val)));
}
