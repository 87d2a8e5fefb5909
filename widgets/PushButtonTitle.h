#pragma once
// Plain button of dialogs and the title bar (the close button of every dialog).
#include "widgets/PushButton.h"

class PushButtonTitle : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonTitle(QWidget* parent = nullptr);

    static void setup(PushButtonTitle* button, const QString& text, int x, int y, int w, int h,
                      const QString& style);
    static void applyStyle(QWidget* widget, const QString& style);
    static void setupRect(PushButtonTitle* button, const QString& text, const QRect& geometry,
                          const QString& style);

protected:
    void paintEvent(QPaintEvent* event) override;
};
