#pragma once
// One band of a channel curve: its record and its contribution at each of the
// channel's 512 curve points.
#include "eq/CurveInfo.h"
#include "eq/CurvePoint.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class EQPointInfo : public QObject {
public:
    EQPointInfo(int key, int kind, QObject* parent = nullptr);
    ~EQPointInfo() override;

    // The live record; writes go through setBandAndRecompute.
    CurveInfo* curveInfo() { return &m_info; }
    const CurveInfo* curveInfo() const { return &m_info; }
    int key() const { return m_key; }

    CurvePoint* point(int i) const { return (i >= 0 && i < m_points.size()) ? m_points.at(i) : nullptr; }
    int pointCount() const { return m_points.size(); }
    bool hasPoints() const { return m_pointsCreated != 0; }
    void addPoint(CurvePoint* p);
    // Appends n points held in one block; returns the first.
    CurvePoint* addPoints(int n);
    void deletePoints();

    int nearestPointIndex(double freq) const;
    // The centre point for a band frequency: the nearest point, or the last
    // point that has a frequency when the band lies at or beyond it.
    int centreIndex(double freq) const;

    void setBandAndRecompute(const CurveInfo& info);
    void recomputeBand();

    void freeze() { m_frozen = true; }
    void unfreeze() { m_frozen = false; }
    bool isFrozen() const { return m_frozen; }

    // Makes this band a fresh one of `kind` without replacing the object, so
    // that markers and the read-out that point at it stay valid.
    void reset(int kind);

private:
    void recompute();

    CurveInfo m_info;
    // The record fields the points were last computed from: a full read that
    // brings a band back unchanged computes nothing.
    struct Inputs {
        int32_t filterType;
        float freq, gain, q;
        int points;
    };
    Inputs m_computed{};
    bool m_computedValid = false;
    int m_pointsCreated = 0;
    int m_key;
    bool m_frozen = false;
    QList<CurvePoint*> m_points;
    // Owners of the points: those given one by one, and blocks (a window
    // holds hundreds of thousands of points).
    QList<CurvePoint*> m_singles;
    std::vector<std::unique_ptr<CurvePoint[]>> m_blocks;
};
