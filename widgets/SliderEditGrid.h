#pragma once
// A slider and the edit beside it as one setting: whichever the user moves,
// the value is put once on the grid the edit shows (its decimals), both show
// that value, and it alone is handed on.
#include <QObject>
#include <functional>

class LineEditNum;
class Slider;

class SliderEditGrid {
public:
    // The value as the edit's decimals show it.
    static float onGrid(float value, int decimals);
    // Connects both controls; `take` gets every value the user sets, on the
    // grid. Values set from code (on_updateUi) stay silent as before.
    static void bind(Slider* slider, LineEditNum* edit, QObject* context, std::function<void(float)> take);
};
