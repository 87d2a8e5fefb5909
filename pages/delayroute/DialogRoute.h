/*
 * Pairs a RouteRow record per channel with number edits kept in one flat list, row after row. The
 * records and the number settings are members by value, so their headers are included here, while
 * child widgets are reached through pointers and need only forward declarations. Language, scale
 * factors and style texts are state of the whole page, not of a single cell.
 */
#pragma once
// Level matrix page: per output channel 1..10 a level 0..100 for each of 14
// input sources (one RouteRow per output), a slider and an edit for the
// current cell, and four input-source switches with their volumes.
#include "app/NumericAttr.h"
#include "pages/delayroute/RouteRow.h"
#include "widgets/Widget.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <cstdint>

class Label;
class LineEditNum;
class PushButtonSwitch;
class Slider;

class DialogRoute : public Widget {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 14;
    static constexpr int kSources = 4;

    explicit DialogRoute(QWidget* parent = nullptr);
    ~DialogRoute() override;

    void initGrid();
    void retranslate(int language);
    void refreshGrid();
    void refreshRow(int row);
    void createLabels();
    void layoutGrid();
    QRect scaledRect(int left, int top, int right, int bottom) const;
    void setRouteRow(uint8_t channel, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5,
                     uint32_t w6);
    void setRouteRowRecord(uint8_t channel, const RouteRow& row);
    void refreshRowIfValid(int row);
    // Channel 1..10; any other gives channel 1's.
    const RouteRow* rowRecord(int channel) const;

    // The index runs row by row: row 2, column 3 is 14 * 2 + 3 = 31. QList::value gives null for
    // an index outside the list, so callers must test the result. A column past 13 is not caught:
    // row 0, column 14 is index 14, the first cell of row 1.
    LineEditNum* cell(int row, int column) const { return m_cells.value(kColumns * row + column); }

    Slider* m_levelSlider = nullptr;
    QWidget* m_background = nullptr;
    LineEditNum* m_levelEdit = nullptr;
    LineEditNum* m_newCell = nullptr;
    LineEditNum* m_currentCell = nullptr;
    bool m_resizing = false;
    QList<LineEditNum*> m_cells;
    float m_scaleX = 0;
    float m_scaleY = 0;
    QList<Label*> m_columnLabels;
    QList<Label*> m_columnMarkers;
    QList<Label*> m_rowLabels;
    QList<Label*> m_rowMarkers;
    QList<LineEditNum*> m_volumeEdits;
    QList<PushButtonSwitch*> m_sourceButtons;
    QList<PushButtonSwitch*> m_sourceSwitches;
    bool m_emitRouteButton = true;
    QStringList m_sourceNames;
    QString m_labelStyle;
    QString m_labelStyleLarge;
    QString m_columnMarkerStyle;
    QString m_rowMarkerStyle;
    int m_language = 0;
    QString m_cellStyleLargeEven;
    QString m_cellStyleLargeOdd;
    QString m_cellStyleEven;
    QString m_cellStyleOdd;
    NumericAttr m_cellAttr;

signals:
    void evt_Route_Btn(int num);

public slots:
    void on_Link_btn_Route();
    void on_deal_Edit_Volume(float value);
    void on_upData_Edit_Volume(int num, float value);
    void on_setFocusHome();
    void on_setFocusEnd();
    void on_deal_slider(float value);
    void on_deal_slider_edit(float value);
    void on_lineEditChanged(float value);
    void on_deal_editnum();
    void on_cure_dit(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Holds twelve records, two more than kRows, so index 10 or 11 is valid here but lies beyond
    // the rows of the grid.
    RouteRow m_rows[12];

    void sendRow(int row);
    int rowOfCell(LineEditNum* cell) const;
};
