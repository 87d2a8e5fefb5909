#pragma once
// Strip with its own horizontal scroll bar that slides a content widget.
#include "widgets/Widget.h"

#include <QPointer>

class QScrollBar;

class WidgetScroll : public Widget {
    Q_OBJECT
public:
    explicit WidgetScroll(QWidget* parent = nullptr);

    void setContent(QWidget* widget);
    QWidget* content() const { return m_content.data(); }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    int offset() const { return m_offset; }

public slots:
    void slot_ScrollBar(int value);

private:
    QScrollBar* m_scrollBar = nullptr;
    int m_offset = 0;
    QPointer<QWidget> m_content;
};
