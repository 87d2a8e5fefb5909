/*
 * Holds a strip of buttons that enter through addButton; the offset changes only in
 * slot_ScrollBar, which both scroll calls use.
 */
#pragma once
// Strip that carries the channel buttons; two arrow buttons step its offset.
#include "widgets/Widget.h"

#include <QList>
#include <QPointer>

class WidgetScroll2 : public Widget {
    Q_OBJECT
public:
    static constexpr int kVisibleItems = 10;

    explicit WidgetScroll2(QWidget* parent = nullptr);

    void addButton(int index, QWidget* button);
    QWidget* item(int index) const;
    int count() const { return m_items.size(); }
    int offset() const { return m_offset; }
    Widget* content() const { return m_content; }
    void scrollNext();
    void scrollPrevious();

public slots:
    void slot_ScrollBar(int step);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_offset = 0;
    Widget* m_content = nullptr;
    // In order of adding, which need not match the index given to addButton; a deleted button
    // leaves a null entry.
    QList<QPointer<QWidget>> m_items;
};
