#pragma once
// One of the two arrows beside the selected band marker; dragging it sideways
// sets the band's Q (InfoShowGroup turns its position into a Q).
#include "eq/DragBox.h"
#include "widgets/PushButton.h"

class PushButtonQ : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonQ(QWidget* parent = nullptr);

    static void setup(PushButtonQ* button, int x, int y, int w, int h, const QString& style);
    void setBounds(int minX, int maxX, int minY, int maxY);
    int minX() const { return m_box.minX; }
    int maxX() const { return m_box.maxX; }
    bool isDragging() const { return m_dragging; }

signals:
    void evt_buttonMoved(int x, int y);  // the new top-left position
    void evt_buttonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Presses land on the arrow only where its glyph is drawn; around it they
    // reach the marker the arrow lies over.
    void fitMaskToGlyph();

    QPoint m_pressOffset;
    bool m_dragging = false;
    bool m_fittingMask = false;
    DragBox m_box;
};
