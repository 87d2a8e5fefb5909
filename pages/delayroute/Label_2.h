#pragma once
// The label of the time-alignment rows (channel names: always plain text).
// A name wider than the label is shown cut with an ellipsis; the whole name
// is then the tooltip of the widget the pointer rests on there (the label
// lets the mouse through to its row).
#include "widgets/Label.h"

#include <QPointer>

class Label_2 : public Label {
    Q_OBJECT
public:
    explicit Label_2(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_name; }
    void setToolTipWidget(QWidget* widget);

signals:
    void evt_foucusIn();
    void evt_foucusOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showName();

    QString m_name;
    bool m_named = false;  // until setName, the label shows what setText gave it
    QPointer<QWidget> m_toolTipWidget;
};
