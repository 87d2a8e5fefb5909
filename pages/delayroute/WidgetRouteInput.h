#pragma once
// The grid of the input mixing matrix: 17 input channel rows (ten shown) by 14
// source columns, and the arrow-key focus lists of the three source modes.
#include "widgets/Widget.h"

#include <QList>
#include <QMap>

struct RouteRow;
class WidgetRouteInputItem;

class WidgetRouteInput : public Widget {
    Q_OBJECT
public:
    explicit WidgetRouteInput(QWidget* parent = nullptr);
    ~WidgetRouteInput() override;

    void setSourceMode(int mode);
    int sourceMode() const { return m_sourceMode; }
    // Channel 1..17; others are ignored. Nothing is sent.
    void setRouteRow(int channel, const RouteRow& row);
    void refreshAll();

    WidgetRouteInputItem* item(int row, int column) const;
    const QList<QWidget*>& focusList(int mode) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMap<int, QList<WidgetRouteInputItem*>> m_rowItems;
    QList<QWidget*> m_focusList0;
    QList<QWidget*> m_focusList1;
    QList<QWidget*> m_focusList2;
    int m_sourceMode = 0;
};
