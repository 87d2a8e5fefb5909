#pragma once
// The graph's frequency and level grids and its plot proportions. The grid
// points define the graph's scales: the curve model interpolates between them.
class CurveData;

enum class GridLabels { English, Russian };

// Sets the plot geometry of a W x H graph into the model and rebuilds its
// two grids (33 frequency lines, then 9 level lines), unless the model
// holds that grid already, untouched since it was built.
void buildCurveGrid(CurveData* model, int width, int height, GridLabels labels);
