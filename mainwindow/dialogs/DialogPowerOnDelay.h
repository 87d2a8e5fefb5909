#pragma once
// Sets the power-on delay (0..20) with a slider and an edit kept in step;
// every change is sent at once and the close button ends the dialog.
#include "widgets/DialogReset.h"

struct RequestData;
class LineEditNum;
class Slider;

class DialogPowerOnDelay : public DialogReset {
    Q_OBJECT
public:
    // A current value outside 0..20 opens at 0.
    DialogPowerOnDelay(int current, int language, bool scaled, QWidget* parent = nullptr);

    Slider* slider() const { return m_slider; }
    LineEditNum* edit() const { return m_edit; }
    int value() const { return m_value; }

signals:
    void evt_dataChanged(RequestData* data);
    void evt_powerOnDelayChanged(int count);

public slots:
    void on_send_PowerOnDelay(float value);

private:
    Slider* m_slider = nullptr;
    LineEditNum* m_edit = nullptr;
    int m_value = 0;
};
