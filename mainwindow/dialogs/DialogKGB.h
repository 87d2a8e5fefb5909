#pragma once
// The karaoke dialog ("K Song Box"): echo and reverb sections with their
// switches, the direct-sound volume and the firmware version text. It reads
// the karaoke state once, as copies taken under the state's lock, and from
// then on only sends.
#include "widgets/Dialog.h"

#include <QList>

struct RequestData;
class PushButtonSwitch;
class QFrame;
class QLabel;
class WidgetKGB;

class DialogKGB : public Dialog {
    Q_OBJECT
public:
    static constexpr int kRowCount = 10;

    explicit DialogKGB(QWidget* parent = nullptr);
    ~DialogKGB() override;

    WidgetKGB* row(int n) const { return n >= 0 && n < kRowCount ? m_rows[n] : nullptr; }
    PushButtonSwitch* echoSwitch() const { return m_echoSwitch; }
    PushButtonSwitch* reverbSwitch() const { return m_reverbSwitch; }
    QLabel* versionValue() const { return m_versionValue; }
    QList<QLabel*> captions() const { return m_captions; }
    QList<QFrame*> dividers() const { return {m_lines[0], m_lines[1]}; }

signals:
    void dataChanged(RequestData* data);

public slots:
    void PushButtonSwitchEnable();

private:
    WidgetKGB* buildRow(int n, int value);
    void setRowsEnabled(int first, int last, bool on);

    WidgetKGB* m_rows[kRowCount] = {};
    QFrame* m_lines[2] = {};
    QList<QLabel*> m_captions;
    PushButtonSwitch* m_echoSwitch = nullptr;
    PushButtonSwitch* m_reverbSwitch = nullptr;
    QLabel* m_versionCaption = nullptr;
    QLabel* m_versionValue = nullptr;
};
