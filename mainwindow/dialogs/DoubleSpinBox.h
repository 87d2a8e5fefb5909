#pragma once
// The karaoke rows' spin box: Left and Right move the focus around the ring
// of the open karaoke dialog's visible spin boxes.
#include <QDoubleSpinBox>
#include <QList>

class DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);
    ~DoubleSpinBox() override;

    int ringId() const { return m_ringId; }
    void setRingId(int id) { m_ringId = id; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_ringId = -1;
};

// The focus ring, in Left/Right order. GUI thread only; a box leaves it when
// it is destroyed, so the ring never holds a box of a closed dialog.
extern QList<DoubleSpinBox*> g_kgbSpinBoxRing;
