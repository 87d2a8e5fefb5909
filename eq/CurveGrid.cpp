/*
 * Scales a fixed design of grid lines to the size of the graph and loads it into a channel's curve
 * model. The two tables give each line's value and its offset at design size; buildCurveGrid turns
 * the offsets into pixels and hands the points over in table order. The model later interpolates
 * between neighbouring points, so the tables set the scales as well as the drawn lines. A build is
 * skipped when size, labels and grid revision match those of the last one.
 */
#include "eq/CurveGrid.h"

#include "eq/CurveData.h"

#include <QString>

namespace {

// Design size of the graph: 996 x 173, the plot 959 x 154 inside it.
constexpr double kDesignWidth = 996;
constexpr double kDesignHeight = 173;
constexpr double kPlotDesignWidth = 959;
constexpr double kPlotDesignHeight = 154;

// One grid line: its value (Hz or dB), its design offset and its labels.
struct GridLine {
    float value;
    // Design pixels from the plot's left edge for frequencies, from its bottom edge for levels.
    int designOffset;
    const char* english;
    const char* russian;
};

// Values and offsets must both ascend, because the model searches neighbouring pairs for the one
// that encloses a pixel or a value. An empty label draws a line without text. The last offset
// equals the design plot width.
const GridLine kFreqLines[] = {
    {0, 0, "", ""},           {20, 30, "20", "20"},      {25, 60, "", ""},
    {32, 90, "", ""},         {40, 120, "", ""},         {50, 150, "50", "50"},
    {63, 180, "", ""},        {80, 210, "", ""},         {100, 240, "100", "100"},
    {125, 270, "", ""},       {160, 300, "", ""},        {200, 330, "200", "200"},
    {250, 360, "", ""},       {315, 390, "315", "315"},  {400, 420, "", ""},
    {500, 450, "500", "500"}, {628, 480, "", ""},        {800, 510, "", ""},
    {1000, 540, "1K", "1к"},  {1250, 570, "", ""},       {1600, 600, "", ""},
    {2000, 630, "2K", "2к"},  {2500, 660, "", ""},       {3150, 690, "", ""},
    {4000, 720, "", ""},      {5000, 750, "5K", "5к"},   {6300, 780, "", ""},
    {8000, 810, "", ""},      {10000, 840, "10K", "10к"}, {12500, 870, "", ""},
    {16000, 900, "", ""},     {20000, 930, "20KHz", "20кГц"}, {21000, 959, "", ""},
};

// Between two lines the scale is linear: 1.5 dB lies halfway from 0 dB at 75 to 3 dB at 95, so at
// design offset 85.
const GridLine kLevelLines[] = {
    {-12, 0, "-12 dB", "-12 дБ"}, {-9, 18, "-9 dB", "-9 дБ"}, {-6, 37, "-6 dB", "-6 дБ"},
    {-3, 57, "-3 dB", "-3 дБ"},   {0, 75, "0 dB", "0 дБ"},    {3, 95, "3 dB", "3 дБ"},
    {6, 114, "6 dB", "6 дБ"},     {9, 134, "9 dB", "9 дБ"},   {12, 154, "12 dB", "12 дБ"},
};

}  // namespace

void buildCurveGrid(CurveData* model, int width, int height, GridLabels labels)
{
    const double W = width;
    const double H = height;
    const int plotWidth = int(W * kPlotDesignWidth / kDesignWidth);
    const int plotHeight = int(H * kPlotDesignHeight / kDesignHeight);
    const int top = int(H * 5 / kDesignHeight);
    const int bottom = int(H * 14 / kDesignHeight);
    const int left = int(W * 35 / kDesignWidth);
    const int right = 0;

    // A grid built for this size and these labels and not touched since is
    // the one a build would give: kept, so that nothing drawn from it
    // (the graph's cached background) is drawn again.
    const CurveData::GridSource source{width, height, int(labels), model->gridRevision()};
    if (model->gridSource() == source)
        return;

    // Points are appended to the model's lists, so the old ones have to go first.
    model->clearGrid();
    // The limits repeat the end values of the two tables; the model uses them to place values that
    // lie beyond the grid.
    model->setGeometry(top, bottom, left, right, plotWidth, plotHeight, 0, 21000, -12, 12);

    const bool russian = labels == GridLabels::Russian;
    auto add = [&](const GridLine& line, double designSpan, double size, int axis) {
        const double ratio = line.designOffset / designSpan;
        // The design span cancels out, leaving size times offset over the design size, cut to a
        // whole pixel. At a width of 1200 the 1000 Hz line gets 1200 * 540 / 996 = 650.6, so 650.
        const int pixel = int(size * ratio * designSpan / (axis == AXIS_FREQUENCY ? kDesignWidth : kDesignHeight));
        model->addGridPoint(CoordinatePoint(float(ratio), pixel, plotHeight,
                                            QString::fromUtf8(russian ? line.russian : line.english),
                                            axis, line.value));
    };
    for (const GridLine& line : kFreqLines)
        add(line, kPlotDesignWidth, W, AXIS_FREQUENCY);
    for (const GridLine& line : kLevelLines)
        add(line, kPlotDesignHeight, H, AXIS_LEVEL);
    // The revision is read again after the build, since clearing, setting the geometry and adding
    // each point raise it. The one taken before the build would not match on the next call.
    model->setGridSource({width, height, int(labels), model->gridRevision()});
}
