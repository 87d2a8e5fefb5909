// The bottom bar: what shows, page switching, the car delay dialog, mouse
// handling, the reset dialog and the hidden band and gain controls.
#include "app/GlobalFlags.h"
#include "config/StyleSheetMap.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/WidgetCar.h"
#include "tests/pages/channels/SentRequests.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "tests/support/EventTally.h"
#include "widgets/Dialog.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/Slider.h"
#include "tests/support/SheetLook.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include "widgets/SheetFontSplit.h"

#include <QtTest>

namespace {
// Clicks the button with that text of the reset dialog once it runs.
void clickInResetDialog(QObject* context, const QString& text)
{
    // A zero timer fires only when an event loop next runs, so this must be armed before the click
    // that opens the dialog. The text is captured by value because this function has returned by
    // then.
    QTimer::singleShot(0, context, [text]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The list holds each top-level widget of the application, bars and windows included.
            // The cast gives null for those that are not a reset dialog, and a hidden dialog is
            // passed over too.
            auto* d = qobject_cast<DialogReset*>(w);
            if (!d || !d->isVisible())
                continue;
            // "close" is a keyword of the test data, not a caption: it stands for the dialog's own
            // close button, which is reached through its accessor.
            if (text == "close") {
                d->closeButton()->click();
                return;
            }
            // The caption must match exactly. With a text that no button has, nothing is clicked
            // and the dialog stays open.
            for (PushButtonSystem* b : d->findChildren<PushButtonSystem*>())
                if (b->text() == text)
                    b->click();
        }
    });
}
}  // namespace

// Each test builds its own bars, but they share process-wide state: InputViewFlag,
// KeyboardCloseRequest, the CurveDataManager instance and StyleSheetMap. init() resets the first
// three before each test. The sheets are loaded once for the whole run, so a test that edits the
// map has to put it back itself.
class TestBottomBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadStyleSheets(); }
    void init()
    {
        // Qt Test calls init() before each data row as well as before each test, so a row starts
        // from cleared flags, fresh channel models, no link groups and channel 1 selected.
        InputViewFlag = false;
        KeyboardCloseRequest = false;
        resetCurveChannels(1);
    }
    // This runs after a failed test too. A failing check returns from the test function at once,
    // so a reset at the end of the test body would be skipped.
    void cleanup() { InputViewFlag = false; }

    void onlyStripsAndPageButtonsShow()
    {
        WidgetBottom_2 bar(nullptr);
        QCOMPARE(bar.size(), QSize(1200, 240));
        // The list is meant to be complete: a direct child of the bar that is missing from it must
        // be hidden.
        const QList<QWidget*> shown = {bar.channels(), bar.backgroundLabel(), bar.equalizerButton(),
                                       bar.delaysButton(), bar.routeButton()};
        // The bar itself is not shown here, so isVisible() would be false for each child.
        // isVisibleTo() tells what would show if the bar did. Nested children are left out, since
        // they belong to the strips or panels that hold them.
        for (QWidget* w : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QCOMPARE(w->isVisibleTo(&bar), shown.contains(w));
        // The equalizer page is the one that is on at the start; the page switching rows rely on
        // this.
        QCOMPARE(bar.equalizerButton()->value(), 1);
        QCOMPARE(bar.delaysButton()->value(), 0);
        QCOMPARE(bar.routeButton()->value(), 0);
        // One leading space, as built. Retranslating to English gives two, as the retranslate rows
        // expect.
        QCOMPARE(bar.routeButton()->text(), QStringLiteral(" Route"));
    }

    // Where the bar, a channel strip and the master volume bar place their
    // controls at the design size, each in its parent's pixels.
    void layoutAtTheDesignSize_data()
    {
        // The first column is a key into the map of layoutAtTheDesignSize(). A new row needs an
        // entry there, or the test fails and names the key.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("strip set") << "strips" << QRect(0, 0, 1200, 240);
        QTest::newRow("master volume bar") << "volume" << QRect(0, 0, 75, 200);
        QTest::newRow("page buttons' background") << "background" << QRect(432, 174, 335, 29);
        // The page buttons overlap on purpose of these numbers: Equalizer spans 421 to 555 and
        // Delays starts at 531, so they share 25 pixels; Delays ends at 665 and Route starts at
        // 642, so these share 24.
        QTest::newRow("Equalizer") << "equalizer" << QRect(421, 166, 135, 53);
        QTest::newRow("Delays") << "delays" << QRect(531, 166, 135, 53);
        QTest::newRow("Route") << "route" << QRect(642, 166, 135, 53);
        QTest::newRow("Reset") << "reset" << QRect(835, 30, 88, 25);
        QTest::newRow("L/R link") << "lr link" << QRect(1100, 30, 88, 25);
        // The first and sixth strips together fix the spacing: (1012 - 22) / 5 = 198 pixels from
        // one strip to the next, of which 150 are the strip if they are evenly spaced.
        QTest::newRow("strip 1") << "strip 1" << QRect(22, 6, 150, 234);
        QTest::newRow("strip 6") << "strip 6" << QRect(1012, 6, 150, 234);
        // The rows from here to the delay read-out are measured on strip 3, so their positions do
        // not include the strip's own offset in the set.
        QTest::newRow("frequency-type box") << "freq type" << QRect(2, 26, 75, 24);
        QTest::newRow("strip gain slider") << "strip slider" << QRect(6, 50, 66, 84);
        QTest::newRow("strip gain edit") << "strip gain" << QRect(2, 177, 42, 22);
        QTest::newRow("mute switch") << "mute" << QRect(78, 93, 10, 10);
        QTest::newRow("solo switch") << "solo" << QRect(91, 88, 20, 20);
        QTest::newRow("phase toggle") << "phase" << QRect(44, 177, 32, 22);
        QTest::newRow("name button") << "name" << QRect(0, 80, 114, 36);
        QTest::newRow("link switch") << "link" << QRect(80, 63, 10, 10);
        QTest::newRow("link label") << "link label" << QRect(11, 59, 48, 20);
        QTest::newRow("delay label") << "delay label" << QRect(46, 95, 32, 24);
        QTest::newRow("delay read-out") << "delay" << QRect(46, 100, 32, 22);
        QTest::newRow("master caption") << "master caption" << QRect(27, 158, 48, 15);
        QTest::newRow("master link label") << "master link" << QRect(16, 214, 80, 15);
        QTest::newRow("master mute") << "master mute" << QRect(39, 160, 20, 20);
        QTest::newRow("master edit") << "master edit" << QRect(35, 1, 33, 19);
        QTest::newRow("master slider") << "master slider" << QRect(35, 25, 28, 124);
    }

    // A selection, and a refresh of the highlight, restyle each strip's name
    // button and link switch at most once, into its new look.
    void highlightRestylesEachStripOnce()
    {
        WidgetChannel_2 set(nullptr);
        CurveDataManager* m = CurveDataManager::instance();
        // Channels 2 and 5 share a group while channel 1, the selected one, is in none. Selecting
        // 5 must therefore light up 2 as well and leave 1 plain.
        m->setLinkGroup(2, 2);
        m->setLinkGroup(5, 2);
        // Shown before the tally starts, so that the style changes of the first polish are not
        // counted.
        set.show();
        EventTally changes{QEvent::StyleChange};
        QList<QWidget*> watched;
        for (int n = 1; n <= 17; ++n)
            for (QWidget* w : {static_cast<QWidget*>(set.strip(n)->nameButton()),
                               static_cast<QWidget*>(set.strip(n)->linkSwitch())}) {
                // The filter sees events of this widget alone, not of its children, so each of the
                // 34 widgets gets it separately.
                w->installEventFilter(&changes);
                watched << w;
            }
        set.strip(5)->nameButton()->click();
        // The limit holds for all strips, also for those whose look stays as it was.
        for (QWidget* w : watched)
            QVERIFY(changes.count(w, QEvent::StyleChange) <= 1);
        // Exactly one restyle for the three buttons whose look changes: 5 is selected, 2 follows
        // through the link and 1 loses the selection. An "at most once" check alone would also
        // pass if nothing had been restyled.
        QCOMPARE(changes.count(set.strip(5)->nameButton(), QEvent::StyleChange), 1);
        QCOMPARE(changes.count(set.strip(1)->nameButton(), QEvent::StyleChange), 1);
        QCOMPARE(changes.count(set.strip(2)->nameButton(), QEvent::StyleChange), 1);
        QVERIFY(set.strip(5)->nameButton()->isCheckedLook());
        QVERIFY(set.strip(2)->nameButton()->isCheckedLook());  // linked
        QVERIFY(!set.strip(1)->nameButton()->isCheckedLook());
        // The link switch lights up with the selected channel's group: 2 shares it with 5, while 1
        // has no group.
        QCOMPARE(set.strip(2)->linkSwitch()->value(), 1);
        QCOMPARE(set.strip(1)->linkSwitch()->value(), 0);

        // Nothing changed: nothing restyled.
        changes.reset();
        // The selection and the groups are the same as after the click, so the refresh has to
        // compare with the current look instead of setting the sheets again.
        set.refreshLinkHighlight();
        for (QWidget* w : watched)
            QCOMPARE(changes.count(w, QEvent::StyleChange), 0);
    }

    void layoutAtTheDesignSize()
    {
        QFETCH(QString, control);
        QFETCH(QRect, expected);
        WidgetBottom_2 bar(nullptr);
        // One strip stands for all of them in the rows that look inside a strip.
        WidgetChannelItem_2* strip = bar.channels()->strip(3);
        WidgetMainValume_2* volume = bar.masterVolume();
        const QMap<QString, QWidget*> controls = {
            {"strips", bar.channels()},
            {"volume", volume},
            {"background", bar.backgroundLabel()},
            {"equalizer", bar.equalizerButton()},
            {"delays", bar.delaysButton()},
            {"route", bar.routeButton()},
            {"reset", bar.resetButton()},
            {"lr link", bar.lrLinkSwitch()},
            {"strip 1", bar.channels()->strip(1)},
            {"strip 6", bar.channels()->strip(6)},
            {"freq type", strip->freqTypeBox()},
            {"strip slider", strip->gainSlider()},
            {"strip gain", strip->gainEdit()},
            {"mute", strip->muteSwitch()},
            {"solo", strip->soloSwitch()},
            {"phase", strip->phaseToggle()},
            {"name", strip->nameButton()},
            {"link", strip->linkSwitch()},
            {"link label", strip->linkLabel()},
            {"delay label", strip->delayLabel()},
            {"delay", strip->delayReadout()},
            {"master caption", volume->captionLabel()},
            {"master link", volume->linkLabel()},
            {"master mute", volume->muteSwitch()},
            {"master edit", volume->volumeEdit()},
            {"master slider", volume->volumeSlider()},
        };
        // value() gives null for an unknown key, where a plain lookup by key on a mutable map
        // would add an entry. The check below then stops before the null is used.
        QWidget* w = controls.value(control);
        QVERIFY2(w, qPrintable(control));
        // The bar has not been resized, so it still has its built size of 1200 by 240. Geometry
        // can be read whether or not a control is visible.
        QCOMPARE(w->geometry(), expected);
    }

    void pageSwitching_data()
    {
        // A click is a letter, E, D or R, and several are separated by one space. An emitted entry
        // is the letter of the signal followed by its bool as 1 or 0. The last column is the one
        // button left on.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("emitted");
        QTest::addColumn<QString>("onAfter");
        QTest::newRow("Delays") << "D" << "D1" << "D";
        // A click on the page that is already on still emits its signal, this time with false, yet
        // the button stays on. A receiver must not read the false as the page being closed.
        QTest::newRow("Delays twice stays on") << "D D" << "D1 D0" << "D";
        // Leaving a page emits nothing for it: the result is "R1 E1", with no R0 between them.
        QTest::newRow("Route then Equalizer") << "R E" << "R1 E1" << "E";
        // The equalizer is on from the start, so its first click already counts as a repeated one.
        QTest::newRow("Equalizer already on") << "E" << "E0" << "E";
        QTest::newRow("all three") << "R D E R" << "R1 D1 E1 R1" << "R";
    }

    void pageSwitching()
    {
        QFETCH(QString, clicks);
        QFETCH(QString, emitted);
        QFETCH(QString, onAfter);
        WidgetBottom_2 bar(nullptr);
        QStringList seen;
        connect(&bar, &WidgetBottom_2::evt_EqualirSwitch, this, [&](bool v) { seen << QString("E%1").arg(v); });
        connect(&bar, &WidgetBottom_2::evt_delaySwitch, this, [&](bool v) { seen << QString("D%1").arg(v); });
        connect(&bar, &WidgetBottom_2::evt_routeSwitch, this, [&](bool v) { seen << QString("R%1").arg(v); });
        const QMap<QString, PushButtonSwitch*> buttons = {
            {"E", bar.equalizerButton()}, {"D", bar.delaysButton()}, {"R", bar.routeButton()}};
        for (const QString& c : clicks.split(' '))
            QTest::mouseClick(buttons[c], Qt::LeftButton);
        QCOMPARE(seen.join(QLatin1Char(' ')), emitted);
        // Checks all three buttons, so two pages on at once, or none, fails as well.
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
            QCOMPARE(it.value()->value(), it.key() == onAfter ? 1 : 0);
    }

    void resizeRestylesAndKeepsThePage()
    {
        WidgetBottom_2 bar(nullptr);
        bar.delaysButton()->click();
        bar.show();
        // Both sides grow by the same factor: 1500 / 1200 = 300 / 240 = 1.25.
        bar.resize(1500, 300);
        QCoreApplication::processEvents();
        QCOMPARE(bar.delaysButton()->value(), 1);
        QCOMPARE(bar.equalizerButton()->value(), 0);
        // Guards the comparison below: if the sheet had not been loaded, a match with an empty
        // text would prove nothing.
        QVERIFY(!StyleSheetMap["WidgetBottomBtn_ON"].isEmpty());
        QVERIFY(wearsSheet(bar.delaysButton(), StyleSheetMap["WidgetBottomBtn_ON"]));
        QVERIFY(wearsSheet(bar.routeButton(), StyleSheetMap["WidgetBottomBtn_OFF"]));
    }

    // A wider window gives the strips sheets whose font sizes only changed:
    // their name buttons and link captions take the sizes as fonts and are
    // not restyled.
    void resizeRestylesNoStripForNewSizes()
    {
        WidgetBottom_2 bar(nullptr);
        SentRequests out(&bar);  // takes the link write
        WidgetChannel_2* set = bar.channels();
        // Puts strip 3 into the linked look, so that its font can be checked against the LINK
        // sheet while strip 2 is checked against the OFF one.
        set->strip(3)->linkSwitch()->click();
        bar.show();
        // Waits until the first show is done with its polishing, so that the tally below starts
        // from a settled bar.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        EventTally changes{QEvent::StyleChange};
        QList<QWidget*> watched;
        for (int c = 1; c <= 6; ++c)
            watched << set->strip(c)->nameButton() << set->strip(c)->linkLabel();
        changes.watchAll(watched);
        // Restores the sheets in a destructor because a failing check leaves the test by a plain
        // return. The copy is taken before the loop below edits the map.
        struct Sheets {
            const QMap<QString, QString> saved = StyleSheetMap;
            ~Sheets() { StyleSheetMap = saved; }
        } sheets;
        const QRegularExpression size("font-size:(\\d+)px;");
        for (const char* name : {"WidgetChannelButton_ON", "WidgetChannelButton_OFF", "WidgetChannelButton_LINK",
                                 "WidgetChannelLabelText"}) {
            // The [] operator adds an empty sheet for an unknown name. The pattern then finds no
            // size in it, and the check reports the name.
            QString& sheet = StyleSheetMap[name];
            const QRegularExpressionMatch m = size.match(sheet);
            QVERIFY2(m.hasMatch(), name);
            // Multiplies before dividing, in whole numbers: 12px becomes 18px and 13px becomes 39
            // / 2 = 19px. Each occurrence of the first size found in the sheet is replaced; other
            // sizes stay as they are.
            sheet.replace(m.captured(0), QString("font-size:%1px;").arg(m.captured(1).toInt() * 3 / 2));
        }
        // The window grows by the same 1.5 as the font sizes: 1800 / 1200 = 360 / 240.
        bar.resize(1800, 360);
        QCoreApplication::processEvents();
        // The total covers all twelve watched widgets, the name buttons and link labels of strips
        // 1 to 6.
        QCOMPARE(changes.total(QEvent::StyleChange), 0);
        // The expected sizes are read back from the edited sheets, so they follow the rounding
        // above.
        const int buttonPx = size.match(StyleSheetMap["WidgetChannelButton_OFF"]).captured(1).toInt();
        const int linkedPx = size.match(StyleSheetMap["WidgetChannelButton_LINK"]).captured(1).toInt();
        const int labelPx = size.match(StyleSheetMap["WidgetChannelLabelText"]).captured(1).toInt();
        QCOMPARE(set->strip(2)->nameButton()->font().pixelSize(), buttonPx);
        QCOMPARE(set->strip(3)->nameButton()->font().pixelSize(), linkedPx);
        QCOMPARE(set->strip(2)->linkLabel()->font().pixelSize(), labelPx);
        // Captions and gain edits hold no sheet of their own: the set's one
        // serves every strip, and its rules still reach them.
        for (int c = 1; c <= 6; ++c) {
            QVERIFY(set->strip(c)->linkLabel()->styleSheet().isEmpty());
            QVERIFY(set->strip(c)->gainEdit()->styleSheet().isEmpty());
        }
        // The label has no sheet of its own, so this colour shows that the rules of the set's
        // sheet still apply to it.
        QCOMPARE(set->strip(2)->linkLabel()->palette().color(QPalette::WindowText), QColor("#8C95A3"));
        // A new look is a restyle, of that button only.
        set->strip(2)->nameButton()->setLinkedStyle();
        // The count was 0 until here, so the one restyle comes from setLinkedStyle() and no other
        // watched widget took part.
        QCOMPARE(changes.total(QEvent::StyleChange), 1);
    }

    void linkedLookSurvivesAResize()
    {
        WidgetBottom_2 bar(nullptr);
        SentRequests out(&bar);
        WidgetChannel_2* set = bar.channels();
        // Gives the three strips compared below three different looks: 3 is linked, 1 is the
        // selected channel and 2 is neither.
        set->strip(3)->linkSwitch()->click();
        bar.show();
        bar.resize(1500, 300);
        QCoreApplication::processEvents();
        QVERIFY(!StyleSheetMap["WidgetChannelButton_LINK"].isEmpty());
        // Each look as the button holds its sheets: split, the size as its font.
        auto look = [](QWidget* b, const char* name) { return SheetFontSplit(StyleSheetMap[name], b).sheet(); };
        QCOMPARE(set->strip(3)->nameButton()->styleSheet(), look(set->strip(3)->nameButton(), "WidgetChannelButton_LINK"));
        QCOMPARE(set->strip(1)->nameButton()->styleSheet(), look(set->strip(1)->nameButton(), "WidgetChannelButton_ON"));
        QCOMPARE(set->strip(2)->nameButton()->styleSheet(), look(set->strip(2)->nameButton(), "WidgetChannelButton_OFF"));
    }

    void carDialogOverTheWindow()
    {
        Widget window;
        window.setGeometry(100, 50, 1200, 700);
        // The window owns the bar and deletes it, so there is no delete here.
        auto* bar = new WidgetBottom_2(&window);
        // The dialog belongs to the window, not to the bar, which is only a strip of it.
        QCOMPARE(bar->carDialog()->parentWidget(), &window);
        // Two different numbers must open the same dialog at the same place.
        for (int num : {3, 9}) {
            bar->on_click(num);
            QVERIFY(bar->carDialog()->isVisible());
            // Both corner points belong to a QRect built this way, so the size is 1089 - 500 + 1 =
            // 590 by 649 - 250 + 1 = 400. The corner lies 400 right of and 200 below the window's
            // own at (100, 50).
            QCOMPARE(bar->carDialog()->geometry(), QRect(QPoint(500, 250), QPoint(1089, 649)));
            QCOMPARE(bar->carDialog()->windowModality(), Qt::ApplicationModal);
            bar->carDialog()->closeButton()->click();
            QVERIFY(!bar->carDialog()->isVisible());
        }
        // A strip's delay read-out opens it.
        bar->channels()->strip(2)->delayReadout()->click();
        QVERIFY(bar->carDialog()->isVisible());
        bar->carDialog()->hide();
    }

    void retranslate_data()
    {
        // The page texts are listed in the order Equalizer, Delays, Route, as the test collects
        // them.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("English") << 0 << "   Delay" << QStringList{"Equalizer", " Delays", "  Route"};
        // Language 1 leaves the page buttons as they were built, which shows in the single space
        // before Route; language 0 sets two. No translator is installed by this test, and the
        // title is the same for 1 and 2.
        QTest::newRow("Chinese keeps the texts") << 1 << "   延时调节" << QStringList{"Equalizer", " Delays", " Route"};
        QTest::newRow("Russian") << 2 << "   延时调节" << QStringList{"Эквалайзер", "Задержки", "Маршрутизация"};
    }

    void retranslate()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QStringList, pages);
        Widget window;
        WidgetBottom_2 bar(&window);
        bar.retranslate(language);
        QCOMPARE(bar.carDialog()->titleLabel()->text(), title);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{bar.equalizerButton()->text(), bar.delaysButton()->text(), bar.routeButton()->text()}),
                 pages);
    }

    void mouseClosesTheKeyboard_data()
    {
        // A left or right press closes the keyboard, but of the releases only the left one does.
        // The middle button's press is ignored.
        QTest::addColumn<bool>("press");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closes");
        QTest::newRow("left press") << true << int(Qt::LeftButton) << true;
        QTest::newRow("right press") << true << int(Qt::RightButton) << true;
        QTest::newRow("middle press") << true << int(Qt::MiddleButton) << false;
        QTest::newRow("left release") << false << int(Qt::LeftButton) << true;
        QTest::newRow("right release") << false << int(Qt::RightButton) << false;
    }

    void mouseClosesTheKeyboard()
    {
        QFETCH(bool, press);
        QFETCH(int, button);
        QFETCH(bool, closes);
        WidgetBottom_2 bar(nullptr);
        const Qt::MouseButton b = Qt::MouseButton(button);
        // The event is sent straight to the bar, although the strip set covers this point, so the
        // bar's own handlers are tested without a child taking the click first.
        if (press)
            QTest::mousePress(&bar, b, Qt::NoModifier, QPoint(1190, 230));
        else
            QTest::mouseRelease(&bar, b, Qt::NoModifier, QPoint(1190, 230));
        // init() has cleared the flag, so a true here comes from this one event.
        QCOMPARE(KeyboardCloseRequest, closes);
    }

    void panelsAndFocus()
    {
        WidgetBottom_2 bar(nullptr);
        bar.setPanelsEnabled(false);
        QVERIFY(!bar.channels()->isEnabled());
        QVERIFY(!bar.masterVolume()->isEnabled());
        // The page buttons stay usable while the panels are disabled.
        QVERIFY(bar.delaysButton()->isEnabled());
        // car() builds the page when it is first asked for, which here is after the disabling. The
        // page has to come up in the state set before it existed.
        QVERIFY(!bar.car()->isEnabled());
        bar.setPanelsEnabled(true);
        QVERIFY(bar.channels()->isEnabled());
        QVERIFY(bar.car()->isEnabled());
        const QList<QWidget*> focus = bar.focusWidgets();
        // The second 17 are the car page's delay edits, which are in the list because car() has
        // built the page above. Until then the list holds 1 + 17.
        QCOMPARE(focus.size(), 1 + 17 + 17);
        QCOMPARE(focus.at(0), static_cast<QWidget*>(bar.masterVolume()->volumeEdit()));
        // The order is fixed: the master edit at 0, the strips' gain edits at 1 to 17, then the
        // delay edits at 18 to 34. Channel 3, for example, is at 3 and at 20.
        for (int c = 1; c <= 17; ++c) {
            QCOMPARE(focus.at(c), static_cast<QWidget*>(bar.channels()->strip(c)->gainEdit()));
            QCOMPARE(focus.at(17 + c), static_cast<QWidget*>(bar.car()->delayEdit(c)));
        }
    }

    void carPageAndStripsFollowEachOther()
    {
        WidgetBottom_2 bar(nullptr);
        // Takes and frees the records that the delay change below emits.
        SentRequests out(&bar);
        QSignalSpy selected(&bar, &WidgetBottom_2::evt_channelChecked);
        QCOMPARE(bar.car()->parentWidget(), static_cast<QWidget*>(bar.carDialog()));
        QCOMPARE(bar.car()->geometry(), QRect(0, 37, 590, 370));
        bar.car()->circle(4)->click();
        QCOMPARE(bar.channels()->currentChannel(), 4);
        // A single signal: the strip's selection must not come back through the car page as a
        // second one.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 4);
        bar.channels()->strip(2)->nameButton()->click();
        QCOMPARE(bar.car()->currentCircle(), bar.car()->circle(2));
        // A delay typed on the car page is sent and shown on the strip.
        bar.car()->setChannelDelay(3, 1.0f, true);
        // The expected text is not the number passed in: 1.0 reads as 0.99 on the strip.
        QCOMPARE(bar.channels()->strip(3)->delayReadout()->text(), QStringLiteral("0.99"));
        // Looks for the delay write among what was sent, so other writes may come with it.
        QVERIFY(out.modules().contains(channelModuleId(3, CH_DELAY)));
        bar.retranslate(0);
        QCOMPARE(bar.car()->unitLabel()->text(), QStringLiteral("Delay unit:"));
    }

    // Steps that reach the car page, applied to a bar whose page was built
    // at once and to one whose page is not built until asked for after them.
    void carPageBuiltLateAsAtStart_data()
    {
        // A step is a word with its arguments: "delay" takes a channel and a value, "unit" and
        // "select" take a number, and "disable", "ru", "en", "input" and "rescale" take none. An
        // unknown word would be run as a switch to English.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("nothing") << QStringList{};
        // Channel 0 lies outside the channels 1 to 17 that are compared; the row shows that it
        // disturbs neither bar.
        QTest::newRow("delays") << QStringList{"delay 3 1.234", "delay 10 19.99", "delay 17 25", "delay 0 4"};
        QTest::newRow("delay changed back to 0") << QStringList{"delay 2 3.5", "delay 2 0"};
        QTest::newRow("units") << QStringList{"delay 1 2", "unit 2", "unit 7", "delay 4 1.5"};
        QTest::newRow("unit back to ms") << QStringList{"unit 1", "delay 5 6.25", "unit 0"};
        QTest::newRow("selection and disabled") << QStringList{"select 4", "disable", "delay 4 0.75"};
        QTest::newRow("Russian") << QStringList{"ru", "delay 6 8", "unit 1"};
        QTest::newRow("Russian and back") << QStringList{"ru", "en", "select 2"};
        QTest::newRow("input view") << QStringList{"input", "delay 13 2.5", "select 13"};
        // The window rescales the sheets when it is resized; the dialog keeps its own.
        QTest::newRow("sheets rescaled") << QStringList{"delay 1 1", "rescale"};
    }

    void carPageBuiltLateAsAtStart()
    {
        QFETCH(QStringList, steps);
        loadPageResources();
        // Copied after the page resources are loaded, as the state that the end of the test goes
        // back to.
        const QMap<QString, QString> sheets = StyleSheetMap;
        QTranslator translator;
        QVERIFY(useTranslation(translator, "english2"));
        // Each bar gets its own window, so that the two car dialogs have separate parents.
        Widget eagerWindow;
        Widget lateWindow;
        auto* eager = new WidgetBottom_2(&eagerWindow);
        auto* late = new WidgetBottom_2(&lateWindow);
        SentRequests eagerSent(eager);
        SentRequests lateSent(late);
        // Asking for the page builds it. From here on the late bar must not be asked for car(), or
        // the two bars would no longer differ.
        QVERIFY(eager->car());
        for (const QString& step : qAsConst(steps)) {
            const QStringList w = step.split(' ');
            // As the window has them: the translator and the view flag first.
            if (w[0] == "ru")
                QVERIFY(useTranslation(translator, "Russian"));
            else if (w[0] == "en")
                QVERIFY(useTranslation(translator, "english2"));
            else if (w[0] == "input")
                InputViewFlag = true;
            // The sheet map is shared by both bars, so it is edited once and the bars get no call
            // for this step.
            if (w[0] == "rescale") {
                for (auto it = StyleSheetMap.begin(); it != StyleSheetMap.end(); ++it)
                    it.value().replace(QRegularExpression("font-size:\\s*\\d+px"), "font-size:20px");
                continue;
            }
            // Both bars take the same step before the next one, under the same translator, flag
            // and sheets.
            for (WidgetBottom_2* bar : {eager, late}) {
                if (w[0] == "delay")
                    bar->setChannelDelay(w[1].toInt(), w[2].toFloat());
                else if (w[0] == "unit")
                    bar->setChannelDelayUnit(w[1].toInt());
                else if (w[0] == "select")
                    bar->channels()->strip(w[1].toInt())->nameButton()->click();
                else if (w[0] == "disable")
                    bar->setPanelsEnabled(false);
                else if (w[0] == "input")
                    bar->setInputAndOutput(true);
                else
                    bar->retranslate(w[0] == "ru" ? 2 : 0);
            }
        }
        // None of the steps may have built the page, otherwise the comparisons below would no
        // longer test a late one.
        QVERIFY(!late->carBuilt());
        for (int n = 1; n <= WidgetCar::kChannels; ++n) {
            // The bar has to answer for delays and unit without a page, from what it has kept
            // itself.
            QCOMPARE(late->channelDelay(n), eager->channelDelay(n));
            QCOMPARE(late->channels()->strip(n)->delayReadout()->text(),
                     eager->channels()->strip(n)->delayReadout()->text());
        }
        QCOMPARE(late->delayUnit(), eager->delayUnit());
        // Only the master edit and the strips' gain edits so far: 1 + 17 = 18. The delay edits
        // join once the page exists.
        QCOMPARE(late->focusWidgets().size(), 1 + WidgetCar::kChannels);

        // Remembered because building the page replays the kept delays, unit and selection into
        // it, and that must not send anything to the device.
        const int sent = lateSent.sent.size();
        QSignalSpy built(late, &WidgetBottom_2::evt_carBuilt);
        // Opening the dialog is what builds the page here. The spy is set up first, so that it
        // catches the signal.
        late->on_click(1);
        QVERIFY(late->carBuilt());
        QCOMPARE(built.count(), 1);
        late->carDialog()->hide();
        QCOMPARE(lateSent.sent.size(), sent);
        WidgetCar* a = eager->car();
        WidgetCar* b = late->car();
        QCOMPARE(b->delayUnit(), a->delayUnit());
        QCOMPARE(b->currentCircle()->tag(), a->currentCircle()->tag());
        // The two pages have different button objects, so the late page's own button with the same
        // tag is looked up for the comparison.
        QCOMPARE(b->currentUnitButton(), b->unitButton(a->currentUnitButton()->tag()));
        QCOMPARE(b->isEnabled(), a->isEnabled());
        for (int n = 1; n <= WidgetCar::kChannels; ++n) {
            QCOMPARE(b->storedDelay(n), a->storedDelay(n));
            QCOMPARE(b->delayEdit(n)->text(), a->delayEdit(n)->text());
            // Each edit is judged against its own page, since the dialogs are hidden or not shown
            // at this point.
            QCOMPARE(b->delayEdit(n)->isVisibleTo(b), a->delayEdit(n)->isVisibleTo(a));
            QCOMPARE(late->channels()->strip(n)->delayReadout()->text(),
                     eager->channels()->strip(n)->delayReadout()->text());
        }
        QStringList texts[2];
        // Index 0 is the eager page and 1 the late one. The lists are compared in child order, so
        // the labels must also be created in the same order.
        for (int i : {0, 1})
            for (Label* l : (i == 0 ? a : b)->findChildren<Label*>())
                texts[i] << l->text();
        QCOMPARE(texts[1], texts[0]);
        QCOMPARE(late->carDialog()->titleLabel()->text(), eager->carDialog()->titleLabel()->text());
        // Now with the delay edits: 1 + 2 * 17 = 35.
        QCOMPARE(late->focusWidgets().size(), 1 + 2 * WidgetCar::kChannels);
        // Compares the drawn pages, which catches differences in sheets, fonts or positions that
        // the values above do not show.
        QCOMPARE(renderedPage(b), renderedPage(a));
        QCOMPARE(renderedPage(late->carDialog()), renderedPage(eager->carDialog()));
        QCoreApplication::removeTranslator(&translator);
        InputViewFlag = false;
        // The sheets are not loaded again between tests, so the rescaled ones would otherwise stay
        // for those that follow.
        StyleSheetMap = sheets;
    }

    void viewSwitchReachesTheHiddenBarAndStrips()
    {
        WidgetBottom_2 bar(nullptr);
        // The flag is set before the call, in the order the steps of the car page test use as
        // well.
        InputViewFlag = true;
        bar.setInputAndOutput(true);
        // The master volume bar is hidden on this bar but still has to follow the view, as do
        // strips beyond the visible ones.
        QVERIFY(!bar.masterVolume()->volumeSlider()->isEnabled());
        QCOMPARE(bar.channels()->strip(1)->nameButton()->text(), QStringLiteral("Hi-1"));
        QVERIFY(!bar.channels()->strip(9)->isVisibleTo(bar.channels()));
    }

    void resetDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<QString>("sent");  // module:byte, S<type> for a system request
        // Resetting all sends one write with byte 255 and then a system request, whose type
        // depends on the view: 7 for output and 12 for input.
        QTest::newRow("All, output") << "All" << false << "7:255 S7";
        QTest::newRow("All, input") << "All" << true << "7:255 S12";
        // Resetting the current channel sends two writes and no system request. The byte is the
        // channel, 1, and the input view adds 128 to it: 1 + 128 = 129.
        QTest::newRow("Current, output") << "Current" << false << "7:1 4:1";
        QTest::newRow("Current, input") << "Current" << true << "7:129 4:129";
        QTest::newRow("Cancel") << "Cancel" << false << "";
        QTest::newRow("close button") << "close" << false << "";
    }

    void resetDialog()
    {
        QFETCH(QString, button);
        QFETCH(bool, inputView);
        QFETCH(QString, sent);
        // Set before the bar is built, so that the bar starts in the view of the row.
        InputViewFlag = inputView;
        WidgetBottom_2 bar(nullptr);
        SentRequests out(&bar);
        // Armed before the click on Reset, since the dialog may hold that click until it is
        // answered.
        clickInResetDialog(this, button);
        bar.resetButton()->click();
        // Splitting an empty text gives one empty entry, so the rows that expect nothing are
        // counted separately.
        const int expected = sent.isEmpty() ? 0 : sent.split(' ').size();
        // The requests may arrive after the click has returned, so this waits up to ten seconds
        // for the expected number.
        QTRY_COMPARE_WITH_TIMEOUT(out.order.size(), expected, 10000);
        QStringList seen;
        for (int i : out.order) {
            if (i < 0) {
                // No row expects more than one system request, so the first is the one meant. A
                // negative entry in the order marks it.
                seen << QString("S%1").arg(out.systems.first().type);
                QCOMPARE(out.systems.first().tag, 2);
            } else {
                seen << QString("%1:%2").arg(out.sent[i].moduleId).arg(quint8(out.sent[i].payload.at(0)));
            }
        }
        QCOMPARE(seen.join(' '), sent);
        if (button == "Current")
            QCOMPARE(out.sent.last().command, 0xB0);
        // Gives a surplus request time to arrive. Without it, the rows that expect nothing would
        // pass before anything could be sent.
        QTest::qWait(50);
        QCOMPARE(out.order.size(), expected);
    }

    void channelGainDisplay()
    {
        WidgetBottom_2 bar(nullptr);
        SentRequests out(&bar);
        bar.setChannelGain(1, -6.0f);
        QCOMPARE(bar.gainEdit()->text(), QStringLiteral("-6.0"));
        // The slider counts in hundredths: -6.0 is position -600.
        QCOMPARE(bar.gainSlider()->position(), -600);
        bar.setChannelGain(3, -12.5f);
        QCOMPARE(bar.gainText(3), QStringLiteral("-12.5"));
        // Channel 3 is not the selected one, so its strip text changes while the slider keeps the
        // value of channel 1.
        QCOMPARE(bar.gainSlider()->position(), -600);
        bar.setChannelGain(11, -3.0f);
        QCOMPARE(bar.gainText(11), QString());
        // Setting a gain this way changes the display alone; nothing goes out.
        QVERIFY(out.sent.isEmpty());

        // Selecting another channel loads its gain into the edit and slider: channel 12 is still
        // at 0.0, so the -6.0 of channel 1 must go.
        bar.on_deal_channelDB(12);
        QCOMPARE(bar.currentChannel(), 12);
        QCOMPARE(bar.gainEdit()->text(), QStringLiteral("0.0"));
        QCOMPARE(bar.gainSlider()->position(), 0);
    }

    void gainTimerSendsThePreparedGainOnce()
    {
        WidgetBottom_2 bar(nullptr);
        SentRequests out(&bar);
        QVERIFY(!bar.gainTimer()->isActive());
        // The timer's slot is called directly, so the test does not depend on timing. With no gain
        // prepared, it sends nothing.
        bar.on_timeout();
        QVERIFY(out.sent.isEmpty());
        bar.on_deal_channelDB(2);
        // Prepares the gain for the selected channel and shows it at once, but leaves the sending
        // to the timer.
        bar.on_upDate_ChGain_Value(-3.0f);
        QCOMPARE(bar.gainText(2), QStringLiteral("-3.0"));
        QVERIFY(out.sent.isEmpty());
        bar.on_timeout();
        bar.on_timeout();
        // Comparing the whole list proves a single write: the second timeout found nothing left to
        // send.
        QCOMPARE(out.modules(), QList<int>{117});
        QCOMPARE(out.floatAt(0), -3.0f);
    }

    void peqAndPassSwitches()
    {
        WidgetBottom_2 bar(nullptr);
        QSignalSpy peq(&bar, &WidgetBottom_2::evt_btn_PEQ);
        QSignalSpy pass(&bar, &WidgetBottom_2::evt_PEQPASSChanged);
        bar.peqSwitch()->click();
        QCOMPARE(bar.peqSwitch()->text(), QStringLiteral(" GEQ"));
        // These four are disabled in the GEQ state and come back with PEQ.
        for (QWidget* w : {static_cast<QWidget*>(bar.hzSlider()), static_cast<QWidget*>(bar.qSlider()),
                           static_cast<QWidget*>(bar.hzEdit()), static_cast<QWidget*>(bar.qEdit())})
            QVERIFY(!w->isEnabled());
        bar.peqSwitch()->click();
        QCOMPARE(bar.peqSwitch()->text(), QStringLiteral(" PEQ"));
        QVERIFY(bar.hzEdit()->isEnabled());
        QCOMPARE(peq.count(), 2);
        QCOMPARE(peq.at(0).first().toInt(), 1);
        QCOMPARE(peq.at(1).first().toInt(), 0);
        bar.eqPassSwitch()->click();
        QCOMPARE(pass.count(), 1);
        // The parentheses around the list keep its comma from splitting the macro's arguments.
        QCOMPARE(pass.first(), (QList<QVariant>{1, 1}));
    }

    void frequencyEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("moved");
        // Values outside 20 to 20600 are pulled to the nearer end, in the text as well as in the
        // emitted frequency.
        QTest::newRow("above") << "25000" << "20600" << 20600.0f;
        QTest::newRow("below") << "10" << "20" << 20.0f;
        // Inside the range the text stays as typed, while the emitted value is rounded to one
        // decimal: 1234.56 goes out as 1234.6.
        QTest::newRow("inside") << "1234.56" << "1234.56" << 1234.6f;
    }

    void frequencyEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, moved);
        WidgetBottom_2 bar(nullptr);
        QSignalSpy freq(&bar, &WidgetBottom_2::evt_moveFreq);
        bar.hzEdit()->setText(typed);
        // Calls the slot directly, as setText() alone does not stand for a finished entry.
        bar.on_deal_Hz_edit_Press();
        QCOMPARE(bar.hzEdit()->text(), shown);
        QCOMPARE(freq.count(), 1);
        QCOMPARE(freq.first().at(0).toInt(), 1);
        QCOMPARE(freq.first().at(1).toFloat(), moved);
    }

    void frequencySlider()
    {
        WidgetBottom_2 bar(nullptr);
        QSignalSpy freq(&bar, &WidgetBottom_2::evt_moveFreq);
        // The test makes this connection itself, so that the slot is called with the slider as its
        // sender.
        connect(bar.hzSlider(), &QAbstractSlider::valueChanged, &bar, &WidgetBottom_2::on_deal_Hz_slide);
        // The frequency slider counts in hundredths as well: 100000 is 1000 Hz.
        bar.hzSlider()->setValue(100000);
        QCOMPARE(bar.hzEdit()->text(), QStringLiteral("1000"));
        QCOMPARE(freq.count(), 1);
        QCOMPARE(freq.first().at(1).toFloat(), 1000.0f);
        // Not from the slider: nothing but the reconnection.
        bar.on_deal_Hz_slide(50000);
        // Called directly, the slot has no slider as its sender and emits no move, so the count
        // stays at the one from setValue().
        QCOMPARE(freq.count(), 1);
    }
};

QTEST_MAIN(TestBottomBar)
#include "test_bottom_bar.moc"
