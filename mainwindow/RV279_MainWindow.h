#pragma once
#include "widgets/Widget.h"

class DialogLogger;

// The frameless 1200 x 700 main window.
class RV279_MainWindow : public Widget {
    Q_OBJECT
public:
    explicit RV279_MainWindow(QWidget* parent = nullptr);
    ~RV279_MainWindow() override;

    // Opens one more log window, limited to the last 200 lines.
    DialogLogger* openLogWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
