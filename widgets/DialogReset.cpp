/*
 * Builds a titled box in two steps: setup() sizes it and creates the title bar, then
 * applyPanelLook() dresses it for the small or large form.
 */
#include "widgets/DialogReset.h"

#include "config/StyleSheetMap.h"
#include "widgets/Label.h"

DialogReset::DialogReset(QWidget* parent) : Dialog(parent) {}

void DialogReset::setup(DialogReset* dialog, const QString& title, int, int, int w, int h)
{
    // The size comes first because setupTitleBar() places the label and close button from the
    // current width.
    dialog->resize(w, h);
    dialog->setupTitleBar();
    dialog->setTitle(title);
}

QString DialogReset::panelSheet()
{
    return StyleSheetMap["WidgetDlgMain"]
        + QStringLiteral("QLabel{color:#E6EAF0;background-color:transparent;}"
                         "Dialog{background-color:#141B26;color:#E6EAF0;border:1px solid #245A10;}");
}

QString DialogReset::dangerButtonSheet()
{
    return StyleSheetMap["WidgetDlgButton"]
        + QStringLiteral("QPushButton{color:#FFFFFF;background-color:#D23C3C;border-color:#E35D5D;}"
                         "QPushButton:hover{background-color:#DC4A4A;}"
                         "QPushButton:pressed{background-color:#B53030;}");
}

void DialogReset::applyPanelLook(DialogReset* dialog, bool large)
{
    dialog->setStyleSheet(panelSheet());
    if (dialog->titleLabel())
        dialog->titleLabel()->setStyleSheet(StyleSheetMap["WidgetDlgResetLabel"]);
    // Has to follow the title's sheet: it recognises that sheet and swaps it for the one in the
    // form's size.
    dialog->placeCloseButton(large);
}

void DialogReset::setupPanel(DialogReset* dialog, const QString& title, int w, int h, bool large)
{
    // A 300 x 200 design becomes 600 x 400 in the large form.
    const int k = large ? 2 : 1;
    setup(dialog, title, 0, 0, w * k, h * k);
    applyPanelLook(dialog, large);
}
