// The bottom bar's car delay dialog and what it passes on to the car page.
#include "pages/channels/WidgetBottom_2.h"

#include "communication/records/SystemData.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/WidgetCar.h"
#include "widgets/Dialog.h"
#include "widgets/PushButtonSwitch.h"

void WidgetBottom_2::buildCarPage(QWidget* mainWindow)
{
    // The main window owns the dialog; a bar built alone owns it itself.
    m_carDialog = new Dialog(mainWindow ? mainWindow : this);
    m_carDialog->resize(590, 400);
    m_carDialog->setupTitleBar();
    m_carDialog->setTitle(QStringLiteral("   延时调节"));

    m_car = new WidgetCar(m_carDialog);
    m_car->resize(590, 370);
    m_car->move(0, 37);
    connect(m_channels, &WidgetChannel_2::evt_channelChecked, m_car, &WidgetCar::on_channelChecked);
    connect(m_car, &WidgetCar::evt_channelChecked, m_channels, &WidgetChannel_2::on_carChecked);
    connect(m_car, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_car, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_car, &WidgetCar::evt_dataChanged1, m_channels, &WidgetChannel_2::on_valueChanged1);
}

void WidgetBottom_2::setInputAndOutput(bool flag)
{
    m_masterVolume->setInputAndOutput(flag);
    m_channels->setInputAndOutput(flag);
    m_car->setInputAndOutput(flag);
}

void WidgetBottom_2::setPanelsEnabled(bool enabled)
{
    m_masterVolume->setEnabled(enabled);
    m_channels->setEnabled(enabled);
    m_car->setEnabled(enabled);
}

QList<QWidget*> WidgetBottom_2::focusWidgets() const
{
    QList<QWidget*> widgets;
    m_masterVolume->appendFocusWidgets(widgets);
    m_channels->appendFocusWidgets(widgets);
    m_car->appendDelayEdits(widgets);
    return widgets;
}

void WidgetBottom_2::retranslate(int language)
{
    m_carDialog->setTitle(language == 0 ? QStringLiteral("   Delay") : QStringLiteral("   延时调节"));
    m_car->retranslateUnitLabel(language != 0);
    if (language == 0) {
        m_equalizerButton->setText(QStringLiteral("Equalizer"));
        m_delaysButton->setText(QStringLiteral(" Delays"));
        m_routeButton->setText(QStringLiteral("  Route"));
    } else if (language == 2) {
        m_equalizerButton->setText(QStringLiteral("Эквалайзер"));
        m_delaysButton->setText(QStringLiteral("Задержки"));
        m_routeButton->setText(QStringLiteral("Маршрутизация"));
    }
}
