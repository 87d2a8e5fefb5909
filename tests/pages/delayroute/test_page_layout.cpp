// Where the delay, car and routing pages put their controls at the window's
// design size (1200 x 700, where these pages have their own design sizes):
// one table per page of control and rectangle, in the page's coordinates.
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/Label_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/WidgetCar.h"
#include "pages/delayroute/WidgetRouteInput.h"
#include "pages/delayroute/WidgetRouteInputItem.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QtTest>
#include <memory>

namespace {
// The five data functions share these columns. Their order must match the order in which addRow()
// streams its values, and their names must match the QFETCH lines in comparePlace().
void addColumns()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("rect");
}

// An index of -1 marks a control that exists once; its row is named by the part alone. Other rows
// get the index added, as in "select 3", so that a failing row names its control.
void addRow(const QString& part, int index, const QRect& rect)
{
    const QString name = index < 0 ? part : QString("%1 %2").arg(part).arg(index);
    QTest::newRow(qPrintable(name)) << part << index << rect;
}

QString describe(QWidget* w)
{
    // Null comes here when a part name is unknown or an index has no control. The row then fails
    // with a message instead of crashing on geometry().
    if (!w)
        return "no such control";
    const QRect g = w->geometry();
    return QString("at %1, %2, %3 x %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Turns the part name and index of a table row into the control on the page. Parts that exist once
// ignore the index. The lists are read with value(), which gives null for an index out of range,
// where operator[] would be invalid.
QWidget* delayPart(DialogDelay& p, const QString& part, int i)
{
    if (part == "background") return p.m_background;
    if (part == "car picture") return p.m_carPicture;
    if (part == "cm slider") return p.m_sliderCm;
    if (part == "ms slider") return p.m_sliderMs;
    if (part == "inch slider") return p.m_sliderInch;
    if (part == "cm edit") return p.m_editCm;
    if (part == "ms edit") return p.m_editMs;
    if (part == "inch edit") return p.m_editInch;
    if (part == "group label") return p.m_groupLabel;
    if (part == "unit background") return p.m_unitBackground;
    if (part == "unit button") return p.unitButton(i);
    if (part == "polarity button") return p.polarityButton();
    if (part == "select") return p.selectButton(i);
    if (part == "mute") return p.muteButton(i);
    if (part == "row edit") return p.m_rowEdits.value(i);
    if (part == "car read-out") return p.m_carEdits.value(i);
    if (part == "name") return p.m_channelNames.value(i);
    if (part == "car button") return p.m_carButtons.value(i);
    if (part == "solo") return p.m_soloButtons.value(i);
    if (part == "phase") return p.phaseButton(i);
    if (part == "group selector") return p.linkRow(i);
    return nullptr;
}

// The car page's captions have no accessor: found by their English texts.
Label* labelWithText(QWidget& page, const QString& text)
{
    // The first label whose text matches exactly is taken, so each caption must be unique on the
    // page, and the page must still hold the English texts it was built with.
    for (Label* l : page.findChildren<Label*>())
        if (l->text() == text)
            return l;
    return nullptr;
}

// The meaning of n depends on the part: 1 to 17 for a channel's name, delay edit and circle, but 0
// to 2 for the unit buttons.
QWidget* carPart(WidgetCar& p, const QString& part, int n)
{
    if (part == "car picture") {
        // The picture is found by the end of its path, so the check does not depend on the folder
        // in front of the file name.
        for (PictureLabel* l : p.findChildren<PictureLabel*>())
            if (l->picturePath().endsWith(QLatin1String("/car_top.png")))
                return l;
        return nullptr;
    }
    if (part == "unit caption") return p.unitLabel();
    if (part == "unit button") return p.unitButton(n);
    if (part == "ms caption") return labelWithText(p, "MS");
    if (part == "cm caption") return labelWithText(p, "CM");
    if (part == "in caption") return labelWithText(p, "IN");
    if (part == "name") return p.nameLabel(n);
    if (part == "delay edit") return p.delayEdit(n);
    if (part == "circle") return p.circle(n);
    return nullptr;
}

QWidget* routePart(DialogRoute_2& p, const QString& part, int i)
{
    if (part == "background") return p.m_background;
    if (part == "band") return p.m_gridLabels.value(i);
    // m_gridLabels holds the two bands first and the strips after them, so strip 0 is entry 2 and
    // strip 10 is entry 12.
    if (part == "strip") return p.m_gridLabels.value(2 + i);
    if (part == "column header") return p.m_columnHeaders.value(i);
    if (part == "column marker") return p.m_columnMarkers.value(i);
    if (part == "row header") return p.m_rowHeaders.value(i);
    if (part == "row marker") return p.m_rowMarkers.value(i);
    // The index packs two numbers: 705 is row 7, column 5. This works as long as there are fewer
    // than 100 columns.
    if (part == "matrix button") return p.routeButton(i / 100, i % 100);
    if (part == "name button") return p.m_sourceSelectButtons.value(i);
    if (part == "source volume") return p.m_sourceVolumeEdits.value(i);
    if (part == "source switch") return p.sourceSwitchButton(i);
    if (part == "volume slider") return p.m_volumeSlider;
    if (part == "volume edit") return p.m_volumeEdit;
    return nullptr;
}

QWidget* mixingPart(WidgetRouteSetting& p, const QString& part, int i)
{
    if (part == "grid") return p.routeInput();
    if (part == "reset button") return p.resetButton();
    // The grid and the reset button have to be answered before this line, because their index of
    // -1 would ask for column -1. The other parts all start from a cell: 913 is row 9, column 13.
    WidgetRouteInputItem* cell = p.routeInput()->item(i / 100, i % 100);
    // The level edit and the switch are reached through the cell, so a missing cell must end the
    // search here.
    if (!cell)
        return nullptr;
    if (part == "cell") return cell;
    if (part == "level edit") return cell->levelEdit();
    if (part == "switch") return cell->routeSwitch();
    return nullptr;
}

// The counterpart of routePart() for the level matrix; only the cells use the packed index, while
// labels, markers and source controls use a plain one.
QWidget* levelPart(DialogRoute& p, const QString& part, int i)
{
    if (part == "background") return p.m_background;
    if (part == "level slider") return p.m_levelSlider;
    if (part == "level edit") return p.m_levelEdit;
    if (part == "cell") return p.cell(i / 100, i % 100);
    if (part == "column label") return p.m_columnLabels.value(i);
    if (part == "row label") return p.m_rowLabels.value(i);
    if (part == "column marker") return p.m_columnMarkers.value(i);
    if (part == "row marker") return p.m_rowMarkers.value(i);
    if (part == "name button") return p.m_sourceButtons.value(i);
    if (part == "volume edit") return p.m_volumeEdits.value(i);
    if (part == "source switch") return p.m_sourceSwitches.value(i);
    return nullptr;
}

// The row's control of the page stands where the row says.
template <typename Page>
void comparePlace(Page& page, QWidget* (*partOf)(Page&, const QString&, int))
{
    QFETCH(QString, part);
    QFETCH(int, index);
    QFETCH(QRect, rect);
    // partOf is the lookup function that belongs to the page's type, which lets one comparison
    // serve all five pages.
    QWidget* placed = partOf(page, part, index);
    // The pointer is tested before geometry() is read. A failing check returns from this helper
    // only, not from the test that called it, so the tests call it as their last step.
    QVERIFY2(placed && placed->geometry() == rect, qPrintable(describe(placed)));
}
}  // namespace

// Qt Test runs a page test once for each row of its _data function. The first row builds the page
// into its member, and later rows find it there, so the many rows do not each pay for a new
// window. This holds only while no row changes the page.
class TestPageLayout : public QObject {
    Q_OBJECT
    QTranslator m_translator;
    // Each page is built and shown once; the rows only read its geometry.
    std::unique_ptr<DialogDelay> m_delay;
    // The one page built under a translator, because some of its captions are looked up by their
    // English text.
    std::unique_ptr<WidgetCar> m_car;
    std::unique_ptr<DialogRoute_2> m_route;
    std::unique_ptr<WidgetRouteSetting> m_mixing;
    // Kept apart from shown(): this page is measured without ever being put on the screen.
    std::unique_ptr<DialogRoute> m_levels;

    template <typename Page>
    static bool shown(std::unique_ptr<Page>& page, const QSize& size)
    {
        // Later rows stop here and reuse the page of the first row.
        if (page)
            return true;
        page = std::make_unique<Page>();
        // The size is set before show(), so the page is already laid out for it when its window
        // first appears.
        page->resize(size);
        page->show();
        // False means that the window did not come up in time; the callers turn that into a failed
        // test.
        return QTest::qWaitForWindowExposed(page.get());
    }

private slots:
    void initTestCase() { loadPageResources(); }
    void cleanupTestCase()
    {
        // The pages outlive the single rows, so they are released here, once all rows have run.
        m_delay.reset();
        m_car.reset();
        m_route.reset();
        m_mixing.reset();
        m_levels.reset();
    }

    // Rows are 0..9 here, shown 1..10; the page stands at its design size.
    void delayPage_data()
    {
        addColumns();
        addRow("background", -1, {0, 0, 1190, 550});
        addRow("car picture", -1, {109, 35, 453, 453});
        // The sliders of the three units share one place, and so do their edits below: they lie on
        // top of each other, so all three need checking.
        for (const char* s : {"cm slider", "ms slider", "inch slider"})
            addRow(s, -1, {635, 80, 176, 32});
        for (const char* e : {"cm edit", "ms edit", "inch edit"})
            addRow(e, -1, {815, 80, 115, 33});
        addRow("group label", -1, {1022, 120, 120, 26});
        addRow("unit background", -1, {635, 120, 297, 25});
        addRow("unit button", 0, {635, 120, 98, 25});
        // The buttons are not evenly spaced: the step is 99 px from the first to the second and 98
        // px to the third, which is why the positions are written out.
        addRow("unit button", 1, {734, 120, 98, 25});
        addRow("unit button", 2, {832, 120, 98, 25});
        addRow("polarity button", -1, {785, 458, 144, 33});
        // Even entries stand on the left side of the car and odd ones on the right. Entries 4 and
        // 6 overlap, at x 185 and 177 with a width of 46, so these places follow no formula.
        const QPoint carButton[] = {{185, 148}, {446, 148}, {170, 248}, {461, 248}, {185, 348},
                                    {446, 348}, {177, 348}, {454, 348}, {187, 438}, {444, 438}};
        const QPoint carReadOut[] = {{76, 156}, {524, 156}, {55, 256}, {545, 256}, {76, 356},
                                     {524, 356}, {59, 361}, {541, 361}, {76, 452}, {524, 452}};
        // The rows are 50 px apart. Rows 8 and 9 start at y 555 and 605, below the 550 px page,
        // but their geometry is still set and compared.
        for (int i = 0; i < 10; ++i) {
            addRow("select", i, {635, 155 + 50 * i, 296, 28});
            addRow("mute", i, {908, 164 + 50 * i, 10, 10});
            addRow("row edit", i, {755, 156 + 50 * i, 75, 26});
            addRow("car read-out", i, {carReadOut[i], QSize(77, 28)});
            // The name ends 4 px short of the row edit.
            addRow("name", i, {643, 155 + 50 * i, 108, 28});
            addRow("car button", i, {carButton[i], QSize(46, 46)});
            addRow("solo", i, {880, 159 + 50 * i, 20, 20});
            addRow("phase", i, {832, 158 + 50 * i, 42, 20});
            addRow("group selector", i, {955, 155 + 50 * i, 220, 28});
        }
    }

    void delayPage()
    {
        QVERIFY(shown(m_delay, QSize(1190, 550)));
        // Checked before the places: if the window got another size, the rows would fail for that
        // reason and not because of a misplaced control.
        QCOMPARE(m_delay->size(), QSize(1190, 550));
        comparePlace(*m_delay, delayPart);
    }

    // Channels are 1..17; the page as its dialog holds it, 590 x 370.
    void carPage_data()
    {
        addColumns();
        addRow("car picture", -1, {241, 99, 98, 196});
        addRow("unit caption", -1, {21, 12, 80, 15});
        addRow("unit button", 0, {107, 10, 22, 22});
        addRow("ms caption", -1, {139, 14, 40, 15});
        addRow("unit button", 1, {206, 10, 22, 22});
        addRow("cm caption", -1, {242, 14, 40, 15});
        addRow("unit button", 2, {308, 10, 22, 22});
        addRow("in caption", -1, {344, 14, 40, 15});
        for (int n = 1; n <= 17; ++n) {
            // Odd channels stand to the left of the car and even ones to the right in mirrored
            // order, so the circle is nearest to the car on both sides.
            const bool odd = n % 2 == 1;
            // Two channels share a line: 1 and 2 both give 115. Channel 17 has no partner and
            // gives 115 + 30 * 8 = 355.
            const int y = 115 + 30 * ((n - 1) / 2);
            addRow("name", n, {odd ? 74 : 466, y, 40, 17});
            addRow("delay edit", n, {odd ? 128 : 412, y, 42, 17});
            addRow("circle", n, {odd ? 198 : 368, y, 17, 17});
        }
    }

    void carPage()
    {
        if (!m_car) {
            // The translation has to be in place before the page is built, since the captions are
            // searched by the texts they get then.
            QVERIFY(useTranslation(m_translator, "english2"));
            const bool ok = shown(m_car, QSize(590, 370));
            // Removed before the result is checked: a failing QVERIFY leaves the function at once
            // and would keep the translator installed for the tests that follow.
            QCoreApplication::removeTranslator(&m_translator);
            QVERIFY(ok);
        }
        comparePlace(*m_car, carPart);
    }

    // Matrix buttons are indexed 100 x row + column.
    void routePage_data()
    {
        addColumns();
        addRow("background", -1, {0, 0, 1190, 550});
        addRow("band", 0, {158, 118, 820, 80});
        addRow("band", 1, {158, 278, 820, 80});
        // Each strip fills the gap between two columns: column 0 ends at 158 + 63 = 221, the strip
        // is 5 px wide, and column 1 starts at 226. Twelve columns therefore need eleven strips.
        for (int i = 0; i < 11; ++i)
            addRow("strip", i, {221 + 68 * i, 118, 5, 240});
        for (int c = 0; c < 12; ++c) {
            addRow("column header", c, {158 + 68 * c, 78, 63, 40});
            addRow("column marker", c, {185 + 68 * c, 61, 11, 9});
        }
        for (int r = 0; r < 6; ++r) {
            addRow("row header", r, {992, 117 + 40 * r, 90, 40});
            addRow("row marker", r, {992, 132 + 40 * r, 9, 11});
        }
        // There are eight rows of buttons but only six row headers. The last row stands at 120 +
        // 40 * 7 = 400, and the whole set is checked by geometry alone.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 12; ++c)
                addRow("matrix button", 100 * r + c, {158 + 68 * c, 120 + 40 * r, 63, 36});
        // The order is that of the page's lists, not from left to right: entry 3 stands at 710, to
        // the right of entry 4 at 560.
        const int nameX[] = {110, 260, 410, 710, 560};
        for (int k = 0; k < 5; ++k) {
            addRow("name button", k, {nameX[k], 410, 125, 36});
            // The volume edit ends flush with its name button: 80 + 45 is the button's width of
            // 125.
            addRow("source volume", k, {nameX[k] + 80, 410, 45, 36});
            addRow("source switch", k, {nameX[k] + 105, 395, 11, 11});
        }
        addRow("volume slider", -1, {890, 408, 146, 32});
        addRow("volume edit", -1, {1060, 408, 65, 33});
    }

    void routePage()
    {
        QVERIFY(shown(m_route, QSize(1190, 550)));
        QCOMPARE(m_route->size(), QSize(1190, 550));
        comparePlace(*m_route, routePart);
    }

    // Cells (index 100 x row + column) in the grid, their edit and switch in the cell.
    void mixingPage_data()
    {
        addColumns();
        addRow("grid", -1, {0, 57, 1200, 336});
        addRow("reset button", -1, {1120, 27, 37, 25});
        for (int r = 0; r < 17; ++r) {
            for (int c = 0; c < 14; ++c) {
                // From column 8 on, the cells stand one pixel further right: column 7 is at 556
                // and column 8 at 635, a step of 79 instead of 78.
                const int x = c < 8 ? 10 + 78 * c : 11 + 78 * c;
                // The row step of 33.4 is cut to whole pixels for each row, so the rounding does
                // not add up: row 3 is at 100 and row 16 at 534. Rows past the grid's height of
                // 336 are placed as well.
                addRow("cell", 100 * r + c, {x, int(33.4 * r), 77, 32});
            }
        }
        addRow("level edit", 0, {0, 0, 77, 32});
        // Index 913 is row 9, column 13. Together with the first cell it shows that the inner
        // places do not depend on where the cell stands.
        addRow("level edit", 913, {0, 0, 77, 32});
        addRow("switch", 0, {16, 10, 8, 8});
        addRow("switch", 913, {16, 10, 8, 8});
    }

    void mixingPage()
    {
        QVERIFY(shown(m_mixing, QSize(1200, 404)));
        QCOMPARE(m_mixing->size(), QSize(1200, 404));
        comparePlace(*m_mixing, mixingPart);
    }

    // The level matrix as the window keeps it: built, its grid placed, hidden.
    void levelMatrixPage_data()
    {
        addColumns();
        addRow("background", -1, {0, 0, 1190, 550});
        // The slider is upright here. A resize event lays it flat at another place, so these
        // numbers hold only for a page that has not had one.
        addRow("level slider", -1, {70, 200, 32, 176});
        addRow("level edit", -1, {70, 157, 33, 33});
        // The cells are 68 px wide at a step of 66, so neighbours overlap by 2 px; downwards, 34
        // px at a step of 36 leaves a gap of 2 px.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 14; ++c)
                addRow("cell", 100 * r + c, {168 + 66 * c, 108 + 36 * r, 68, 34});
        for (int c = 0; c < 14; ++c) {
            addRow("column label", c, {96 + 66 * c, 80, 65, 25});
            addRow("column marker", c, {123 + 66 * c, 60, 11, 9});
        }
        for (int r = 0; r < 10; ++r) {
            addRow("row label", r, {1060, 117 + 36 * r, 45, 15});
            addRow("row marker", r, {1038, 119 + 36 * r, 9, 11});
        }
        for (int k = 0; k < 4; ++k) {
            addRow("name button", k, {115 + 165 * k, 495, 125, 36});
            addRow("volume edit", k, {200 + 165 * k, 495, 40, 36});
            addRow("source switch", k, {220 + 165 * k, 480, 10, 10});
        }
    }

    void levelMatrixPage()
    {
        // The page is not passed to shown(), because the first show brings a resize event, and
        // that would move the cells and the slider away from where initGrid() puts them.
        if (!m_levels) {
            m_levels = std::make_unique<DialogRoute>();
            m_levels->initGrid();
        }
        // Nobody resizes the page here, so this is the size it gives itself.
        QCOMPARE(m_levels->size(), QSize(1190, 550));
        comparePlace(*m_levels, levelPart);
    }
};

QTEST_MAIN(TestPageLayout)
#include "test_page_layout.moc"
