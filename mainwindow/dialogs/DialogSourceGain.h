#pragma once
// Sets the gain of the high-level, Bluetooth or USB sound-card input
// (-60..0 dB in 0.1 dB steps) with a slider and an edit kept in step.
#include "widgets/DialogReset.h"

struct RequestData;
class LineEditNum;
class Slider;

class DialogSourceGain : public DialogReset {
    Q_OBJECT
public:
    enum Source { HighLevel = 1, Bluetooth = 2, Usb = 3 };

    DialogSourceGain(Source source, float startDb, QWidget* parent = nullptr);

    static int moduleIdOf(Source source);
    // The gain write of a source: the value rounded to 0.1 dB. Logs the send,
    // so each record made here is one request on its way.
    static RequestData* gainRequest(Source source, float value);
    // With the owner sending (from evt_gainChanged), the dialog only reports
    // the value and makes no record of its own.
    void setOwnerSends(bool ownerSends) { m_ownerSends = ownerSends; }
    Slider* slider() const { return m_slider; }
    LineEditNum* edit() const { return m_edit; }

signals:
    void evt_dataChanged(RequestData* data);
    void evt_gainChanged(float dB);

public slots:
    void on_sliderChanged(float value);

private:
    Source m_source;
    bool m_ownerSends = false;
    Slider* m_slider = nullptr;
    LineEditNum* m_edit = nullptr;
};
