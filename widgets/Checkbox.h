#pragma once
// Check box of the kit.
#include <QCheckBox>

struct RequestData;

class Checkbox : public QCheckBox {
    Q_OBJECT
public:
    explicit Checkbox(QWidget* parent = nullptr);

    void setCheckboxStyle(const QString& style);
    // Kept for owners that hand a state to every control; the box keeps its own.
    void setState(int state);

signals:
    void evt_dataChanged(RequestData* data);
    void evt_clicked(bool flag);
};
