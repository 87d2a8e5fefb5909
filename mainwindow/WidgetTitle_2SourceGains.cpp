// The title bar's gains of the high-level, Bluetooth and USB inputs.
#include "mainwindow/WidgetTitle_2.h"

#include "mainwindow/dialogs/DialogSourceGain.h"

#include <QPointer>

void WidgetTitle_2::on_action_8()
{
    runSourceGain(DialogSourceGain::HighLevel, m_sourceGainHigh, &WidgetTitle_2::on_sliderChanged_1);
}

void WidgetTitle_2::on_action_9()
{
    runSourceGain(DialogSourceGain::Bluetooth, m_sourceGainBluetooth, &WidgetTitle_2::on_sliderChanged_2);
}

void WidgetTitle_2::on_action_10()
{
    runSourceGain(DialogSourceGain::Usb, m_sourceGainUsb, &WidgetTitle_2::on_sliderChanged_3);
}

void WidgetTitle_2::on_sliderChanged_1(float value)
{
    emit evt_dataChanged(DialogSourceGain::gainRequest(DialogSourceGain::HighLevel, value));
}

void WidgetTitle_2::on_sliderChanged_2(float value)
{
    emit evt_dataChanged(DialogSourceGain::gainRequest(DialogSourceGain::Bluetooth, value));
}

void WidgetTitle_2::on_sliderChanged_3(float value)
{
    emit evt_dataChanged(DialogSourceGain::gainRequest(DialogSourceGain::Usb, value));
}

void WidgetTitle_2::runSourceGain(int source, float startDb, void (WidgetTitle_2::*valueSlot)(float))
{
    // The bar sends each value itself, so the dialog only reports it.
    QPointer<DialogSourceGain> dialog = new DialogSourceGain(DialogSourceGain::Source(source), startDb, this);
    dialog->setOwnerSends(true);
    connect(dialog, &DialogSourceGain::evt_gainChanged, this, valueSlot);
    dialog->exec();
    // Gone already if the bar went while the dialog ran.
    if (dialog)
        dialog->deleteLater();
}
