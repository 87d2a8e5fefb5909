// The bottom bar's car delay dialog and what it passes on to the car page.
#include "pages/channels/WidgetBottom_2.h"

#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "widgets/Dialog.h"
#include "widgets/PushButtonSwitch.h"

void WidgetBottom_2::buildCarPage(QWidget* mainWindow)
{
    m_carDialog = new Dialog(mainWindow);
    m_carDialog->resize(590, 400);
    m_carDialog->setupTitleBar();
    m_carDialog->setTitle(QStringLiteral("   延时调节"));
}

void WidgetBottom_2::setInputAndOutput(bool flag)
{
    m_masterVolume->setInputAndOutput(flag);
    m_channels->setInputAndOutput(flag);
}

void WidgetBottom_2::setPanelsEnabled(bool enabled)
{
    m_masterVolume->setEnabled(enabled);
    m_channels->setEnabled(enabled);
}

QList<QWidget*> WidgetBottom_2::focusWidgets() const
{
    QList<QWidget*> widgets;
    m_masterVolume->appendFocusWidgets(widgets);
    m_channels->appendFocusWidgets(widgets);
    return widgets;
}

void WidgetBottom_2::retranslate(int language)
{
    m_carDialog->setTitle(language == 0 ? QStringLiteral("   Delay") : QStringLiteral("   延时调节"));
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
