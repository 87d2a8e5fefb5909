#pragma once
// The seven band names laid under the EQ graph in graphic EQ mode.
#include "widgets/Widget.h"

#include <QList>

class Label;

class WidgetBalanceShow : public Widget {
    Q_OBJECT
public:
    explicit WidgetBalanceShow(QWidget* parent = nullptr);

    void retranslate();
    const QList<Label*>& nameLabels() const { return m_names; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The strip shows in graphic EQ mode only: its sheet, with the wide
    // background image, waits until it is first shown.
    QString m_heldSheet;
    Label* m_background = nullptr;
    QList<Label*> m_names;
};
