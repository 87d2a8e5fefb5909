/*
 * Offers a whole number from 0 to 20 through a slider and an edit that update each other. A change
 * in either one first goes to its partner and then to on_send_PowerOnDelay, which cuts it to a
 * whole number, stores it, corrects the edit and emits both the plain number and a write request.
 * The request is handed over with the signal and not deleted here.
 */
#include "mainwindow/dialogs/DialogPowerOnDelay.h"

#include "app/NumericAttr.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"

#include <QDebug>
#include <cmath>

using DialogStyles::px;

namespace {
const char kSliderSheet[] =
    "Slider::groove{border-image:url(:/res/img/K64_PC/Power_sloder.png);}"
    "Slider::handle{image:url(:/res/img/K64_PC/Power_hande_click_ZQ.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/Power_hande_but.png);}"
    "Slider::groove:disabled{border-image:url(:/res/img/K64_PC/222.png)}";
}

DialogPowerOnDelay::DialogPowerOnDelay(int current, int language, bool scaled, QWidget* parent)
    : DialogReset(parent), m_value(current >= 0 && current <= 20 ? current : 0)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    DialogStyles::setupFrame(this, DialogStyles::byLanguage(language, tr("  Power on delay"),
                                                            QStringLiteral("  Задержка включения")),
                             300, 180, scaled);
    // One description serves both controls, so they share the same range, step and starting value.
    NumericAttr attr;
    attr.maximum = 20;
    attr.minimum = 0;
    attr.initial = float(m_value);
    attr.step = 1;
    attr.decimals = 0;
    attr.deviceScale = 1;

    m_slider = new Slider(this);
    m_slider->setOrientation(Qt::Horizontal);
    // The slider draws itself at the form's scale, so it is laid out by the
    // small form's sheet: worn as its own, it goes before the dialog's.
    Slider::setup(m_slider, px(40, scaled), px(80, scaled), px(130, scaled), px(32, scaled),
                  DialogFormSheets::sheet(QStringLiteral("WidgetDlgMain"), 1) + QString::fromLatin1(kSliderSheet), attr,
                  QStringLiteral(" "));
    m_edit = new LineEditNum(this);
    LineEditNum::setup(m_edit, px(190, scaled), px(80, scaled), px(65, scaled), px(33, scaled),
                       StyleSheetMap["WidgetDlgPowerEdit"], attr);
    m_edit->setAlignment(Qt::AlignCenter);

    // Connected only now, so building the dialog sends nothing.
    connect(m_slider, &Slider::evt_valueChanged, m_edit, &LineEditNum::on_updateUi);
    // Qt runs slots in the order they were connected. These two links therefore come before the
    // send links, so the partner is updated first and the final correction of the edit is not
    // overwritten by a raw slider value.
    connect(m_edit, &LineEdit::evt_valueChanged, m_slider, &Slider::on_updateUi);
    connect(m_slider, &Slider::evt_valueChanged, this, &DialogPowerOnDelay::on_send_PowerOnDelay);
    connect(m_edit, &LineEdit::evt_valueChanged, this, &DialogPowerOnDelay::on_send_PowerOnDelay);
}

void DialogPowerOnDelay::on_send_PowerOnDelay(float value)
{
    // Cuts off the fraction, then limits the result: 7.9 gives 7, and 25 gives 20.
    const int n = qBound(0, int(std::trunc(value)), 20);
    qDebug() << " WidgetTitle_2::on_send_PowerOnDelay-----------------value " << n;
    RequestData* r = DialogRequests::powerOnDelay(n);
    qDebug() << "WidgetTitle_2::on_send_PowerOnDelay Send dta********" << n;
    // Stored before the signals, so value() already agrees with the number they carry.
    m_value = n;
    // The edit shows what is sent, not a rounded slider position.
    m_edit->on_updateUi(float(n));
    emit evt_powerOnDelayChanged(n);
    emit evt_dataChanged(r);
}
