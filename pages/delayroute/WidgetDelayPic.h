#pragma once
// A small car picture with a listener marker: the listener's distance to six
// speaker points on the edges gives six delays (20 ms at a point, 0 at the
// picture's diagonal).
#include "widgets/Widget.h"

class PushButtonCar;

class WidgetDelayPic : public Widget {
    Q_OBJECT
public:
    explicit WidgetDelayPic(QWidget* parent = nullptr);

    void recentreListener();
    void clearDragging();
    PushButtonCar* marker() const { return m_pushButtonCar; }
    QPoint listener() const { return QPoint(m_listenerX, m_listenerY); }
    float delay(int id) const { return (id >= 1 && id <= 7) ? m_delay[id - 1] : 0.0f; }
    double diagonal() const { return m_diagonal; }

signals:
    void evt_delayMoveChanged(int id, float value, bool ctrl);

public slots:
    void on_buttonMoved(int x, int y);
    void on_buttonDown();
    void on_buttonUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateBounds();
    QPoint speakerPoint(int id) const;

    PushButtonCar* m_pushButtonCar = nullptr;
    int m_listenerX = 0;
    int m_listenerY = 0;
    double m_distance[7] = {};
    double m_diagonal = 0;
    bool m_dragging = false;
    float m_delay[7] = {};
};
