#pragma once
// The label of the time-alignment rows (channel names: always plain text).
// A name wider than the label takes a smaller size of the font; one too wide
// even so is shown cut with an ellipsis, the whole name then being the
// tooltip of the widget the pointer rests on there (the label lets the mouse
// through to its row).
#include "widgets/Label.h"

#include <QPointer>

class Label_2 : public Label {
    Q_OBJECT
    Q_PROPERTY(QFont shownFont READ shownFont)
public:
    explicit Label_2(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_name; }
    void setToolTipWidget(QWidget* widget);
    // The font the name is drawn in: the sheet's, or a smaller size of it.
    QFont shownFont() const { return m_shownFont; }

signals:
    void evt_foucusIn();
    void evt_foucusOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showName();

    QString m_name;
    QFont m_shownFont;
    bool m_named = false;  // until setName, the label shows what setText gave it
    QPointer<QWidget> m_toolTipWidget;
};
