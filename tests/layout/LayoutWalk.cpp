/*
 * Turns the widget tree below a root into a flat list of what is on screen. Walk goes down the
 * tree, narrowing the clip rectangle at each level and dropping widgets that are hidden, scrolled
 * away or under a covering page, together with what is inside them. shownText() answers what a
 * widget shows as text, pairByPath() joins two lists by the paths the walk gives, and
 * visitDialogs() opens the title bar's dialogs one by one and hands each to the caller's look as a
 * Scene.
 */
#include "LayoutWalk.h"

#include "app/Language.h"
#include "tests/mainwindow/dialogs/TitleBarDialogs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace LayoutWalk {
namespace {

struct Walk {
    QWidget* root;
    QList<QWidget*> covers;
    QList<Item>* out;

    // Hidden from the user under a page stacked above it.
    bool covered(QWidget* c, const QRect& seen) const
    {
        // c must lie below root, or this climb would run past the top of the tree. It finds the
        // direct child of root that holds c, because stacking against the covers is decided among
        // siblings.
        QWidget* branch = c;
        while (branch->parentWidget() != root)
            branch = branch->parentWidget();
        const QObjectList& order = root->children();
        for (QWidget* cover : covers) {
            // Qt keeps siblings in stacking order, later ones on top, so a cover hides only
            // branches that come before it in children().
            if (cover == branch || !cover->isVisible() || order.indexOf(branch) > order.indexOf(cover))
                continue;
            if (QRect(cover->mapTo(root, QPoint(0, 0)), cover->size()).contains(seen))
                return true;
        }
        return false;
    }

    void walk(QWidget* w, const QRect& clip, const QString& prefix) const;
};

void Walk::walk(QWidget* w, const QRect& clip, const QString& prefix) const
{
    QHash<QString, int> seen;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c)
            continue;
        const QString cls = QString::fromLatin1(c->metaObject()->className());
        // Counted before the visibility test, so hidden widgets use up a number too: with the
        // first of two QLabels hidden, the second is still QLabel#1 and pairs with itself in
        // another scene.
        const QString path = prefix + cls + '#' + QString::number(seen[cls]++);
        if (c->isWindow() || !c->isVisible() || c->width() <= 0 || c->height() <= 0)
            continue;
        Item item;
        item.widget = c;
        item.parent = w;
        item.path = path;
        item.rect = QRect(c->mapTo(root, QPoint(0, 0)), c->size());
        // A child 50 wide at x 80, under a clip 100 wide from x 0, keeps its full rect but is seen
        // only 20 wide.
        item.seen = item.rect & clip;
        // Scrolled out of sight, or under a page: nothing of it or inside it
        // is on screen.
        if (item.seen.isEmpty() || covered(c, item.seen))
            continue;
        item.font = c->font();
        item.text = shownText(c);
        out->append(item);
        walk(c, item.seen, path + '/');
    }
}
}  // namespace

QString shownText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->pixmap(Qt::ReturnByValue).isNull())
            return {};
        if (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText) {
            QTextDocument doc;
            doc.setHtml(l->text());
            return doc.toPlainText();
        }
        return l->text();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().isEmpty() ? e->placeholderText() : e->displayText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) {
        // A line each: the box's own account where it has one (it may cut
        // a name), else the lines the document is laid out in.
        const QVariant drawn = t->property("shownText");
        if (drawn.isValid())
            return drawn.toString();
        QStringList lines;
        QTextDocument* doc = t->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // The result is not used: asking for it makes Qt lay the block out, without which its
            // layout could still have no lines.
            doc->documentLayout()->blockBoundingRect(b);
            const QTextLayout* layout = b.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i)
                lines << b.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength()).trimmed();
        }
        return lines.join('\n');
    }
    return {};
}

QList<Item> collect(QWidget* root, const QList<QWidget*>& covers)
{
    QList<Item> out;
    const QString top = QString::fromLatin1(root->metaObject()->className()) + '/';
    Walk{root, covers, &out}.walk(root, root->rect(), top);
    return out;
}

QList<QPair<Item, Item>> pairByPath(const Scene& a, const Scene& b)
{
    // Points into b.items, so the matches are copied out before returning; the order of the result
    // is a's.
    QHash<QString, const Item*> byPath;
    for (const Item& i : b.items)
        byPath.insert(i.path, &i);
    QList<QPair<Item, Item>> out;
    for (const Item& i : a.items)
        if (const Item* j = byPath.value(i.path))
            out.append({i, *j});
    return out;
}

QString languageName(int language)
{
    return language == LANGUAGE_RUSSIAN ? QStringLiteral("ru") : QStringLiteral("en");
}

QStringList visitDialogs(int width, int language, const Look& look)
{
    QStringList missing;
    TitleBarDialogs::loadProgramLook();
    const bool large = width != 1200;
    for (const QString& which : TitleBarDialogs::all()) {
        // Built with their slots, but no control on screen opens them.
        if (which == "noise" || which == "kgb" || which == "bridge")
            continue;
        // A bar of its own for each: opening one (factory reset) connects it.
        TitleBarDialogs::Host host(language, large);
        const bool opened = host.open(which, [&](QDialog* d) {
            Scene s;
            s.page = "dialog " + which;
            s.language = languageName(language);
            // Multiplied first, so the integer division is exact for both widths: 1200 gives 700
            // and 1800 gives 1050.
            s.size = QSize(width, width * 7 / 12);
            s.dialog = true;
            s.root = d;
            s.items = collect(d);
            look(s);
        });
        if (!opened)
            missing << which;
    }
    return missing;
}
}  // namespace LayoutWalk
