// The bottom bar's car delay dialog, built when first asked for, and what it
// passes on to the car page.
#include "pages/channels/WidgetBottom_2.h"

#include "communication/records/SystemData.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "config/StyleSheetMap.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/WidgetCar.h"
#include "widgets/Dialog.h"
#include "widgets/PushButtonSwitch.h"

// Builds the dialog and page once; later calls return at once. The steps run in a fixed order:
// construct under the recorded sheets, connect, replay the recorded state, then announce the page.
void WidgetBottom_2::buildCarPage()
{
    if (m_car)
        return;
    const CarRecord& r = m_carRecord;
    // Built as at the bar's start: with its sheets (the window's later
    // scaling never reached the dialog) and nothing sent meanwhile.
    const QMap<QString, QString> sheets = StyleSheetMap;
    // The swap of this global map must enclose both constructors and end at the restore below. A
    // return added in between would leave the old sheets active for the whole program.
    StyleSheetMap = r.sheets;
    // The main window owns the dialog; a bar built alone owns it itself.
    m_carDialog = new Dialog(r.owner ? r.owner : this);
    m_carDialog->resize(590, 400);
    m_carDialog->setupTitleBar();
    m_carDialog->setTitle(QStringLiteral("   延时调节"));

    m_car = new WidgetCar(m_carDialog);
    m_car->resize(590, 370);
    m_car->move(0, 37);
    StyleSheetMap = sheets;
    m_car->setBuiltTexts(r.startTexts);
    // Connected before the replay below, since signals the page sends during the replay would
    // otherwise miss the strips.
    connect(m_channels, &WidgetChannel_2::evt_channelChecked, m_car, &WidgetCar::on_channelChecked);
    connect(m_car, &WidgetCar::evt_channelChecked, m_channels, &WidgetChannel_2::on_carChecked);
    connect(m_car, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_car, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_car, &WidgetCar::evt_dataChanged1, m_channels, &WidgetChannel_2::on_valueChanged1);

    // What the page would hold by now. Its delays reach the strips' read-outs
    // again, unchanged.
    m_car->setEnabled(r.enabled);
    // 0 means no channel is selected, so there is nothing to mark.
    if (const int ch = m_channels->currentChannel())
        m_car->on_channelChecked(ch);
    for (int n = 1; n <= WidgetCar::kChannels; ++n)
        if (r.delayMs[n - 1] != 0.0f)
            m_car->setChannelDelay(n, r.delayMs[n - 1], false);
    if (r.unit != 0)
        m_car->setChannelDelayUnit(r.unit);
    // The language starts at -1 and stays there until retranslate() is called; the title set above
    // then remains.
    if (r.language >= 0)
        retranslateCar(r.language);
    // Sent last, so receivers find a page that already holds its delays, unit and language.
    emit evt_carBuilt();
}

WidgetCar* WidgetBottom_2::car()
{
    buildCarPage();
    return m_car;
}

Dialog* WidgetBottom_2::carDialog()
{
    buildCarPage();
    return m_carDialog;
}

// Once the page exists it holds the delays, and the record is no longer written. Before that, the
// value is kept in the record and the strips are told directly, with a zero-based index: channel 5
// goes to entry 4. Channels outside the range are dropped.
void WidgetBottom_2::setChannelDelay(int channel, float ms)
{
    if (m_car) {
        m_car->setChannelDelay(channel, ms, false);
        return;
    }
    if (channel < 1 || channel > WidgetCar::kChannels)
        return;
    const float kept = WidgetCar::keptDelay(ms);
    m_carRecord.delayMs[channel - 1] = kept;
    m_channels->on_valueChanged1(channel - 1, kept);
}

// Reads from whichever holder is current, page or record. With no page, a channel outside the
// range gives 0.
float WidgetBottom_2::channelDelay(int channel) const
{
    if (m_car)
        return m_car->channelDelay(channel);
    if (channel < 1 || channel > WidgetCar::kChannels)
        return 0.0f;
    return WidgetCar::recordDelay(m_carRecord.delayMs[channel - 1]);
}

// Without a page, a value that is no display unit is ignored and the recorded one stays.
void WidgetBottom_2::setChannelDelayUnit(int unit)
{
    if (m_car)
        m_car->setChannelDelayUnit(unit);
    else if (isDelayDisplayUnit(unit))
        m_carRecord.unit = unit;
}

int WidgetBottom_2::delayUnit() const
{
    return m_car ? m_car->delayUnit() : m_carRecord.unit;
}

void WidgetBottom_2::setInputAndOutput(bool flag)
{
    m_masterVolume->setInputAndOutput(flag);
    m_channels->setInputAndOutput(flag);
    // A car page built later reads the view as it is then.
    if (m_car)
        m_car->setInputAndOutput(flag);
}

// Recorded as well, so a page built while the panels are disabled starts disabled.
void WidgetBottom_2::setPanelsEnabled(bool enabled)
{
    m_masterVolume->setEnabled(enabled);
    m_channels->setEnabled(enabled);
    m_carRecord.enabled = enabled;
    if (m_car)
        m_car->setEnabled(enabled);
}

// Lists the volume bar's widgets, then the strips', then the car page's edits. Those are absent
// until the page is built, so a list taken earlier must be fetched again after evt_carBuilt.
QList<QWidget*> WidgetBottom_2::focusWidgets() const
{
    QList<QWidget*> widgets;
    m_masterVolume->appendFocusWidgets(widgets);
    m_channels->appendFocusWidgets(widgets);
    if (m_car)
        m_car->appendDelayEdits(widgets);
    return widgets;
}

// Uses both pointers unchecked: call it only once the dialog and page exist, as both callers do.
void WidgetBottom_2::retranslateCar(int language)
{
    m_carDialog->setTitle(language == 0 ? QStringLiteral("   Delay") : QStringLiteral("   延时调节"));
    m_car->retranslateUnitLabel(language != 0);
}

// Records the language first, so a page built later is retranslated during its build. Values other
// than 0 and 2 leave the three button texts as they are.
void WidgetBottom_2::retranslate(int language)
{
    m_carRecord.language = language;
    if (m_car)
        retranslateCar(language);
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
