#pragma once
// Base of the window and of nearly every page: style-sheet painting, a
// proportional re-layout of the direct children, and the upward send path.
#include "widgets/RadioUSerData.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QWidget>

struct RequestData;
struct SystemData;

class Widget : public QWidget {
    Q_OBJECT
public:
    explicit Widget(QWidget* parent = nullptr);
    ~Widget() override;

    // Records every direct child's geometry as fractions of this widget's
    // size, and recurses into children that are Widgets.
    void saveChildLayout();
    QRect scaledGeometry(double xRatio, double yRatio, double widthRatio, double heightRatio) const;

    bool relayoutEnabled() const { return m_relayoutEnabled; }
    void setRelayoutEnabled(bool on) { m_relayoutEnabled = on; }
    // The record of a direct child, or null when it has none yet.
    const RadioUSerData* layoutRecord(const QWidget* child) const;
    // A child added late takes the fractions of one that was there at start.
    void recordChildLike(const QWidget* child, const QWidget* like);
    // A child added late records its geometry as fractions of the size this
    // widget had when the others recorded theirs.
    void recordChildAgainst(QWidget* child, const QSize& parentSize);

signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
    void evt_saveModeFile(QString str);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void recordChild(QWidget* child) { recordChildAgainst(child, size()); }

    bool m_relayoutEnabled = true;
    // Keyed by the child; an entry goes when the child leaves or dies.
    QHash<const QObject*, RadioUSerData> m_layout;
};
