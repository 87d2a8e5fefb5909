#pragma once
// The frame of every message, confirmation, choice and data-transfer box.
#include "widgets/Dialog.h"

class DialogReset : public Dialog {
    Q_OBJECT
public:
    explicit DialogReset(QWidget* parent = nullptr);

    // x and y are not used: the dialog system places the box.
    static void setup(DialogReset* dialog, const QString& title, int x, int y, int w, int h);

    // The look every box shares: the panel inside its rounded frame, labels
    // in the text colour.
    static QString panelSheet();
    // A button whose action cannot be taken back wears the danger colour,
    // unlike the Cancel beside it.
    static QString dangerButtonSheet();
    // Gives a box built under its form's sheets the panel look, the title's
    // sheet and the close button of that form.
    static void applyPanelLook(DialogReset* dialog, bool large);
    // Sizes (design numbers, doubled in the large form) and titles the box,
    // then gives it the panel look.
    static void setupPanel(DialogReset* dialog, const QString& title, int w, int h, bool large);
};
