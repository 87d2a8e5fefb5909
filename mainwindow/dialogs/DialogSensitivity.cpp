/*
 * Builds three rows of paired buttons and keeps exactly one row selected. A click on either button
 * of a row reaches its slot, which looks the sender up in its own list and passes the row index to
 * choose(). That method sets the selector states, stores the row and emits first the bare code,
 * then the request record. The row index doubles as list position and as the code sent, so the
 * order of the rows matters.
 */
#include "mainwindow/dialogs/DialogSensitivity.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/PushButtonSwitch.h"

#include <QDebug>

using DialogStyles::byLanguage;
using DialogStyles::px;

// The range check has to happen here because m_current is used below as a list index without
// another test; a code of 7, for example, becomes 1.
DialogSensitivity::DialogSensitivity(int current, int language, bool scaled, QWidget* parent)
    : DialogReset(parent), m_current(current >= 0 && current <= 2 ? current : 1)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    DialogStyles::setupFrame(this, byLanguage(language, tr("     Sensitivity"), QStringLiteral("  Чувствительность")),
                             280, 180, scaled);
    // Captions exist for two languages; byLanguage() gives the rows an empty text in any other.
    const QStringList english = {QStringLiteral("   6V"), QStringLiteral("   20V"), QStringLiteral("   36V")};
    const QStringList russian = {QStringLiteral("   6B"), QStringLiteral("   20B"), QStringLiteral("   36B")};
    // Both lists are filled in step, so index k names the same row in each. For k = 1 the selector
    // spans 86..104 and the caption 85..105, both centred on 95 before doubling.
    for (int k = 0; k < 3; ++k) {
        auto* selector = new PushButtonSwitch(this);
        // Centred on its caption beside it (35 + 50k, 20 high).
        PushButtonSwitch::setup(selector, QString(), px(50, scaled), px(36 + 50 * k, scaled), px(18, scaled),
                                px(18, scaled), StyleSheetMap["WidgetChannelLink_ON"],
                                StyleSheetMap["WidgetChannelLink_OFF"], 1, 0, SwitchInit{});
        auto* caption = new PushButtonSwitch(this);
        // One sheet serves both the on and the off state, so toggling a caption does not change
        // its look.
        const QString captionStyle = StyleSheetMap["WidgetTitleBtn_6_20_36V"];
        PushButtonSwitch::setup(caption, byLanguage(language, english.at(k), russian.at(k)), px(90, scaled),
                                px(35 + 50 * k, scaled), px(100, scaled), px(20, scaled), captionStyle,
                                captionStyle, 1, 0, SwitchInit{});
        m_sensitivityButtons.append(selector);
        m_sensitivityLabels.append(caption);
    }
    // The starting row is marked before any signal is connected, so opening the dialog sends
    // nothing.
    m_sensitivityButtons.at(m_current)->setOn();
    for (PushButtonSwitch* b : m_sensitivityButtons)
        connect(b, &PushButtonSwitch::evt_valueChanged, this, &DialogSensitivity::on_SenSivity_Chose);
    for (PushButtonSwitch* b : m_sensitivityLabels)
        connect(b, &PushButtonSwitch::evt_valueChanged, this, &DialogSensitivity::on_SenSivity_Chose_lab);
}

void DialogSensitivity::on_SenSivity_Chose()
{
    // A direct call, or a sender that is not a selector, gives index -1, which choose() ignores.
    choose(m_sensitivityButtons.indexOf(qobject_cast<PushButtonSwitch*>(sender())),
           "WidgetTitle_2::on_SenSivity_Chose Send dta********");
}

void DialogSensitivity::on_SenSivity_Chose_lab()
{
    choose(m_sensitivityLabels.indexOf(qobject_cast<PushButtonSwitch*>(sender())),
           "WidgetTitle_2::on_SenSivity_Chose_lab Send dta********");
}

void DialogSensitivity::choose(int k, const char* logText)
{
    if (k < 0 || k > 2)
        return;
    // The click toggled the clicked button itself; the chosen row ends selected.
    for (int i = 0; i < m_sensitivityButtons.size(); ++i) {
        if (i == k)
            m_sensitivityButtons.at(i)->setOn();
        else
            m_sensitivityButtons.at(i)->setOff();
    }
    // Stored before the signals go out, so a receiver that asks current() gets the new row.
    // Choosing the row already selected is not filtered out and sends its code again.
    m_current = k;
    qDebug() << logText << k;
    emit evt_sensitivityChanged(k);
    emit evt_dataChanged(DialogRequests::sensitivity(k));
}
