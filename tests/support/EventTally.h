#pragma once
// Counts the events of chosen types that watched objects receive: restyles,
// font changes and paints, say, to show what an action did not touch.
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPair>
#include <initializer_list>

class EventTally : public QObject {
public:
    explicit EventTally(std::initializer_list<QEvent::Type> types) : m_types(types) {}

    template <typename Widgets>
    void watchAll(const Widgets& objects)
    {
        for (QObject* o : objects)
            o->installEventFilter(this);
    }
    void watch(QObject* o) { o->installEventFilter(this); }

    int count(QObject* o, QEvent::Type type) const { return m_counts.value(qMakePair(o, int(type))); }
    int total(QEvent::Type type) const
    {
        int n = 0;
        for (auto it = m_counts.constBegin(); it != m_counts.constEnd(); ++it)
            n += it.key().second == int(type) ? it.value() : 0;
        return n;
    }

    void reset() { m_counts.clear(); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        for (QEvent::Type t : m_types) {
            if (e->type() == t)
                ++m_counts[qMakePair(o, int(t))];
        }
        return false;
    }

private:
    QList<QEvent::Type> m_types;
    QHash<QPair<QObject*, int>, int> m_counts;
};
