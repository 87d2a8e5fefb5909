// The small things of the look, measured on what is drawn in the window
// connected to the simulated amplifier and in the title bar's dialogs: the
// graph's axis labels stay inside it, nothing of the window shows left of the
// Delays and Route pages, the menus and the doubled dialogs grow as one, the
// EQ page's delay edit reads and sits like its neighbours, and an off lamp is
// the same ring on a selected strip as elsewhere.
#include "InkGaps.h"
#include "LayoutCases.h"
#include "LayoutWalk.h"

#include "app/Language.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/eq/WidgetPass_2.h"
#include "widgets/Dialog.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/textedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
bool isLight(QRgb p)
{
    return qGray(p) > 120;
}

using InkGaps::commonColour;
using InkGaps::distance;
using InkGaps::inkBounds;
using InkGaps::keep;

// A menu as it drops down: the height of a row with a submenu, and of its
// arrow as drawn.
struct MenuLook {
    int rowHeight = 0;
    QSize arrow;
};

MenuLook lookAtMenu(QMenu* menu, QAction* withSubmenu)
{
    MenuLook out;
    menu->popup(QPoint(100, 100));
    if (!QTest::qWaitForWindowExposed(menu))
        return out;
    menu->setActiveAction(nullptr);
    QCoreApplication::processEvents();
    const QRect row = menu->actionGeometry(withSubmenu);
    out.rowHeight = row.height();
    const QImage img = menu->grab().toImage();
    keep(img, "menu " + QString::number(menu->width()));
    // The arrow stands at the row's right end, beyond the text.
    const QRect end(row.right() - row.height(), row.top(), row.height(), row.height());
    out.arrow = inkBounds(img, end, isLight).size();
    menu->hide();
    return out;
}

// Where a dialog's close button and title stand, from its right edge and top.
struct TitleLook {
    double form = 1;
    int buttonFromRight = 0;  // the button's centre
    int buttonCentreY = 0;
    int titleCentreY = 0;  // of the title's drawn text
};

TitleLook lookAtTitle(Dialog* d)
{
    TitleLook out;
    out.form = d->formFactor();
    const QRect b = d->closeButton()->geometry();
    out.buttonFromRight = d->width() - (b.x() + b.width() / 2);
    out.buttonCentreY = b.y() + b.height() / 2;
    const QRect title = d->titleLabel()->geometry();
    const QRect line(title.left(), title.top(), b.x() - title.left(), title.height());
    const QRect ink = inkBounds(d->grab().toImage(), line, isLight);
    out.titleCentreY = ink.isNull() ? -1 : ink.center().y();
    return out;
}
}  // namespace

class TestLayoutDetails : public QObject {
    Q_OBJECT
    LayoutCases::Tour m_tour;
    LayoutWalk::WindowTour* tour() { return m_tour.get(); }

private slots:
    void cleanupTestCase() { m_tour.end(); }

    // The frequency labels' descenders ("ц" of "20кГц") stay inside the
    // graph: its last row carries none of their ink. The level labels
    // ("-12 дБ" the widest) stand between the graph's left edge and its plot:
    // at least 4 px (times the window's scale) clear of the edge, and clear
    // of the plot's left line.
    void graphLabelsStayInside_data() { LayoutCases::addViews(); }
    void graphLabelsStayInside()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        int graphs = 0;
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            for (const LayoutWalk::Item& i : s.items) {
                auto* graph = qobject_cast<WidgetOnPainting*>(i.widget.data());
                if (!graph)
                    continue;
                ++graphs;
                // What lies behind shows through the graph.
                const QImage img = tour()->window()->grab(i.rect).toImage();
                keep(img, "graph " + s.name());
                const QRect lastRow(0, img.height() - 1, img.width(), 1);
                const QRect ink = inkBounds(img, lastRow, isLight);
                if (!ink.isNull())
                    faults << QString("%1 %2: label ink on the graph's last row (y %3) from x %4 to %5")
                                  .arg(s.name(), i.path).arg(lastRow.y()).arg(ink.left()).arg(ink.right());

                const CurveData* model = CurveDataManager::instance()->curveData(graph->channel());
                QVERIFY(model);
                const QRect room(0, 0, model->left(), img.height());
                const QRgb ground = commonColour(img.copy(room)).rgb();
                const QRect level = inkBounds(img, room, [ground](QRgb p) { return distance(p, ground) > 40; });
                const int margin = 4 * width / 1200;
                if (level.isNull() || level.left() < margin || level.right() >= room.width() - 1)
                    faults << QString("%1 %2: level labels drawn from x %3 to %4; room from x %5 to %6")
                                  .arg(s.name(), i.path).arg(level.left()).arg(level.right()).arg(margin)
                                  .arg(room.width() - 2);
            }
        });
        QVERIFY(graphs > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }

    // The Delays and Route pages stand over the channel page's controls:
    // nothing of those (the master caption) peeks out at their left edge.
    void nothingShowsLeftOfThePages_data() { LayoutCases::addViews(); }
    void nothingShowsLeftOfThePages()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        for (const QString& page : {QStringLiteral("delay"), QStringLiteral("route")})
            tour()->visitPage(width, language, page, [&](const LayoutWalk::Scene& s) {
                RV279_MainWindow* w = tour()->window();
                QWidget* p = page == "delay" ? static_cast<QWidget*>(w->delayPage())
                                             : static_cast<QWidget*>(w->routePage());
                const QRect r(p->mapTo(w, QPoint(0, 0)), p->size());
                QVERIFY2(r.left() > 0, qPrintable(s.name()));
                // What the page leaves in sight beside it: no text may be
                // drawn there, whatever the font's widths.
                for (const LayoutWalk::Item& i : s.items)
                    if (!i.text.isEmpty() && i.rect.left() < r.left() && i.rect.right() >= 0
                        && i.rect.bottom() >= r.top() && i.rect.top() <= r.bottom())
                        faults << QString("%1: %2 \"%3\" from x %4 may draw left of the page at x %5")
                                      .arg(s.name(), i.path, i.text).arg(i.rect.left()).arg(r.left());
                const QRect strip(0, r.top(), r.left(), r.height());
                const QRect ink = inkBounds(w->grab(strip).toImage(), QRect(QPoint(0, 0), strip.size()), isLight);
                if (!ink.isNull())
                    faults << QString("%1: something light at x %2..%3, y %4..%5, left of the page at x %6")
                                  .arg(s.name()).arg(ink.left()).arg(ink.right())
                                  .arg(r.top() + ink.top()).arg(r.top() + ink.bottom()).arg(r.left());
            });
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }

    // At 1800 a menu's rows and its submenu arrow are 1.5 times their 1200 size.
    void menusScaleWithTheWindow_data() { LayoutCases::addLanguages(); }
    void menusScaleWithTheWindow()
    {
        QFETCH(int, language);
        MenuLook looks[2];
        int k = 0;
        for (int width : {1200, 1800}) {
            tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene&) {
                QMenu* options = tour()->window()->titleBar()->optionsMenu();
                QAction* submenu = nullptr;
                for (QAction* a : options->actions())
                    if (a->menu() && a->isVisible())
                        submenu = a;
                QVERIFY(submenu);
                looks[k] = lookAtMenu(options, submenu);
            });
            QVERIFY(looks[k].rowHeight > 0);
            QVERIFY2(looks[k].arrow.isValid(), "no submenu arrow drawn");
            ++k;
        }
        QStringList faults;
        auto check = [&](const char* what, int small, int large) {
            if (qAbs(large - 1.5 * small) > 1)
                faults << QString("%1: %2 px at 1200, %3 px at 1800 (1.5 times is %4)")
                              .arg(what).arg(small).arg(large).arg(1.5 * small);
        };
        check("row height", looks[0].rowHeight, looks[1].rowHeight);
        check("arrow width", looks[0].arrow.width(), looks[1].arrow.width());
        check("arrow height", looks[0].arrow.height(), looks[1].arrow.height());
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }

    // The EQ page's delay edit writes its unit as the Delays page does and
    // stands level with the phase box beside it; the Delay row lines up with
    // the Channel gain row above it: the same text sizes, the same box
    // height, centred on its caption, ending where the gain edit ends.
    void eqDelayEditMatchesItsRow_data() { LayoutCases::addViews(); }
    void eqDelayEditMatchesItsRow()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            WidgetPass_2* pass = nullptr;
            for (const LayoutWalk::Item& i : s.items)
                if (auto* p = qobject_cast<WidgetPass_2*>(i.widget.data()))
                    pass = p;
            QVERIFY2(pass && pass->delayEdit() && pass->phaseButton(), qPrintable(s.name()));
            const QString unit = language == LANGUAGE_RUSSIAN ? QString::fromUtf8(" мс") : QStringLiteral(" ms");
            QCOMPARE(pass->delayEdit()->text(), QString("0.000") + unit);
            const QRect edit = pass->delayEdit()->geometry();
            const QRect box = pass->phaseButton()->geometry();
            QCOMPARE(edit.top(), box.top());
            QCOMPARE(edit.bottom(), box.bottom());
            QVERIFY2(edit.right() < box.left(), qPrintable(s.name()));

            const QRect gain = pass->gainEdit()->geometry();
            const auto pixels = [](const QWidget* w) { return QFontInfo(w->font()).pixelSize(); };
            QCOMPARE(pixels(pass->delayEdit()), pixels(pass->gainEdit()));
            QCOMPARE(pixels(pass->delayLabel()), pixels(pass->gainLabel()));
            QCOMPARE(edit.height(), gain.height());
            QCOMPARE(box.right(), gain.right());
            const QRect caption = pass->delayLabel()->geometry();
            QVERIFY2(qAbs(edit.center().y() - caption.center().y()) <= 1,
                     qPrintable(QString("%1: edit centred at %2, its caption at %3")
                                    .arg(s.name()).arg(edit.center().y()).arg(caption.center().y())));
        });
    }

    // On the Route page each source's volume read-out sits in its button and
    // ends where the button ends.
    void routeSourceVolumesEndWithTheirButtons_data() { LayoutCases::addViews(); }
    void routeSourceVolumesEndWithTheirButtons()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        tour()->visitPage(width, language, "route", [&](const LayoutWalk::Scene& s) {
            DialogRoute_2* route = tour()->window()->routePage();
            QCOMPARE(route->m_sourceVolumeEdits.size(), route->m_sourceSelectButtons.size());
            for (int k = 0; k < route->m_sourceVolumeEdits.size(); ++k) {
                const QRect edit = route->m_sourceVolumeEdits.at(k)->geometry();
                const QRect button = route->m_sourceSelectButtons.at(k)->geometry();
                const QString where = QString("%1, source %2: edit %3..%4, button %5..%6")
                                          .arg(s.name()).arg(k).arg(edit.left()).arg(edit.right())
                                          .arg(button.left()).arg(button.right());
                QVERIFY2(edit.right() == button.right(), qPrintable(where));
                QVERIFY2(button.contains(edit), qPrintable(where));
            }
        });
    }

    // A channel's name box reads as a name, not as a greyed-out control: at
    // rest (the box is disabled until its pen is pressed) and while edited,
    // neither its fill nor its text is the disabled look.
    void nameBoxesHaveALookOfTheirOwn_data() { LayoutCases::addViews(); }
    void nameBoxesHaveALookOfTheirOwn()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        const QColor disabledFill(0x19, 0x1F, 0x27), disabledText(0x75, 0x79, 0x7D);
        tour()->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            RV279_MainWindow* w = tour()->window();
            textedit* box = w->nameEdits().value(0);
            QVERIFY2(box && box->isVisible(), qPrintable(s.name()));
            const auto check = [&](const char* state) {
                const QColor fill = commonColour(box->grab().toImage());
                const QColor text = box->palette().color(QPalette::Text);
                const QString where = QString("%1, %2: fill %3, text %4")
                                          .arg(s.name(), state, fill.name(), text.name());
                QVERIFY2(distance(fill.rgb(), disabledFill.rgb()) > 4, qPrintable(where));
                QVERIFY2(distance(text.rgb(), disabledText.rgb()) > 4, qPrintable(where));
                QVERIFY2(distance(text.rgb(), fill.rgb()) > 120, qPrintable(where));
            };
            QVERIFY(!box->isEnabled());
            check("at rest");
            w->namePens().at(0)->click();
            QVERIFY(box->isEnabled());
            check("editing");
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(!box->isEnabled());
        });
    }

    // An off lamp is a ring that shows what lies behind it: on the selected
    // strip as on the others, on the channel page and the Delays page.
    void offLampsAreHollowRings_data() { LayoutCases::addViews(); }
    void offLampsAreHollowRings()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        int onAccent = 0;
        for (const QString& page : {QStringLiteral("ch1"), QStringLiteral("delay")})
            tour()->visitPage(width, language, page, [&](const LayoutWalk::Scene& s) {
                const QImage shot = tour()->window()->grab().toImage();
                keep(shot, "window " + s.name());
                for (const LayoutWalk::Item& i : s.items) {
                    auto* lamp = qobject_cast<QAbstractButton*>(i.widget.data());
                    if (!lamp || !lamp->isEnabled() || !lamp->styleSheet().contains(QLatin1String("lamp_off.png")))
                        continue;
                    const QRgb centre = shot.pixel(i.rect.center());
                    const QRgb behind = shot.pixel(i.rect.topLeft());
                    // The accent of a selected strip or row: blue well above red.
                    onAccent += qBlue(behind) - qRed(behind) > 120 ? 1 : 0;
                    if (distance(centre, behind) > 12)
                        faults << QString("%1 %2: filled %3 inside, %4 behind")
                                      .arg(s.name(), i.path, QColor(centre).name(), QColor(behind).name());
                }
            });
        QVERIFY2(onAccent > 0, "no off lamp on a selected strip or row");
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }

    // A doubled dialog is its small form doubled: the close button's centre
    // as far in from the right edge and down from the top, times the form,
    // and the title level with it.
    void doubledDialogsKeepTheirTitleBar_data() { LayoutCases::addLanguages(); }
    void doubledDialogsKeepTheirTitleBar()
    {
        m_tour.end();
        QFETCH(int, language);
        QHash<QString, TitleLook> small;
        LayoutWalk::visitDialogs(1200, language, [&](const LayoutWalk::Scene& s) {
            auto* d = qobject_cast<Dialog*>(s.root);
            QVERIFY2(d && d->titleLabel() && d->closeButton(), qPrintable(s.name()));
            small.insert(s.page, lookAtTitle(d));
        });
        QStringList faults;
        int doubled = 0;
        LayoutWalk::visitDialogs(1800, language, [&](const LayoutWalk::Scene& s) {
            auto* d = qobject_cast<Dialog*>(s.root);
            QVERIFY2(d && d->titleLabel() && d->closeButton(), qPrintable(s.name()));
            const TitleLook large = lookAtTitle(d);
            const TitleLook base = small.value(s.page);
            if (large.form == 1)
                return;
            ++doubled;
            auto check = [&](const char* what, int at1, int atForm, double slack) {
                if (qAbs(atForm - large.form * at1) > slack)
                    faults << QString("%1: %2 %3 in the large form, %4 in the small (times %5 is %6)")
                                  .arg(s.name(), what).arg(atForm).arg(at1).arg(large.form).arg(large.form * at1);
            };
            check("close button's centre from the right edge", base.buttonFromRight, large.buttonFromRight, 1);
            check("close button's centre from the top", base.buttonCentreY, large.buttonCentreY, 1);
            check("title's middle from the top", base.titleCentreY, large.titleCentreY, 2);
        });
        QVERIFY(doubled > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }
};

QTEST_MAIN(TestLayoutDetails)
#include "test_layout_details.moc"
