#pragma once
// One cell of the input mixing matrix: the level of one source slot of one
// input channel's row, written into the shared route table.
#include "widgets/Widget.h"

struct RouteRow;
class LineEditNum;
class PushButtonSwitch;

class WidgetRouteInputItem : public Widget {
    Q_OBJECT
public:
    // The cell's shade and its edit's colour come from sharedSheet(), set on
    // the matrix, by object name: pairs of rows alternate dark and light,
    // columns left and right source.
    WidgetRouteInputItem(RouteRow* table, int byteOffset, int row, int column, int x, int y, int width, int height,
                         bool lighterRow, QWidget* parent = nullptr);
    ~WidgetRouteInputItem() override;

    // One sheet for every cell of a matrix.
    static QString sharedSheet();

    void sendRouteRow();
    void loadFromTable();
    LineEditNum* levelEdit() const { return m_levelEdit; }
    PushButtonSwitch* routeSwitch() const { return m_switch; }
    int row() const { return m_row; }
    int byteOffset() const { return m_byteOffset; }

public slots:
    void on_lineEditChanged(float value);
    void on_chooseChanged();

private:
    LineEditNum* m_levelEdit = nullptr;
    PushButtonSwitch* m_switch = nullptr;
    RouteRow* m_table = nullptr;
    int m_byteOffset = 0;
    int m_row = 0;
};
