#pragma once
// The listener marker of the delay picture: dragged within bounds set by its
// parent, it reports its centre while moving.
#include "widgets/PushButton.h"

class PushButtonCar : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonCar(QWidget* parent = nullptr);

    void setBounds(int minX, int maxX, int minY, int maxY);
    static void setup(QWidget* widget, int x, int y, int w, int h, const QString& style);
    void applyStyle(const QString& style);
    bool isDragging() const { return m_dragging; }

signals:
    void evt_buttonMoved(int x, int y);
    void evt_buttonClicked();
    void evt_buttonRelease();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_minX = 0;
    int m_maxX = 0;
    int m_minY = 0;
    int m_maxY = 0;
    int m_grabDx = 0;
    int m_grabDy = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_dragging = false;
};
