/*
 * Shows four switches, one for each neighbouring pair of channels, and keeps their states in
 * m_states for the owner to read through pairState(). A switch's change goes through its slot to
 * pairChanged(), which refuses a pair with differing frequency types and otherwise clicks off
 * whichever other pair is on. Such a click comes back through the same path, so m_states follows
 * the switches.
 */
#include "mainwindow/dialogs/DialogBridge.h"

#include "config/DialogFormSheets.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSwitch.h"

namespace {
// Stands in for both channels when no lookup was given, so their types match and the pair can be
// bridged.
constexpr int kStartFreqType = 5;
}

DialogBridge::DialogBridge(QWidget* parent, const QList<int>& pairStates, FreqTypeLookup freqType)
    : Dialog(parent), m_freqType(std::move(freqType))
{
    // Never doubled: the small form's sheets at any width of the window.
    const DialogFormSheets form(false);
    const QString style = GlobalXMLConfiguration::labelStyle(
        StyleSheetMap["QLabelUniversal"], g_xmlConfiguration.GetUIWidgetAttributes(QStringLiteral("DialogBridgeLabel1")));
    struct Text {
        QString text;
        QRect at;
    };
    const Text texts[] = {
        {tr("使用桥接功能将清除已有 \"联调设置\""), {196, 48, 350, 20}},
        {tr("CH1与CH2桥接"), {48, 106, 100, 20}},
        {tr("CH3与CH4桥接"), {196, 106, 100, 20}},
        {tr("CH5与CH6桥接"), {345, 106, 100, 20}},
        {tr("CH7与CH8桥接"), {494, 106, 100, 20}},
    };
    for (const Text& t : texts) {
        auto* l = new Label(this);
        Label::setupRect(l, t.text, t.at, style);
        m_labels.append(l);
    }
    // Each switch stands left of its pair's caption: pair 2 has its switch at 172 and its text at
    // 196.
    const int xs[kPairCount] = {13, 172, 320, 469};
    for (int p = 0; p < kPairCount; ++p) {
        // Normalised to 0 or 1, as pairChanged() compares with 1. A list {0, 2} gives 0, 1, 0, 0.
        m_states[p] = p < pairStates.size() && pairStates.at(p) != 0 ? 1 : 0;
        m_switches[p] = new PushButtonSwitch(this);
        PushButtonSwitch::setup(m_switches[p], QString(), xs[p], 107, 20, 20, StyleSheetMap["WidgetDlgBridgeLink_ON"],
                                StyleSheetMap["WidgetDlgBridgeLink_OFF"], 1, 0, SwitchInit{m_states[p] != 0, 0, 0});
    }
    connect(m_switches[0], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch1SwitchChanged);
    connect(m_switches[1], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch3SwitchChanged);
    connect(m_switches[2], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch5SwitchChanged);
    connect(m_switches[3], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch7SwitchChanged);
}

// The position arguments are ignored; only the title and the size are applied.
void DialogBridge::setupFrame(const QString& title, int, int, int w, int h)
{
    resize(w, h);
    setupTitleBar();
    setTitle(title);
}

int DialogBridge::pairState(int pair) const
{
    return pair >= 1 && pair <= kPairCount ? m_states[pair - 1] : 0;
}

PushButtonSwitch* DialogBridge::pairSwitch(int pair) const
{
    // Callers must expect a null pointer for a pair outside 1..4.
    return pair >= 1 && pair <= kPairCount ? m_switches[pair - 1] : nullptr;
}

void DialogBridge::on_Ch1SwitchChanged() { pairChanged(1); }
void DialogBridge::on_Ch3SwitchChanged() { pairChanged(2); }
void DialogBridge::on_Ch5SwitchChanged() { pairChanged(3); }
void DialogBridge::on_Ch7SwitchChanged() { pairChanged(4); }

void DialogBridge::pairChanged(int pair)
{
    // Pair 3 covers channels 2 * 3 - 1 = 5 and 6.
    const int a = 2 * pair - 1;
    const int b = 2 * pair;
    PushButtonSwitch* sw = m_switches[pair - 1];
    const int typeA = m_freqType ? m_freqType(a) : kStartFreqType;
    const int typeB = m_freqType ? m_freqType(b) : kStartFreqType;
    if (typeA != typeB)
        sw->setValue(0);
    // Read back from the switch, since the line above may just have turned it off again.
    m_states[pair - 1] = sw->value();
    if (m_states[pair - 1] != 1)
        return;
    // One bridged pair at a time: clicking another bridged pair turns it off.
    for (int q = 1; q <= kPairCount; ++q)
        if (q != pair && m_states[q - 1] != 0)
            m_switches[q - 1]->click();
}
