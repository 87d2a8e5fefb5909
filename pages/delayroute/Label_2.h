#pragma once
// The label of the time-alignment rows (channel names: always plain text).
#include "widgets/Label.h"

class Label_2 : public Label {
    Q_OBJECT
public:
    explicit Label_2(QWidget* parent = nullptr);

signals:
    void evt_foucusIn();
    void evt_foucusOut();
};
