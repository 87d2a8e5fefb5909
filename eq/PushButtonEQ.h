#pragma once
// The draggable marker of one band on the EQ graph. It follows the mouse
// inside its drag box and reports its centre; it changes no band itself.
#include "eq/DragBox.h"
#include "widgets/PushButton.h"

class EQPointInfo;

class PushButtonEQ : public PushButton {
    Q_OBJECT
public:
    // Markers are this high at the design size.
    static constexpr int kDesignHeight = 16;

    PushButtonEQ(int key, int channel, EQPointInfo* band, QWidget* parent = nullptr);

    // The look comes from the graph's sheet (sharedSheet()), by object name
    // and the "lit" property.
    void setup(const QString& text, int x, int y, int w, int h);
    // One sheet for every marker of a graph, set on the graph: the plain and
    // the lit look, told apart by the property. Their text size is left to
    // the markers, which grow it with their height.
    static QString sharedSheet();
    void setDragBox(int minX, int maxX, int minY, int maxY);
    void setMinX(int x) { m_box.minX = x; }
    void setMaxX(int x) { m_box.maxX = x; }
    int minX() const { return m_box.minX; }
    int maxX() const { return m_box.maxX; }
    int minY() const { return m_box.minY; }
    int maxY() const { return m_box.maxY; }
    void setVerticalOnly(bool on) { m_verticalOnly = on; }
    bool isVerticalOnly() const { return m_verticalOnly; }
    void setHighlighted(bool on);
    bool isHighlighted() const;
    bool isDragging() const { return m_dragging; }

    EQPointInfo* band() const { return m_band; }
    int channel() const { return m_channel; }
    int key() const { return m_key; }

signals:
    void evt_buttonMoved(int x, int y);  // the new centre in the parent
    void evt_buttonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    bool m_verticalOnly = false;
    int m_key;
    int m_channel;
    DragBox m_box;
    EQPointInfo* m_band;
    QPoint m_pressOffset;
    QPoint m_pressPos;
};
