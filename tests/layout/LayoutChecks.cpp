/*
 * Looks for two kinds of fault in a scene, which is a flat list of a window's items: controls that
 * cover each other or are cut by their parent, and texts larger than the room they have. Both
 * checks share textRoom, which works out where a widget puts its text, and both return one line
 * per fault, so an empty list means none was found. Patterns given by the caller excuse known
 * overlaps and cuts but have no say over texts.
 */
#include "LayoutChecks.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "app/Language.h"

namespace LayoutChecks {
namespace {

QString where(const QRect& r)
{
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString describe(const LayoutWalk::Item& i)
{
    QString s = i.path + ' ' + where(i.rect);
    if (!i.text.isEmpty())
        s += " \"" + i.text + '"';
    return s;
}

bool matches(const QString& pattern, const QString& text)
{
    // The search is not anchored: the pattern "bar" also matches "toolbar/x", and an empty pattern
    // matches everything. Use ^ and $ to pin an entry to one path.
    return QRegularExpression(pattern).match(text).hasMatch();
}

bool isAllowed(const QList<Allowed>& allowed, const QString& page, const QString& a, const QString& b)
{
    for (const Allowed& x : allowed) {
        if (!matches(x.page, page))
            continue;
        // Tried both ways round, so an entry need not know which control the scene lists first.
        if ((matches(x.first, a) && matches(x.second, b)) || (matches(x.first, b) && matches(x.second, a)))
            return true;
    }
    return false;
}

// The controls an item stands for: itself, or the controls inside it.
QList<const LayoutWalk::Item*> controlsOf(const LayoutWalk::Scene& s, int at)
{
    const LayoutWalk::Item& top = s.items.at(at);
    if (isControl(top.widget))
        return {&top};
    QList<const LayoutWalk::Item*> out;
    // The slash keeps "a/b" from claiming "a/b2". The loop stops at the first path without the
    // prefix, so it relies on an item's descendants following it directly in the list.
    const QString prefix = top.path + '/';
    for (int i = at + 1; i < s.items.size() && s.items.at(i).path.startsWith(prefix); ++i) {
        const LayoutWalk::Item& c = s.items.at(i);
        // A control inside a control (a spin box's edit) is its owner's.
        if (isControl(c.widget) && !isControl(c.parent))
            out.append(&c);
    }
    return out;
}

// What of an item can be in the way: a label only where its text is, the
// rest of it is empty background.
QRect occupied(const LayoutWalk::Item& i)
{
    const auto* l = qobject_cast<const QLabel*>(i.widget.data());
    if (!l)
        return i.seen;
    const QRect room = textRoom(l);
    const QFontMetrics fm(l->font());
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    // Places the text inside the room by the label's alignment, so a right-aligned label occupies
    // its right end.
    QRect text = fm.boundingRect(room, flags, i.text);
    if (!l->wordWrap() && !i.text.contains('\n')) {
        // One line: its glyphs, not the leading above and below them.
        const QRect glyphs = fm.tightBoundingRect(i.text);
        // tightBoundingRect measures from the baseline, with a negative top for what lies above
        // it. With text.top() 10, ascent 12 and glyphs.top() -9, the ink starts at 10 + 12 - 9 =
        // 13.
        const int baseline = text.top() + fm.ascent();
        text = QRect(text.left(), baseline + glyphs.top(), text.width(), glyphs.height());
    }
    // Up to here the rectangle is in the label's own coordinates; the shift brings it into those
    // of i.rect and i.seen, and the cut drops what is not visible.
    text.translate(i.rect.topLeft());
    return text & i.seen;
}
}  // namespace

bool isControl(const QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTextEdit*>(w))
        return true;
    // A label counts only while it shows some text, so blank ones and those used purely as
    // background cannot collide with anything.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !LayoutWalk::shownText(l).trimmed().isEmpty();
    return false;
}

QStringList overlaps(const LayoutWalk::Scene& s, const QList<Allowed>& allowed)
{
    QStringList out;
    // Only siblings are paired, and controlsOf then reaches down into each. Controls deep in two
    // branches thus meet at their common parent, and a container is not held against its own
    // contents.
    QHash<QWidget*, QList<int>> byParent;
    for (int i = 0; i < s.items.size(); ++i)
        byParent[s.items.at(i).parent].append(i);
    for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
        const QList<int>& kids = it.value();
        for (int a = 0; a < kids.size(); ++a) {
            const auto ca = controlsOf(s, kids.at(a));
            for (int b = a + 1; b < kids.size(); ++b) {
                const auto cb = controlsOf(s, kids.at(b));
                for (const LayoutWalk::Item* x : ca)
                    for (const LayoutWalk::Item* y : cb) {
                        if (!occupied(*x).intersects(occupied(*y)))
                            continue;
                        if (isAllowed(allowed, s.page, x->path, y->path))
                            continue;
                        out << QString("%1: %2 overlaps %3").arg(s.name(), describe(*x), describe(*y));
                    }
            }
        }
    }
    // A control that sticks out of its parent is cut off there.
    for (const LayoutWalk::Item& i : s.items) {
        // Items directly under the scene's root are exempt from this check.
        if (!isControl(i.widget) || i.parent == s.root)
            continue;
        // geometry() is relative to the parent, so it is held against a parent rectangle that
        // starts at 0,0.
        const QRect inParent = i.widget->geometry();
        if (QRect(QPoint(0, 0), i.parent->size()).contains(inParent))
            continue;
        // The fixed name "(parent)" takes the place of the second control, so an Allowed entry
        // with a pattern matching it excuses a cut edge.
        if (isAllowed(allowed, s.page, i.path, QStringLiteral("(parent)")))
            continue;
        out << QString("%1: %2 is cut by its parent's edge %3").arg(s.name(), describe(i),
                                                                    where(QRect(QPoint(0, 0), i.parent->size())));
    }
    return out;
}

// Returns the area in w's own coordinates, which is why occupied() has to shift it. For most kinds
// the widget's style is asked, with an option filled from the widget, so that padding and
// indicators are taken off. A kind not handled here gets its whole rectangle, which makes the text
// check lenient for it.
QRect textRoom(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // contentsRect() does not take off a label's margin, so that is done here.
        const int m = l->margin();
        return l->contentsRect().adjusted(m, m, -m, -m);
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    }
    if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    }
    if (auto* b = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins m = e->textMargins();
        // The edit keeps two pixels on either side of its text.
        return r.adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.currentText = c->currentText();
        return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    }
    if (auto* t = qobject_cast<const QTextEdit*>(w)) {
        const int m = int(t->document()->documentMargin());
        // The viewport leaves out frame and scroll bars; the document's own margin then comes off
        // each side.
        return t->viewport()->geometry().adjusted(m, m, -m, -m);
    }
    return w->rect();
}

QStringList unfitTexts(const LayoutWalk::Scene& s)
{
    QStringList out;
    for (const LayoutWalk::Item& i : s.items) {
        const QString text = i.text.trimmed().isEmpty() ? QString() : i.text;
        if (text.isEmpty() || !i.widget)
            continue;
        const QRect room = textRoom(i.widget);
        // A box that fits a long name in a smaller size tells the one it draws.
        const QVariant drawnIn = i.widget->property("shownFont");
        const QFontMetrics fm(drawnIn.isValid() ? drawnIn.value<QFont>() : i.widget->font());
        const QStringList lines = text.split('\n');
        int wide = 0;
        // The widest line decides. Without a line break the list holds just the whole text.
        for (const QString& line : lines)
            wide = qMax(wide, fm.horizontalAdvance(line));
        const auto* label = qobject_cast<const QLabel*>(i.widget.data());
        if ((label && label->wordWrap()) || qobject_cast<const QTextEdit*>(i.widget.data())) {
            // Wrapped, every word must still fit a line, and the lines the
            // height.
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
            // Starts again from zero, because a wrapped text is judged by its longest word. In a
            // room 100 wide a word of 130 is a fault even when the height is enough.
            wide = 0;
            for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                wide = qMax(wide, fm.horizontalAdvance(word));
            if (wide > room.width() || need.height() > room.height() + 1)
                out << QString("%1: %2 needs %3x%4 wrapped, has %5x%6")
                           .arg(s.name(), describe(i)).arg(wide).arg(need.height()).arg(room.width()).arg(room.height());
            continue;
        }
        // Glyphs, not the line's leading, must fit the height; a pixel of a
        // descender's antialiased edge may go.
        const int tall = lines.size() == 1 ? fm.tightBoundingRect(text).height()
                                           : fm.lineSpacing() * (lines.size() - 1) + fm.height();
        // The slack applies to the height alone; a text one pixel too wide is reported.
        if (wide > room.width() || tall > room.height() + 1)
            out << QString("%1: %2 needs %3x%4, has %5x%6")
                       .arg(s.name(), describe(i)).arg(wide).arg(tall).arg(room.width()).arg(room.height());
    }
    return out;
}
}  // namespace LayoutChecks
