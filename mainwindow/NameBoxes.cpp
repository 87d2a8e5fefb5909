/*
 * Holds each name either in its record or in its widget: the setters and text use the record until
 * a widget exists and the widget from then on. box makes that change once per index, and returns
 * null while no builder is set.
 */
#include "mainwindow/NameBoxes.h"

#include "widgets/textedit.h"

void NameBoxes::add(const QString& text, int byteLimit, bool enabled, bool buildNow)
{
    Record r;
    r.given = text;
    r.kept = textedit::keptText(text, byteLimit);
    r.byteLimit = byteLimit;
    r.enabled = enabled;
    m_boxes.append(r);
    if (buildNow)
        box(m_boxes.size() - 1);
}

textedit* NameBoxes::box(int i)
{
    if (!valid(i))
        return nullptr;
    Record& r = m_boxes[i];
    if (r.box || !m_build)
        return r.box;
    // r refers into m_boxes, so the builder must not add boxes. Until r.box is set below, indexOf
    // does not find the new widget.
    textedit* edit = m_build(i);
    edit->setDeviceByteLimit(r.byteLimit);
    // The text as it was given, so the box holds what one given it at
    // start holds (rich text taken as such, cut to the limit).
    edit->setText(r.given);
    edit->setEnabled(r.enabled);
    r.box = edit;
    return edit;
}

textedit* NameBoxes::builtBox(int i) const
{
    return valid(i) ? m_boxes.at(i).box : nullptr;
}

int NameBoxes::indexOf(const QObject* box) const
{
    // Unbuilt records hold null, so a null argument must not match them.
    for (int i = 0; i < m_boxes.size(); ++i)
        if (box && m_boxes.at(i).box == box)
            return i;
    return -1;
}

QString NameBoxes::text(int i) const
{
    if (!valid(i))
        return QString();
    const Record& r = m_boxes.at(i);
    return r.box ? r.box->toPlainText() : r.kept;
}

void NameBoxes::setText(int i, const QString& text)
{
    if (!valid(i))
        return;
    Record& r = m_boxes[i];
    // Once built, given and kept are no longer updated.
    if (r.box) {
        r.box->setText(text);
        return;
    }
    r.given = text;
    r.kept = textedit::keptText(text, r.byteLimit);
}

void NameBoxes::setEnabled(int i, bool enabled)
{
    if (!valid(i))
        return;
    Record& r = m_boxes[i];
    if (r.box)
        r.box->setEnabled(enabled);
    else
        r.enabled = enabled;
}
