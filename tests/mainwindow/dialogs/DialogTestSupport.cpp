/*
 * Prepares resources and language for the dialog tests and compares live widgets with a table of
 * places. misplaced() resolves each entry through findWidget(), which walks a locator part by part
 * with findOne(), and gathers the differences as text so that one run shows them all.
 */
#include "tests/mainwindow/dialogs/DialogTestSupport.h"
#include "tests/support/SheetLook.h"

#include "config/GlobalXMLConfiguration.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "widgets/Dialog.h"
#include "widgets/Label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace DialogTestSupport {
void loadResources()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the loading starts, so later calls return at once whatever the loading gave.
    loaded = true;
    loadStyleSheets();
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
}

void useLanguage(int language)
{
    // Static because the application keeps just a pointer to an installed translator, which must
    // outlive this call.
    static QTranslator english;
    static QTranslator russian;
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::removeTranslator(&russian);
    // If the file cannot be loaded, nothing is installed and the source texts stay.
    if (language == 0 && english.load(QStringLiteral(":/res/tr/english2.qm")))
        QCoreApplication::installTranslator(&english);
    if (language == 2 && russian.load(QStringLiteral(":/res/tr/Russian.qm")))
        QCoreApplication::installTranslator(&russian);
}

namespace {
QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return QString();
}

QWidget* findOne(QWidget* root, const QString& part)
{
    if (part.isEmpty())
        return root;
    if (part == "title") {
        auto* d = qobject_cast<Dialog*>(root);
        return d ? d->titleLabel() : nullptr;
    }
    if (part.startsWith("text:")) {
        // Whole texts are compared, so "Cancel|Отмена" finds a button showing exactly one of the
        // two. The class test comes first, since textOf() gives an empty string for other widgets.
        const QStringList texts = part.mid(5).split('|');
        for (QWidget* w : root->findChildren<QWidget*>())
            if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && texts.contains(textOf(w)))
                return w;
        return nullptr;
    }
    const int hash = part.indexOf('#');
    if (hash < 0)
        return nullptr;
    const QString cls = part.left(hash);
    int n = part.mid(hash + 1).toInt();
    // The count drops only on a child of the right class, because && stops before n-- otherwise.
    // For #2 two matches are passed over and the third is returned.
    for (QWidget* w : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (cls == QLatin1String(w->metaObject()->className()) && n-- == 0)
            return w;
    return nullptr;
}
}  // namespace


QWidget* findWidget(QWidget* root, const QString& locator)
{
    if (locator.isEmpty())
        return root;
    // Texts may hold a slash; paths are of class parts only.
    const QStringList parts = locator.startsWith("text:") ? QStringList{locator} : locator.split('/');
    QWidget* w = root;
    // The widget found by one part is the root for the next: WidgetKGB#3/QSlider#0 looks for the
    // slider inside the fourth row.
    for (const QString& part : parts) {
        w = findOne(w, part);
        if (!w)
            return nullptr;
    }
    return w;
}

QStringList misplaced(QWidget* root, const QList<Place>& places, bool large)
{
    QStringList out;
    for (const Place& p : places) {
        QWidget* w = findWidget(root, p.widget);
        if (!w) {
            out << QStringLiteral("%1: not found").arg(p.widget);
            continue;
        }
        // A null rectangle skips the large form's rectangle as well.
        if (!p.at.isNull()) {
            QRect want = p.at;
            // Doubling covers position and size: 1,60 333x20 becomes 2,120 666x40.
            if (large)
                want = p.large.isNull() ? QRect(2 * p.at.x(), 2 * p.at.y(), 2 * p.at.width(), 2 * p.at.height())
                                        : p.large;
            // The root's own position depends on where its window stands, so its size alone counts
            // and its entry must start at 0,0.
            const QRect is = w == root ? QRect(QPoint(0, 0), w->size()) : w->geometry();
            if (is != want)
                out << QStringLiteral("%1: at %2,%3 %4x%5, wanted %6,%7 %8x%9")
                           .arg(p.widget)
                           .arg(is.x()).arg(is.y()).arg(is.width()).arg(is.height())
                           .arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height());
        }
        // The sheet of that name, at the window's width or in a form's size
        // (the layout test weighs the sizes).
        const auto wears = [&](const QString& name) {
            for (double form : {1.0, 1.5, 2.0})
                if (wearsSheet(w, DialogFormSheets::sheet(name, form)))
                    return true;
            return wearsSheet(w, StyleSheetMap[name]);
        };
        // Tested apart from the place, so one widget can add two lines.
        if (!p.sheet.isEmpty() && !wears(p.sheet))
            out << QStringLiteral("%1: not the sheet %2").arg(p.widget, p.sheet);
    }
    return out;
}
}  // namespace DialogTestSupport
