#include "widgets/SliderEditGrid.h"

#include "widgets/LineEdit.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"

#include <QString>
#include <cmath>

float SliderEditGrid::onGrid(float value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    return QString::number(double(value), 'f', qBound(0, decimals, 6)).toFloat();
}

void SliderEditGrid::bind(Slider* slider, LineEditNum* edit, QObject* context, std::function<void(float)> take)
{
    auto set = [slider, edit, take](float value) {
        float v = onGrid(value, edit->decimals());
        edit->on_updateUi(v);
        // The edit's range holds: what it shows is what is taken.
        v = edit->value();
        slider->on_updateUi(v);
        take(v);
    };
    QObject::connect(slider, &Slider::evt_valueChanged, context, set);
    QObject::connect(edit, &LineEdit::evt_valueChanged, context, set);
}
