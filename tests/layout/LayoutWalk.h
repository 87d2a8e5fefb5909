#pragma once
// Walks what the user sees, for layout tests: the real window connected to
// the simulated amplifier, or each title-bar dialog, at 1200 x 700 or
// 1800 x 1050, in English or Russian; every page is shown in turn and every
// visible widget on it is handed over with its rectangle in the coordinates
// of its window, its font and its text.
//
// Use (link dsp_layoutwalk):
//     LayoutWalk::WindowTour tour;                 // once per process: the full read takes seconds
//     tour.visit(1800, LANGUAGE_RUSSIAN, [](const LayoutWalk::Scene& s) {
//         for (const LayoutWalk::Item& i : s.items) ... i.rect, i.font, i.text ...
//     });
//     LayoutWalk::visitDialogs(1200, LANGUAGE_ENGLISH, look);   // every dialog the title bar opens
// Items are valid only during the call of look. An item's path names it the
// same way at every size and in every language, so scenes taken at two sizes
// can be paired item by item (pairByPath).
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class RV279_MainWindow;

namespace LayoutWalk {

struct Item {
    QPointer<QWidget> widget;
    QWidget* parent = nullptr;  // siblings share it
    QString path;               // "Class#n/Class#m/..." from the window; n counts that class among siblings
    QRect rect;                 // in the coordinates of its window
    QRect seen;                 // the part of rect its ancestors leave on screen
    QFont font;                 // as the widget resolved it (style sheets applied)
    QString text;               // what it shows as text; empty for pictures and containers
};

struct Scene {
    QString page;      // "ch1".."ch17", "delay", "route", or "dialog <name>"
    QString language;  // "en" or "ru"
    QSize size;        // of the main window the scene was taken in
    bool dialog = false;
    QWidget* root = nullptr;
    QList<Item> items;  // parents before their children

    QString name() const { return QString("%1 %2 %3x%4").arg(page, language).arg(size.width()).arg(size.height()); }
};

using Look = std::function<void(const Scene&)>;

// Every visible widget below root (not root itself, nor other windows), but
// those lying wholly under one of covers (children of root) stacked above.
QList<Item> collect(QWidget* root, const QList<QWidget*>& covers = {});
// The text a widget shows: a label's plain text, a button's, an edit's (its
// placeholder when empty), a combo box's current item.
QString shownText(const QWidget* w);
// The items of two scenes of the same page that carry the same path.
QList<QPair<Item, Item>> pairByPath(const Scene& a, const Scene& b);

// The main window built as start-up builds it, wired to the device link and
// connected to a simulated amplifier, after its full read.
class WindowTour {
public:
    WindowTour();
    ~WindowTour();
    RV279_MainWindow* window() const;
    // Sets the language and the size, then shows in turn the page of every
    // channel whose button is on screen, the delay page and the routing page;
    // look sees each. Ends on channel 1's page.
    void visit(int width, int language, const Look& look);
    // The same for one page alone ("ch3", "delay", ...).
    void visitPage(int width, int language, const QString& page, const Look& look);
    QStringList pages() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m;
    void setView(int width, int language);
};

// Every dialog the title bar opens (in its small form beside a 1200-wide
// window, its large one beside a 1800-wide one), each in turn; the scene's
// page is "dialog <name>" (TitleBarDialogs::all) . Those no control on screen
// opens (noise, kgb, bridge) are left out. Answers the names of those that
// did not come up.
QStringList visitDialogs(int width, int language, const Look& look);

// The short name of a language index as scenes carry it.
QString languageName(int language);
}  // namespace LayoutWalk
