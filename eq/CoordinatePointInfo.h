#pragma once
// One grid line of a channel plot, kept by the curve model.
#include "eq/CoordinatePoint.h"

#include <QObject>

class CoordinatePointInfo : public QObject {
public:
    explicit CoordinatePointInfo(const CoordinatePoint& p, QObject* parent = nullptr)
        : QObject(parent), ratio(p.ratio), pixel(p.pixel), other(p.other), label(p.label),
          axisKind(p.axisKind), value(p.value)
    {
    }

    float ratio;
    int pixel;
    int other;
    QString label;
    int axisKind;
    float value;
};
