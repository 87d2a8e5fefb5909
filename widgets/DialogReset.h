#pragma once
// The frame of every message, confirmation, choice and data-transfer box.
#include "widgets/Dialog.h"

class DialogReset : public Dialog {
    Q_OBJECT
public:
    explicit DialogReset(QWidget* parent = nullptr);

    // x and y are not used: the dialog system places the box.
    static void setup(DialogReset* dialog, const QString& title, int x, int y, int w, int h);
};
