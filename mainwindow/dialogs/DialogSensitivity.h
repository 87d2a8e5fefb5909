#pragma once
// Chooses the input sensitivity: three rows (6 V, 20 V, 36 V), each a
// selector and a caption button; a click on either sends the row's code.
#include "widgets/DialogReset.h"

#include <QList>

struct RequestData;
class PushButtonSwitch;

class DialogSensitivity : public DialogReset {
    Q_OBJECT
public:
    // A current code outside 0..2 opens at 20 V (1).
    DialogSensitivity(int current, int language, bool scaled, QWidget* parent = nullptr);

    QList<PushButtonSwitch*> sensitivityButtons() const { return m_sensitivityButtons; }
    QList<PushButtonSwitch*> sensitivityLabels() const { return m_sensitivityLabels; }
    int current() const { return m_current; }

signals:
    void evt_dataChanged(RequestData* data);
    void evt_sensitivityChanged(int code);

public slots:
    void on_SenSivity_Chose();
    void on_SenSivity_Chose_lab();

private:
    void choose(int k, const char* logText);

    QList<PushButtonSwitch*> m_sensitivityButtons;
    QList<PushButtonSwitch*> m_sensitivityLabels;
    int m_current = 1;
};
