#pragma once
// The window's channel-name boxes. A box that is not on screen at start is
// built when first shown or asked for; until then what it would hold is kept
// here (the text last given and what the box keeps of it, and whether it
// takes input), and building it gives it that, sending nothing.
#include <QList>
#include <QString>
#include <functional>

class QObject;
class textedit;

class NameBoxes {
public:
    // Makes box index as it stands at start, without its text.
    using Builder = std::function<textedit*(int index)>;

    void setBuilder(Builder build) { m_build = std::move(build); }
    // A box with its first text, byte limit and enabled state; built now
    // or when first asked for.
    void add(const QString& text, int byteLimit, bool enabled, bool buildNow);
    int size() const { return m_boxes.size(); }
    bool isBuilt(int i) const { return builtBox(i) != nullptr; }
    // The box, built now if it was not yet.
    textedit* box(int i);
    textedit* builtBox(int i) const;
    int indexOf(const QObject* box) const;

    QString text(int i) const;
    void setText(int i, const QString& text);
    void setEnabled(int i, bool enabled);

private:
    struct Record {
        textedit* box = nullptr;
        QString given;
        QString kept;
        int byteLimit = 0;
        bool enabled = false;
    };
    bool valid(int i) const { return i >= 0 && i < m_boxes.size(); }

    QList<Record> m_boxes;
    Builder m_build;
};
