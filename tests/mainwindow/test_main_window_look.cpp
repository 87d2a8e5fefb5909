#include "app/DeviceTextCodec.h"
#include "app/Language.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/Label_2.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/textedit.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenu>
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "ShotCompare.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/EventTally.h"
#include "tests/support/SheetLook.h"
#include <QScreen>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// What a lamp adds at a point inside its disc, against the window without
// it: nothing (invalid) for a hollow ring, else its fill.
QColor lampFill(QWidget* window, QWidget* lamp, const QPoint& inside)
{
    const QRect at(lamp->mapTo(window, inside), QSize(1, 1));
    const QColor with = window->grab(at).toImage().pixelColor(0, 0);
    lamp->hide();
    const QColor without = window->grab(at).toImage().pixelColor(0, 0);
    lamp->show();
    return with == without ? QColor() : with;
}

// Off lamps read as rings, on ones as discs: mute lamps (filled red when on)
// at their centre, the solo "S" left of its letter.
QString lampFaults(QWidget* window, const QString& where, QWidget* mute, bool muted, QWidget* solo, bool soloed)
{
    QString out;
    const QColor m = lampFill(window, mute, mute->rect().center());
    if (muted != m.isValid() || (muted && m.red() < 2 * qMax(m.green(), m.blue())))
        out += QString("%1 mute %2 %3; ").arg(where, muted ? "on" : "off", m.isValid() ? m.name() : "hollow");
    const QColor s = lampFill(window, solo, QPoint(solo->width() / 5, solo->height() / 2));
    if (soloed != s.isValid())
        out += QString("%1 solo %2 %3; ").arg(where, soloed ? "on" : "off", s.isValid() ? s.name() : "hollow");
    return out;
}

// The columns of a widget's place in the window that hold text ink (set off
// from the fill at its top left corner), first and last; -1 for none.
QPair<int, int> inkColumns(QWidget* window, QWidget* w)
{
    const QImage shot = window->grab(QRect(w->mapTo(window, QPoint()), w->size())).toImage();
    const int fill = qGray(shot.pixel(1, 1));
    int first = -1;
    int last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qAbs(qGray(shot.pixel(x, y)) - fill) > 40) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The main window on screen: what a page switch or a new width repaints,
// restyles and leaves focused, its lamps, names that fit their boxes, and
// its pictures at both sizes and languages.
class TestMainWindowLook : public MainWindowFixture {
    Q_OBJECT

private slots:
    // A switch back to a page shown before leaves the page as its first show
    // did: every widget's geometry and visibility, the read-out, the focus,
    // and writes none of its unchanged bands again.
    // A marker clicked there takes the focus at each grid rebuild, and the
    // page, hidden then, hands it on to the next widget outside it.
    void switchBackEndsAsTheFirstShow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("clickedBand");  // 0: none
        QTest::newRow("1200") << 1200 << 0;
        QTest::newRow("1800") << 1800 << 0;
        QTest::newRow("1200, marker clicked") << 1200 << 7;
        QTest::newRow("1800, marker clicked") << 1800 << 7;
    }
    void switchBackEndsAsTheFirstShow()
    {
        QFETCH(int, width);
        QFETCH(int, clickedBand);
        RV279_MainWindow* w = m_window.get();
        w->resize(width, width * 7 / 12);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        using State = QList<QPair<QRect, bool>>;
        auto stateOf = [](WidgetTop_2* page) {
            State state;
            for (QWidget* c : page->findChildren<QWidget*>())
                state.append({c->geometry(), c->isVisible()});
            return state;
        };
        w->on_channelChecked(2);
        WidgetTop_2* page = w->currentPage();
        QCOMPARE(page, w->page(2));
        WidgetOnPainting* graph = page->curve()->paintingWidget();
        if (clickedBand) {
            PushButtonEQ* marker = graph->marker(clickedBand);
            QTest::mouseClick(marker, Qt::LeftButton, Qt::NoModifier, QPoint(marker->width() / 2, marker->height() / 2));
            QCOMPARE(graph->selectedMarker(), marker);
            // The click's own focus goes with the next show.
            w->on_channelChecked(1);
            w->on_channelChecked(2);
        }
        const State first = stateOf(page);
        QWidget* focused = QApplication::focusWidget();
        const QString readout = graph->infoGroup()->label()->text();
        const QRect readoutAt = graph->infoGroup()->label()->geometry();
        // Shown for the clicked band only, and then fitted to its text.
        QCOMPARE(graph->infoGroup()->label()->isVisible(), clickedBand != 0);
        if (clickedBand)
            QCOMPARE(readoutAt.width(), graph->infoGroup()->label()->sizeHint().width());
        // The click's light went with the focus: no marker is lit.
        auto litMarkers = [graph]() {
            QList<int> lit;
            for (PushButtonEQ* m : graph->markers())
                if (m->isHighlighted())
                    lit << m->key();
            return lit;
        };
        QCOMPARE(litMarkers(), QList<int>());
        // Not passed down the chain to a control nobody clicked: nothing holds it.
        QCOMPARE(focused, static_cast<QWidget*>(nullptr));
        // Nor is a value written again: no band row writes its band.
        QList<std::shared_ptr<QSignalSpy>> writes;
        for (WidgetCurveConfigItem* row : page->curveConfig()->rows())
            writes.append(std::make_shared<QSignalSpy>(row, &WidgetCurveConfigItem::evt_ConfigChanged));
        for (int round = 0; round < 2; ++round) {
            w->on_channelChecked(1);
            QVERIFY(page->isHidden());
            w->on_channelChecked(2);
            QVERIFY(page->isVisible());
            QCOMPARE(stateOf(page), first);
            QCOMPARE(QApplication::focusWidget(), focused);
            QCOMPARE(graph->infoGroup()->label()->text(), readout);
            QCOMPARE(graph->infoGroup()->label()->geometry(), readoutAt);
            QCOMPARE(graph->infoGroup()->label()->isVisible(), clickedBand != 0);
            QCOMPARE(litMarkers(), QList<int>());
            for (const auto& spy : writes)
                QCOMPARE(spy->count(), 0);
        }
    }

    // Nobody clicked an edit: after channel switches and resizes no edit
    // holds the focus and none shows its text selected.
    void noEditIsLeftFocusedOrSelected()
    {
        RV279_MainWindow* w = m_window.get();
        w->resize(1200, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QStringList faults;
        auto check = [&](const QString& after) {
            QWidget* focused = QApplication::focusWidget();
            if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
                faults << after + ": focus on " + focused->objectName() + " " + focused->metaObject()->className();
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                if (e->isVisible() && e->hasSelectedText())
                    faults << after + ": selected " + e->text();
        };
        w->on_channelChecked(2);
        check("switch");
        w->on_channelChecked(1);
        check("switch away");
        w->on_channelChecked(2);
        check("switch back");
        w->resize(1800, 1050);
        check("resize to 1800");
        w->resize(1200, 700);
        check("resize to 1200");
        QApplication::processEvents();
        check("events after");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // A switch between pages shown before repaints the page and what lies on
    // it, not what lies beneath it; and the screen then shows what a fresh
    // rendering of the window shows.
    void switchRepaintsNothingBeneathThePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200") << 1200;
        QTest::newRow("1800") << 1800;
    }
    void switchRepaintsNothingBeneathThePage()
    {
        QFETCH(int, width);
        RV279_MainWindow* w = m_window.get();
        w->resize(width, width * 7 / 12);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->on_channelChecked(2);
        w->on_channelChecked(1);
        QTest::qWait(150);  // the switch's own focus timer
        EventTally paints{QEvent::Paint};
        auto withChildren = [](QWidget* top) {
            QList<QWidget*> all = top->findChildren<QWidget*>();
            all.prepend(top);
            return all;
        };
        const QList<QWidget*> beneath = withChildren(w->titleBar()) + withChildren(w->bottomBar());
        paints.watchAll(beneath);
        paints.watch(w);
        WidgetTop_2* next = w->page(2);
        paints.watch(next);
        w->on_channelChecked(2);
        QTRY_VERIFY(paints.count(next, QEvent::Paint) > 0);
        QCOMPARE(paints.count(w, QEvent::Paint), 0);
        for (QWidget* b : beneath)
            QVERIFY2(paints.count(b, QEvent::Paint) == 0, b->metaObject()->className());
        const QImage onScreen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Every sheet that follows the width holds its sizes as fonts: once the
    // window is on screen, no new width restyles anything in it.
    void resizeRestylesNothingOnScreen()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        EventTally restyles{QEvent::StyleChange};
        QList<QWidget*> shown;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible())
                shown << c;
        restyles.watchAll(shown);
        for (int width : {1800, 1500, 1200, 1800}) {
            w->resize(width, width * 7 / 12);
            QCoreApplication::processEvents();
        }
        for (QWidget* c : shown)
            QVERIFY2(restyles.count(c, QEvent::StyleChange) == 0,
                     qPrintable(QString("%1 %2 in %3")
                                    .arg(c->metaObject()->className(), c->objectName(),
                                         c->parentWidget()->metaObject()->className())));
    }

    // A drop-down list waiting hidden holds no sheet of its own (none is
    // parsed for it); shown, it wears the one it was built with and draws as
    // a list styled so from the start.
    void hiddenListsHoldNoSheet()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QList<Combobox*> boxes = w->findChildren<Combobox*>();
        QVERIFY(boxes.size() >= 7);
        int hidden = 0;
        for (Combobox* box : boxes) {
            QVERIFY(!box->boxSheet().isEmpty());
            QCOMPARE(box->styleSheet().isEmpty(), !box->isVisible());
            hidden += box->isVisible() ? 0 : 1;
        }
        QVERIFY(hidden >= 7);
        Combobox* list = w->findChild<WidgetPass_2*>()->findChild<Combobox*>();
        QVERIFY(list && !list->isVisible());
        list->show();
        QVERIFY(list->isVisible());
        QCOMPARE(list->styleSheet(), list->boxSheet());
        // Beside it, so that it takes the same rules from above.
        auto* styled = new QComboBox(list->parentWidget());
        styled->setStyleSheet(list->boxSheet());
        for (int i = 0; i < list->count(); ++i)
            styled->addItem(list->itemText(i));
        styled->setCurrentIndex(list->currentIndex());
        styled->setGeometry(list->geometry());
        styled->show();
        QCOMPARE(list->font(), styled->font());
        QCOMPARE(list->sizeHint(), styled->sizeHint());
        QCOMPARE(list->grab().toImage(), styled->grab().toImage());
        delete styled;
        list->hide();
    }

    // The title bar's menu buttons hold their sheet split: a new width
    // changes their fonts, restyles nothing, and they look as under the whole
    // sheet of that width. Their menus, hidden, are not restyled by a resize
    // either: they drop down wearing the sheet of the width they open at.
    void titleMenusTakeNewSizesAsFonts()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        WidgetTitle_2* bar = w->titleBar();
        const QList<QWidget*> buttons = QList<QWidget*>() << bar->presetsButton() << bar->optionsButton();
        const QList<QMenu*> menus = {bar->presetsMenu(), bar->optionsMenu(), bar->languageMenu()};
        EventTally restyles{QEvent::StyleChange};
        QList<QWidget*> parts = buttons;
        for (QMenu* m : menus)
            parts << m;
        restyles.watchAll(parts);
        for (int width : {1800, 1500, 1200, 1800}) {
            w->resize(width, width * 7 / 12);
            QCoreApplication::processEvents();
            const QString whole = StyleSheetMap["WidgetTitleMenu"];
            for (QWidget* part : buttons) {
                const QString tag = QString("%1 %2").arg(part->metaObject()->className()).arg(width);
                QVERIFY2(wearsSheet(part, whole), qPrintable(tag));
                QVERIFY2(restyles.count(part, QEvent::StyleChange) == 0, qPrintable(tag));
            }
            for (QMenu* m : menus)
                QVERIFY2(restyles.count(m, QEvent::StyleChange) == 0, qPrintable(QString("QMenu %1").arg(width)));
        }
        // The same pixels and size as the whole sheet gives at 1800.
        for (QWidget* part : buttons) {
            part->adjustSize();
            const QSize hint = part->sizeHint();
            const QImage split = part->grab().toImage();
            part->setStyleSheet(StyleSheetMap["WidgetTitleMenu"]);
            part->adjustSize();
            QCOMPARE(part->sizeHint(), hint);
            QCOMPARE(part->grab().toImage(), split);
        }
        for (QMenu* m : menus) {
            m->popup(QPoint(100, 100));
            QVERIFY(QTest::qWaitForWindowExposed(m));
            QVERIFY(wearsSheet(m, bar->menuSheet()));
            const QSize hint = m->sizeHint();
            m->hide();
            m->setStyleSheet(bar->menuSheet());
            m->adjustSize();
            QCOMPARE(m->sizeHint(), hint);
        }
    }

    // The graph's grid follows a new size before the paint: moving the
    // markers during the paint would have the graph painted again.
    void resizePaintsTheGraphAndItsMarkersOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200 -> 1800") << 1800;
        QTest::newRow("1200 -> 1500") << 1500;
    }
    void resizePaintsTheGraphAndItsMarkersOnce()
    {
        QFETCH(int, width);
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(150);  // the start's own focus timer
        WidgetOnPainting* graph = w->page(1)->curve()->paintingWidget();
        QList<PushButtonEQ*> shown;
        for (PushButtonEQ* m : graph->markers())
            if (m->isVisible())
                shown << m;
        QVERIFY(shown.size() > 30);
        EventTally paints{QEvent::Paint};
        paints.watch(graph);
        paints.watchAll(shown);
        w->resize(width, width * 7 / 12);
        QTRY_VERIFY(paints.count(graph, QEvent::Paint) > 0);
        QTest::qWait(50);
        QCOMPARE(paints.count(graph, QEvent::Paint), 1);
        for (PushButtonEQ* m : shown)
            QCOMPARE(paints.count(m, QEvent::Paint), 1);
        // What the screen holds is where a fresh rendering puts every marker.
        const QImage onScreen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Off is a hollow ring on every strip and Delays row, the selected one
    // and those a solo disables alike; on is filled in its colour.
    void offLampsAreRingsOnLampsDiscs_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200") << 1200;
        QTest::newRow("1800") << 1800;
    }
    void offLampsAreRingsOnLampsDiscs()
    {
        QFETCH(int, width);
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(width, width * 7 / 12);
        QTRY_COMPARE(w->isScaled(), width != RV279_MainWindow::kDesignWidth);
        WidgetChannel_2* strips = w->bottomBar()->channels();
        QCOMPARE(strips->currentChannel(), 1);
        const auto stripFaults = [&](int soloed) {
            QString out;
            for (int ch = 1; ch <= 6; ++ch) {
                WidgetChannelItem_2* s = strips->strip(ch);
                out += lampFaults(w, QString("strip %1").arg(ch), s->muteSwitch(), soloed && ch != soloed,
                                  s->soloSwitch(), ch == soloed);
            }
            return out;
        };
        QCOMPARE(stripFaults(0), QString());
        strips->clickSolo(3, true);
        QCOMPARE(stripFaults(3), QString());
        strips->clickSolo(3, false);
        QCOMPARE(stripFaults(0), QString());

        emit w->bottomBar()->delaysButton()->clicked(false);
        QCOMPARE(w->pageMode(), 2);
        DialogDelay* page = w->delayPage();
        QCOMPARE(page->selectedChannel(), 1);
        const auto rowFaults = [&](int soloed) {
            QString out;
            for (int row = 0; row < 6; ++row)
                out += lampFaults(w, QString("row %1").arg(row + 1), page->muteButton(row), soloed && row + 1 != soloed,
                                  page->m_soloButtons[row], row + 1 == soloed);
            return out;
        };
        QCOMPARE(rowFaults(0), QString());
        page->m_soloButtons[1]->click();
        QCOMPARE(rowFaults(2), QString());
        // A solo switch takes no click for a moment after one.
        QTRY_VERIFY_WITH_TIMEOUT(page->m_soloButtons[1]->isEnabled(), 5000);
        page->m_soloButtons[1]->click();
        QCOMPARE(rowFaults(0), QString());
    }

    // A name the amplifier can hold (20 bytes: ten Cyrillic letters) shows
    // whole in its box on the strips, while shown and while edited, and on
    // its Delays row, at both sizes.
    void tenCyrillicLettersShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        for (int width : {1200, 1800})
            for (const char* name : {"Низкочасто", "Сабвуферны", "Шумоподавл"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(width).arg(QString::fromUtf8(name))))
                    << width << QString::fromUtf8(name);
    }
    void tenCyrillicLettersShowWhole()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QCOMPARE(DeviceTextCodec::encode(name).size(), 20);
        RV279_MainWindow* w = m_window.get();
        w->titleBar()->on_action_7();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(width, width * 7 / 12);
        QTRY_COMPARE(w->isScaled(), width != RV279_MainWindow::kDesignWidth);
        textedit* box = w->nameEdits()[4];
        QTest::mouseClick(w->namePens()[4], Qt::LeftButton);
        QVERIFY(box->isEnabled());
        box->setText(name);
        emit box->evt_returnPressed();
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toPlainText(), name);
        // Shown: one whole line, drawn inside the box's text room.
        const int room = box->viewport()->width() - 2 * qRound(box->document()->documentMargin());
        QCOMPARE(box->shownText(), name);
        QVERIFY2(QFontMetrics(box->document()->defaultFont()).horizontalAdvance(name) <= room,
                 qPrintable(QString("%1 px in %2").arg(QFontMetrics(box->document()->defaultFont()).horizontalAdvance(name)).arg(room)));
        const QPair<int, int> shown = inkColumns(w, box->viewport());
        QVERIFY2(shown.first > 0 && shown.second < box->viewport()->width() - 1,
                 qPrintable(QString("ink %1..%2").arg(shown.first).arg(shown.second)));
        // Edited: the same, nothing scrolled past the left border.
        QTest::mouseClick(w->namePens()[4], Qt::LeftButton);
        QVERIFY(box->isEnabled());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End);
        QCoreApplication::processEvents();
        QCOMPARE(box->shownText(), name);
        QCOMPARE(box->horizontalScrollBar()->value(), 0);
        const QPair<int, int> edited = inkColumns(w, box->viewport());
        QVERIFY2(edited.first > 0 && edited.second < box->viewport()->width() - 1,
                 qPrintable(QString("ink %1..%2").arg(edited.first).arg(edited.second)));
        emit box->evt_returnPressed();

        // The Delays row of that channel.
        emit w->bottomBar()->delaysButton()->clicked(false);
        QCOMPARE(w->pageMode(), 2);
        Label_2* row = w->delayPage()->m_channelNames[4];
        QCOMPARE(w->delayPage()->channelName(4), name);
        QCOMPARE(row->text(), name);
        QVERIFY2(QFontMetrics(row->shownFont()).horizontalAdvance(name) <= row->contentsRect().width(),
                 qPrintable(QString("%1 px in %2").arg(QFontMetrics(row->shownFont()).horizontalAdvance(name))
                                .arg(row->contentsRect().width())));
        w->titleBar()->on_action_6();
    }

    void screenshotsAtBothSizesAndLanguages_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("1200 en") << 1200 << int(LANGUAGE_ENGLISH);
        QTest::newRow("1800 en") << 1800 << int(LANGUAGE_ENGLISH);
        QTest::newRow("1200 ru") << 1200 << int(LANGUAGE_RUSSIAN);
        QTest::newRow("1800 ru") << 1800 << int(LANGUAGE_RUSSIAN);
    }
    void screenshotsAtBothSizesAndLanguages()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        RV279_MainWindow* w = m_window.get();
        // As the language menu does it: translator first, then every page.
        if (language == LANGUAGE_RUSSIAN)
            w->titleBar()->on_action_7();
        else
            w->titleBar()->on_action_6();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(width, width * 7 / 12);
        QTRY_COMPARE(w->isScaled(), width != RV279_MainWindow::kDesignWidth);
        QCOMPARE(w->language(), LANGUAGE_NUM(language));
        const QImage shot = w->grab().toImage();
        QCOMPARE(shot.size(), QSize(width, width * 7 / 12));
        DSP_COMPARE_SHOT(shot, QString("win_%1_%2").arg(width).arg(language == LANGUAGE_RUSSIAN ? "ru" : "en"));
    }
};

QTEST_MAIN(TestMainWindowLook)
#include "test_main_window_look.moc"
