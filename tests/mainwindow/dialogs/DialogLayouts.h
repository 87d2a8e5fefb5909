/*
 * Builds, per dialog, a list of Place entries that misplaced() can compare with the live widgets.
 * An entry holds a locator, a rectangle in the parent's coordinates, a sheet name and, where
 * doubling is not right for the large form, a rectangle for that form. A null rectangle or an
 * empty sheet name switches that check off. of() picks a table by the dialog's key; the two
 * connection panel tables are not among its keys and have to be called directly. The lists are
 * built anew on each call and share no state.
 */
#pragma once
// Where the widgets of the title bar's dialogs and of the connection panel
// sit at the 1200 x 700 design size, and the sheets of the store they wear:
// one table per dialog, written from the dialogs' layout tables.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include <QList>
#include <QString>

namespace DialogLayouts {
using DialogTestSupport::Place;

// The title has no rectangle, so its sheet alone is compared. A text written A|B accepts either
// wording, which lets one table serve both languages.
inline QList<Place> pin()
{
    return {
        {"", {0, 0, 335, 194}, {}, {}},
        {"title", {}, "WidgetDlgResetLabel", {}},
        {"text:CHANGE BLUETOOTH PIN|ИЗМЕНИТЬ BLUETOOTH ПИН", {1, 60, 333, 20}, "WidgetDlgResetLabel", {}},
        {"LineEdit#0", {127, 86, 100, 20}, "WidgetDlgLineEdit", {}},
        {"text:OK", {33, 137, 120, 26}, "WidgetDlgButton", {}},
        {"text:Cancel|Отмена", {176, 137, 120, 26}, "WidgetDlgButton", {}},
    };
}

// Numbers after # count per class among the direct children, so Slider#0 and LineEditNum#0 do not
// affect each other.
inline QList<Place> powerOnDelay()
{
    return {
        {"", {0, 0, 300, 180}, {}, {}},
        {"title", {}, "WidgetDlgResetLabel", {}},
        {"Slider#0", {40, 80, 130, 32}, {}, {}},
        {"LineEditNum#0", {190, 80, 65, 33}, "WidgetDlgPowerEdit", {}},
    };
}

// Opened with 20 V chosen.
inline QList<Place> sensitivity()
{
    // The switches named are the first, third and fifth of their class; those between are not
    // looked at. Each stands beside the label one pixel higher, so the ON switch at y 86 goes with
    // the 20V text. The leading spaces belong to the texts, which must match in full.
    return {
        {"", {0, 0, 280, 180}, {}, {}},
        {"title", {}, "WidgetDlgResetLabel", {}},
        {"PushButtonSwitch#0", {50, 36, 18, 18}, "WidgetChannelLink_OFF", {}},
        {"PushButtonSwitch#2", {50, 86, 18, 18}, "WidgetChannelLink_ON", {}},
        {"PushButtonSwitch#4", {50, 136, 18, 18}, "WidgetChannelLink_OFF", {}},
        {"text:   6V|   6B", {90, 35, 100, 20}, "WidgetTitleBtn_6_20_36V", {}},
        {"text:   20V|   20B", {90, 85, 100, 20}, "WidgetTitleBtn_6_20_36V", {}},
        {"text:   36V|   36B", {90, 135, 100, 20}, "WidgetTitleBtn_6_20_36V", {}},
    };
}

inline QList<Place> factoryReset(bool russian)
{
    // The labels start at x 1 and are w - 2 wide, which leaves one pixel free on each side: 333 of
    // 335, or 488 of 490 in Russian. Both buttons move right by the same 80 pixels in the wider
    // window.
    const int w = russian ? 490 : 335;
    return {
        {"", {0, 0, w, 194}, {}, {}},
        // OK wears the danger colour over the button sheet (the pictures show it).
        {"text:OK", {russian ? 113 : 33, 137, 120, 26}, {}, {}},
        {"text:Cancel|Отмена", {russian ? 256 : 176, 137, 120, 26}, "WidgetDlgButton", {}},
        {"text:Warning!|Внимание!", {1, 60, w - 2, 20}, "WidgetDlgTextWarn", {}},
        {"text:This operation will restore factory settings|Эта операция приведёт устройство к заводским настройкам",
         {1, 84, w - 2, 20}, "WidgetDlgResetLabel", {}},
    };
}

inline QList<Place> version()
{
    // The label is found by number, as the second direct child of class Label. Another Label
    // created before it would shift the number.
    return {
        {"", {0, 0, 317, 130}, {}, {}},
        {"Label#1", {1, 56, 315, 20}, "WidgetDlgResetLabel", {}},
    };
}

// With the gate on; with a source that is not high or low level the warning
// line comes too, never twice.
inline QList<Place> noiseThreshold(bool russian, bool warning)
{
    // The two languages need separate tables, since the window width, the texts and the button
    // sizes all differ.
    QList<Place> p;
    if (russian) {
        p = {
            {"", {0, 0, 455, 180}, {}, {}},
            {"PushButtonSwitchText#0", {241, 90, 54, 17}, "WidgetDlgNoise_ON", {}},
            {"text: Шумоподавление:", {111, 90, 127, 14}, "WidgetDlgResetLabel", {}},
            {"text: Установите громкость на минимум", {1, 70, 453, 14}, "WidgetDlgTextWarn", {}},
            {"LineEditNum#0", {62, 120, 101, 26}, "WidgetDlgLineEdit", {}},
            {"text:Получить", {198, 121, 70, 26}, "WidgetDlgButton", {}},
            {"text:Установить", {298, 121, 84, 26}, "WidgetDlgButton", {}},
        };
        // The entry is added just when the warning is expected. Without it the table says nothing
        // about such a label, because widgets that no entry names are not looked at.
        if (warning)
            p.append({"text:Используйте при подключении по высокому/низкому уровню", {20, 40, 405, 26},
                      "WidgetDlgTextWarn", {}});
        return p;
    }
    p = {
        {"", {0, 0, 315, 180}, {}, {}},
        {"PushButtonSwitchText#0", {154, 90, 54, 17}, "WidgetDlgNoise_ON", {}},
        {"text: Noise gate :", {74, 90, 75, 14}, "WidgetDlgResetLabel", {}},
        {"text: Keep the volume to minimum", {1, 70, 313, 12}, "WidgetDlgTextWarn", {}},
        {"LineEditNum#0", {32, 120, 101, 26}, "WidgetDlgLineEdit", {}},
        {"text:Get", {144, 120, 64, 26}, "WidgetDlgButton", {}},
        {"text:Set", {219, 120, 64, 26}, "WidgetDlgButton", {}},
    };
    // Here the warning spans the full window width of 315; the Russian one is inset by 20 pixels.
    if (warning)
        p.append({"text:Please set when playing high/low level", {0, 40, 315, 26}, "WidgetDlgTextWarn", {}});
    return p;
}

inline QList<Place> noiseGate()
{
    // Plain geometry is compared, whatever part of a widget can be seen: the last label runs from
    // x 180 to 380 in a window 312 wide.
    return {
        {"", {0, 0, 312, 140}, {}, {}},
        {"text:Noise Gate:|Шумоподавление", {20, 57, 75, 14}, "WidgetDlgLabelText", {}},
        {"PushButtonSwitchText#0", {92, 55, 44, 17}, "WidgetDlgNoise_ON", {}},
        {"text:Keep the volume to minimum|Установите громкость на минимум", {5, 117, 180, 12}, "WidgetDlgTextWarn", {}},
        {"text:噪声检测失败", {180, 117, 200, 12}, "WidgetDlgTextWarn", {}},
    };
}

inline QList<Place> karaoke()
{
    // No entry names a sheet, so this table tests places alone. Class names must match exactly: a
    // QLabel is not counted for QFrame#0, although it derives from QFrame.
    QList<Place> p = {
        {"", {0, 0, 970, 360}, {}, {}},
        {"text:Echo:", {20, 70, 180, 17}, {}, {}},
        {"text:Reverb:", {280, 70, 180, 17}, {}, {}},
        {"text:Direct:", {770, 70, 180, 17}, {}, {}},
        {"text:FirmVersion:", {770, 200, 182, 17}, {}, {}},
        {"QLabel#4", {770, 217, 182, 17}, {}, {}},
        {"PushButtonSwitch#0", {70, 60, 55, 38}, {}, {}},
        {"PushButtonSwitch#1", {330, 60, 55, 38}, {}, {}},
        {"QFrame#0", {240, 120, 1, 217}, {}, {}},
        {"QFrame#1", {730, 120, 1, 217}, {}, {}},
    };
    // Rows in the order they are built: 0, 1, 2, 6, 7, 8, 3, 4, 5, 9.
    const QList<QPoint> rows = {{20, 120},  {20, 200},  {20, 280},  {280, 120}, {280, 200},
                                {280, 280}, {510, 120}, {510, 200}, {510, 280}, {770, 120}};
    // Entry i of rows belongs to the i-th WidgetKGB child, so a change in the order of building
    // needs the same change in rows. For i = 3 the row must lie at 280,120. Its parts are placed
    // relative to the row and fill its 182 x 50: label and spin box, 91 wide each, share the top
    // line, and the slider takes the 30 pixels from y 20 down.
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = QStringLiteral("WidgetKGB#%1").arg(i);
        p.append({row, {rows.at(i), QSize(182, 50)}, {}, {}});
        p.append({row + "/QLabel#0", {0, 0, 91, 12}, {}, {}});
        p.append({row + "/DoubleSpinBox#0", {91, 0, 91, 20}, {}, {}});
        p.append({row + "/QSlider#0", {0, 20, 182, 30}, {}, {}});
    }
    return p;
}

inline QList<Place> bridge()
{
    // All four switches are expected OFF, so the dialog has to be opened with no bridge set.
    return {
        {"", {0, 0, 613, 232}, {}, {}},
        {"text:Use the Bridge function will clear the existing \"Link\"", {196, 48, 350, 20}, {}, {}},
        {"text:CH1 Bridges with CH2", {48, 106, 100, 20}, {}, {}},
        {"text:CH3 Bridges with CH4", {196, 106, 100, 20}, {}, {}},
        {"text:CH5 Bridges with CH6", {345, 106, 100, 20}, {}, {}},
        {"text:CH7 Bridges with CH8", {494, 106, 100, 20}, {}, {}},
        {"PushButtonSwitch#0", {13, 107, 20, 20}, "WidgetDlgBridgeLink_OFF", {}},
        {"PushButtonSwitch#1", {172, 107, 20, 20}, "WidgetDlgBridgeLink_OFF", {}},
        {"PushButtonSwitch#2", {320, 107, 20, 20}, "WidgetDlgBridgeLink_OFF", {}},
        {"PushButtonSwitch#3", {469, 107, 20, 20}, "WidgetDlgBridgeLink_OFF", {}},
        {"text:OK", {200, 168, 62, 20}, "WidgetDlgButton", {}},
        {"text:Cancel|Отмена", {351, 168, 62, 20}, "WidgetDlgButton", {}},
    };
}

// Opened with M1 marked; the large form is 1.5 times the design size.
inline QList<Place> preset()
{
    // Halves are cut off in the large rectangles: 359 x 231 becomes 538 x 346, and the line one
    // pixel high stays one pixel high.
    QList<Place> p = {
        {"", {0, 0, 359, 231}, {}, {0, 0, 538, 346}},
        {"title", {}, "WidgetDlgResetLabel", {}},
        {"Label#0", {20, 55, 220, 15}, "WidgetDlgResetLabel", {30, 82, 330, 22}},
        {"Label#1", {9, 132, 340, 1}, {}, {13, 198, 510, 1}},
        {"Label#2", {20, 151, 200, 15}, "WidgetDlgResetLabel", {30, 226, 300, 22}},
        {"PushButtonSystem#0", {230, 172, 88, 30}, "WidgetDlgModeButton", {345, 258, 132, 45}},
    };
    // The left edges are listed because their step is uneven: 54 pixels, but 53 from 129 to 182.
    // The second row holds them times 1.5, cut to whole pixels, so 75 gives 112.
    const int x[6] = {21, 75, 129, 182, 236, 290};
    const int large[6] = {31, 112, 193, 273, 354, 435};
    // The large rectangle is needed here, as misplaced() would otherwise double the size to 96 x
    // 72 and not ask for 72 x 54.
    for (int i = 0; i < 6; ++i)
        p.append({QStringLiteral("PushButtonChoose#%1").arg(i), {x[i], 84, 48, 36},
                  i == 0 ? "WidgetDlgM1_ON" : "WidgetDlgM1_OFF", {large[i], 126, 72, 54}});
    return p;
}

// The gain dialogs hold a plain dB slider and edit of their own in place of
// a frequency slider group: only the frame is common.
inline QList<Place> sourceGain()
{
    // A lone root entry still tests the size of the window, which an empty list would not.
    return {
        {"", {0, 0, 315, 130}, {}, {}},
    };
}

inline QList<Place> connectPanel()
{
    // The prefix ends at the first colon; the one at the end of FL-FR-RL-RR: is part of the
    // label's text.
    return {
        {"", {0, 0, 127, 233}, {}, {}},
        {"text:FL-FR-RL-RR:", {2, 5, 90, 13}, "WidgetConnectLabelText", {}},
        {"Combobox#0", {0, 28, 125, 24}, {}, {}},
        {"Combobox#1", {0, 163, 125, 24}, {}, {}},
        {"PushButtonConnect#0", {0, 195, 127, 34}, {}, {}},
    };
}

inline QList<Place> connectPanelReset()
{
    // The three buttons are 84 wide and start 87 apart, which leaves gaps of 3 pixels.
    return {
        {"", {0, 0, 315, 194}, {}, {}},
        {"text:Clear", {28, 130, 84, 26}, "PushButtonDialog", {}},
        {"text:Default", {115, 130, 84, 26}, "PushButtonDialog", {}},
        {"text:Cancel|Отмена", {202, 130, 84, 26}, "PushButtonDialog", {}},
        {"text:Output claer or restore to default", {0, 90, 315, 15}, "WidgetDlgResetLabel", {}},
    };
}

// The table of a dialog the title bar opens (TitleBarDialogs::all); empty
// for the notices, which no table describes.
inline QList<Place> of(const QString& which, bool russian)
{
    // The language matters to the factory reset and threshold tables alone; the others ignore it.
    if (which == "pin")
        return pin();
    if (which == "delay")
        return powerOnDelay();
    if (which == "sensitivity")
        return sensitivity();
    if (which == "reset")
        return factoryReset(russian);
    if (which == "firmware" || which == "software")
        return version();
    // The key also decides the warning: "threshold-optical" asks for the extra line, "threshold"
    // does not.
    if (which == "threshold" || which == "threshold-optical")
        return noiseThreshold(russian, which == "threshold-optical");
    if (which == "noise")
        return noiseGate();
    if (which == "kgb")
        return karaoke();
    if (which == "bridge")
        return bridge();
    if (which == "preset-save" || which == "preset-load")
        return preset();
    if (which == "gain")
        return sourceGain();
    // An unknown key ends here too, and misplaced() reports nothing for an empty list, so a new
    // dialog needs its own branch above.
    return {};
}
}  // namespace DialogLayouts
