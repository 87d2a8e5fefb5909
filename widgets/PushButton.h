#pragma once
// Base of every button: takes no keyboard focus and carries the two signals
// through which controls hand work upward.
#include <QPushButton>

struct RequestData;
struct SystemData;

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
};
