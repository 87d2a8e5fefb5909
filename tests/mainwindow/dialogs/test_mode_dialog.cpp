// The preset dialog: slot marking, scaling, styles and the mode-file choice.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "widgets/Label.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSystem.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {
// Types the name as a user would and accepts once the dialog has run its
// pending events (it reads the folder in the background).
void chooseIn(QFileDialog* fd, const QString& folder, const QString& name)
{
    // The name is put into the edit field last, over whatever selectFile() left there. The field
    // is found by the object name Qt gives it in its widget-based dialog; without it the
    // selectFile() choice stands.
    fd->setDirectory(folder);
    fd->selectFile(name);
    if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    // Queued, so that it runs from the dialog's own event loop after this function has returned.
    // Calling by name also gets past accept() being protected in QFileDialog.
    QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
}

// The file dialog the first time it is met, shown in the folder.
QFileDialog* firstFileDialog(QDialog* modal, bool& looked, const QString& folder)
{
    // Returns null for other kinds of dialog and for each later call, so the caller's work is done
    // once. The flag belongs to the caller, which checks it afterwards to be sure that a file
    // dialog appeared at all.
    auto* fd = qobject_cast<QFileDialog*>(modal);
    if (!fd || looked)
        return nullptr;
    looked = true;
    fd->setDirectory(folder);
    return fd;
}
}  // namespace

// Tests DialogMode from both sides: the six slot buttons, which report through evt_modeClick, and
// the file button, which reports a path through evt_click. The file button's click() does not
// return until the file dialog it opens is closed, so a ModalAction is created before the click
// and does its work from inside that nested loop. What it finds is kept in local variables
// captured by reference and checked once click() is back.
class TestModeDialog : public QObject {
    Q_OBJECT

    static void prepare(DialogMode& d, int kind, int slot)
    {
        // setup() comes first, as it gives the dialog its kind, slot, texts and size. The
        // connection to reject makes a click on a slot close the dialog.
        d.setup(kind, slot, "  Presets", "Preset", "File", "", 359, 231, StyleSheetMap["WidgetDlgMain"]);
        QObject::connect(&d, &DialogMode::evt_modeClick, &d, &QDialog::reject);
        d.connectSlotButtons(slot);
        d.applyScale(false);
    }
    static QList<bool> marks(const DialogMode& d)
    {
        // Slots are numbered from 1, so entry 0 of the list belongs to slot 1.
        QList<bool> out;
        for (int s = 1; s <= 6; ++s)
            out << d.slotButton(s)->isOn();
        return out;
    }

private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }

    void slotClicks_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("click");
        QTest::newRow("M4 after M2") << 2 << 4;
        QTest::newRow("the marked one") << 3 << 3;
        // Slot 0 matches none of the six buttons, so the expected list before the click is all
        // false.
        QTest::newRow("no slot marked") << 0 << 5;
    }
    void slotClicks()
    {
        QFETCH(int, slot);
        QFETCH(int, click);
        DialogMode d;
        prepare(d, MODE_DIALOG_SAVE, slot);
        // prepare() has connected the buttons once already. The two further calls show that
        // connections do not pile up: if they did, a single click would be reported three times.
        d.connectSlotButtons(slot);
        d.connectSlotButtons(slot);
        QList<bool> before;
        for (int s = 1; s <= 6; ++s)
            before << (s == slot);
        QCOMPARE(marks(d), before);
        QSignalSpy spy(&d, &DialogMode::evt_modeClick);
        d.slotButton(click)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), click);
        QList<bool> after;
        // The mark moves to the clicked slot and is the sole one left; clicking the marked slot
        // keeps it marked instead of toggling it off.
        for (int s = 1; s <= 6; ++s)
            after << (s == click);
        QCOMPARE(marks(d), after);
    }

    void setupMarksM1ForOddSlots()
    {
        DialogMode d;
        // "Odd" means out of range here: 9 is past the six slots, and setup() falls back to slot
        // 1.
        d.setup(MODE_DIALOG_LOAD, 9, "t", "a", "b", "c", 359, 231, QString());
        QVERIFY(d.slotButton(1)->isOn());
        QCOMPARE(d.markedSlotButton(), d.slotButton(1));
        QCOMPARE(d.size(), QSize(359, 231));
        QCOMPARE(d.kind(), int(MODE_DIALOG_LOAD));
        QVERIFY(d.fileButton()->isEnabled());
        // isHidden() is asked because the dialog has not been shown; isVisible() would be false
        // for any child whatever its own state.
        QVERIFY(d.hintLabel()->isHidden());
    }

    void scale_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QRect>("m2");
        QTest::addColumn<QRect>("file");
        QTest::addColumn<QRect>("fileCaption");
        QTest::addColumn<QRect>("separator");
        // The scaled row is the design times 1.5 with fractions dropped: x 75 becomes 112.5 and
        // then 112, the caption's y 151 becomes 226, and the rule's height of 1 stays 1.
        QTest::newRow("design") << false << QRect(75, 84, 48, 36) << QRect(230, 172, 88, 30) << QRect(20, 151, 200, 15)
                                << QRect(9, 132, 340, 1);
        // The rule stays between the enlarged slot row (126..179) and the file row.
        QTest::newRow("scaled") << true << QRect(112, 126, 72, 54) << QRect(345, 258, 132, 45)
                                << QRect(30, 226, 300, 22) << QRect(13, 198, 510, 1);
    }
    void scale()
    {
        QFETCH(bool, scaled);
        QFETCH(QRect, m2);
        QFETCH(QRect, file);
        QFETCH(QRect, fileCaption);
        QFETCH(QRect, separator);
        DialogMode d;
        // The dialog's own size follows the same rule: 359 by 231 becomes 538 by 346.
        d.setup(MODE_DIALOG_SAVE, 1, "t", "a", "b", "c", scaled ? 538 : 359, scaled ? 346 : 231, QString());
        d.applyScale(scaled);
        QCOMPARE(d.slotButton(2)->geometry(), m2);
        QCOMPARE(d.fileButton()->geometry(), file);
        QCOMPARE(d.fileCaption()->geometry(), fileCaption);
        QCOMPARE(d.separator()->geometry(), separator);
    }

    void resizeTakesStoreStyles()
    {
        DialogMode d;
        prepare(d, MODE_DIALOG_SAVE, 2);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // One pixel more each way than the 359 by 231 of prepare(), because resizing to the
        // present size sends no resize event. The dialog is shown first, as Qt holds that event
        // back for a hidden widget.
        d.resize(360, 232);
        QCoreApplication::processEvents();
        QCOMPARE(d.slotButton(2)->styleSheet(), StyleSheetMap["WidgetDlgM1_ON"]);
        QCOMPARE(d.slotButton(1)->styleSheet(), StyleSheetMap["WidgetDlgM1_OFF"]);
        QCOMPARE(d.fileButton()->styleSheet(), StyleSheetMap["WidgetDlgModeButton"]);
        // The description's black would hide the rule on the dark panel.
        QVERIFY(!d.separator()->styleSheet().contains(QStringLiteral("#000000")));
        QVERIFY(d.separator()->styleSheet().contains(QStringLiteral("#2B415B")));
    }

    void suffix_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "/tmp/a" << "/tmp/a.dat";
        QTest::newRow("has it") << "/tmp/a.dat" << "/tmp/a.dat";
        // The comparison ignores case, and the name keeps the case it was typed in.
        QTest::newRow("upper case") << "/tmp/a.DAT" << "/tmp/a.DAT";
        // A foreign suffix is kept and .dat is added behind it, so a.sce does not turn into a.dat.
        QTest::newRow("other suffix") << "/tmp/a.sce" << "/tmp/a.sce.dat";
        // An empty path stays empty; it stands for a cancelled choice and must not become a file
        // called ".dat".
        QTest::newRow("empty") << "" << "";
    }
    void suffix()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(DialogMode::withDatSuffix(in), out);
    }

    // What the file dialog lists in a folder of mode files and others.
    void fileDialogListsModeFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("listed");
        // Names stand in sorted order because the test sorts what it reads from the view. Loading
        // offers .sce files too, saving does not.
        QTest::newRow("load") << int(MODE_DIALOG_LOAD) << QStringList{"car.dat", "old.sce"};
        QTest::newRow("save") << int(MODE_DIALOG_SAVE) << QStringList{"car.dat"};
    }
    void fileDialogListsModeFiles()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. Empty files will do, since names are all that is listed. car.dat.bak
        // checks that .dat counts only at the end.
        for (const char* name : {"car.dat", "old.sce", "notes.txt", "car.dat.bak"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        DialogMode d;
        prepare(d, kind, 1);
        d.show();
        QStringList shown;
        bool looked = false;
        ModalAction act([&](QDialog* modal) {
            QFileDialog* fd = firstFileDialog(modal, looked, dir.path());
            if (!fd)
                return;
            // Found by the name Qt gives its list view, which exists only in the widget-based file
            // dialog.
            auto* view = fd->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(view && view->model());
            // The folder is read in the background: wait until every file it
            // lists has come.
            const auto names = [view]() {
                // Rows are read below the view's root index, which is the folder shown; the model
                // itself holds the whole file tree. Sorting makes the result independent of the
                // order in which the files arrive.
                QStringList out;
                QAbstractItemModel* m = view->model();
                for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                    out << m->index(r, 0, view->rootIndex()).data().toString();
                out.sort();
                return out;
            };
            // The result of the wait is not needed. After five seconds without a match the names
            // present are taken as they are, and the comparison at the end reports the difference.
            QTest::qWaitFor([&]() { return names() == listed; }, 5000);
            shown = names();
            // Closing the file dialog is what lets click() return in the test below.
            fd->reject();
        });
        d.fileButton()->click();
        QVERIFY(looked);
        QCOMPARE(shown, listed);
    }

    // Qt's file dialog in the dark look: no white pane inside the frame, and
    // the details list shows size, type and date whole beside the name.
    void fileDialogTakesTheLook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("import") << int(MODE_DIALOG_LOAD);
        QTest::newRow("export") << int(MODE_DIALOG_SAVE);
    }
    void fileDialogTakesTheLook()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        QFile(dir.filePath("car.dat")).open(QIODevice::WriteOnly);
        DialogMode d;
        prepare(d, kind, 1);
        d.show();
        bool looked = false;
        int panes = 0;
        // Faults are gathered as text because a failed check inside the lambda would leave just
        // the lambda. The test can then report all of them together.
        QStringList faults;
        ModalAction act([&](QDialog* modal) {
            QFileDialog* fd = firstFileDialog(modal, looked, dir.path());
            if (!fd)
                return;
            auto* details = fd->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (!details || !details->model()) {
                faults << "no details list";
                fd->reject();
                return;
            }
            const QModelIndex root = details->rootIndex();
            // The folder holds one file, so one row means that it has been read. Events are then
            // processed so that layout and painting catch up before pixels and widths are
            // measured.
            QTest::qWaitFor([&]() { return details->model()->rowCount(root) == 1; }, 5000);
            QCoreApplication::processEvents();
            for (QAbstractItemView* view : fd->findChildren<QAbstractItemView*>()) {
                // Qt keeps the list and the details view in one stack, with one of them on top;
                // the one behind is skipped, as are popups that are closed.
                if (!view->isVisibleTo(fd))
                    continue;
                ++panes;
                const QImage shot = view->viewport()->grab().toImage();
                // A pixel near the bottom right corner lies clear of the text, as one short row
                // fills only the top. On a scale of 0 to 255, a grey of 60 or more counts as too
                // light.
                const QColor empty = shot.pixelColor(shot.width() - 3, shot.height() - 3);
                if (qGray(empty.rgb()) >= 60)
                    faults << view->objectName() + " pane " + empty.name();
            }
            QHeaderView* header = details->header();
            const QFontMetrics fm(details->font());
            // Column 0 is the name, so the check begins with 1. Six pixels are added for the
            // cell's margins: a text 60 wide needs a section of at least 66.
            for (int c = 1; c < header->count(); ++c) {
                const QString cell = details->model()->index(0, c, root).data().toString();
                if (fm.horizontalAdvance(cell) + 6 > header->sectionSize(c))
                    faults << QString("%1: %2 in %3").arg(cell).arg(fm.horizontalAdvance(cell)).arg(header->sectionSize(c));
            }
            // The sections together must fit the viewport, or the list would have to be scrolled
            // sideways to read the last column.
            if (header->length() > details->viewport()->width())
                faults << "details wider than its pane";
            fd->reject();
        });
        d.fileButton()->click();
        QVERIFY(looked);
        // The places list at the side and the file view make two. Without this check a run that
        // looked at no pane would pass with no faults.
        QVERIFY(panes >= 2);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    void fileChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");  // empty: the file dialog is cancelled
        QTest::addColumn<QString>("emitted");
        QTest::newRow("load cancelled") << int(MODE_DIALOG_LOAD) << "" << "";
        QTest::newRow("save cancelled") << int(MODE_DIALOG_SAVE) << "" << "";
        QTest::newRow("save gets its suffix") << int(MODE_DIALOG_SAVE) << "car" << "car.dat";
        // Loading takes the name as it is, without adding .dat. The file is created beforehand
        // because a dialog for opening accepts only a file that exists.
        QTest::newRow("load a file") << int(MODE_DIALOG_LOAD) << "old.sce" << "old.sce";
    }
    void fileChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, emitted);
        QTemporaryDir dir;
        QFile(dir.filePath("old.sce")).open(QIODevice::WriteOnly);
        DialogMode d;
        prepare(d, kind, 1);
        d.show();
        QSignalSpy spy(&d, &DialogMode::evt_click);
        ModalAction act([&](QDialog* modal) {
            auto* fd = qobject_cast<QFileDialog*>(modal);
            if (!fd)
                return;
            if (typed.isEmpty()) {
                fd->reject();
                return;
            }
            chooseIn(fd, dir.path(), typed);
        });
        d.fileButton()->click();
        // One signal comes in each case, also after a cancel, which is reported by an empty path.
        QCOMPARE(spy.count(), 1);
        const QString path = spy.at(0).at(0).toString();
        // The temporary folder has a different name on each run, so only the last part of the path
        // is compared.
        QCOMPARE(path.isEmpty() ? QString() : QFileInfo(path).fileName(), emitted);
        QVERIFY(!d.isVisible());
    }

    void otherSuffixAsksBeforeReplacing()
    {
        QTemporaryDir dir;
        // The name typed below is car.txt, but the file that would be written is car.txt.dat. The
        // question must be about that final name, so that is the one which exists.
        QFile(dir.filePath("car.txt.dat")).open(QIODevice::WriteOnly);
        DialogMode d;
        prepare(d, MODE_DIALOG_SAVE, 1);
        d.show();
        QSignalSpy spy(&d, &DialogMode::evt_click);
        QString question;
        // Called for two dialogs in turn: the file dialog, which gets the name, and then the
        // question about replacing, which is answered with No.
        ModalAction act([&](QDialog* modal) {
            if (auto* fd = qobject_cast<QFileDialog*>(modal)) {
                chooseIn(fd, dir.path(), "car.txt");
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        d.fileButton()->click();
        QVERIFY(question.contains(QStringLiteral("car.txt.dat")));
        QCOMPARE(spy.count(), 1);
        // A refusal ends like a cancelled file dialog, with one signal and an empty path, so a
        // receiver has a single case to handle.
        QVERIFY(spy.at(0).at(0).toString().isEmpty());
    }

    void unknownKindOnlyCloses()
    {
        // setup() is left out on purpose here, so the dialog has neither the load nor the save
        // kind.
        DialogMode d;
        d.show();
        QSignalSpy spy(&d, &DialogMode::evt_click);
        d.fileButton()->click();
        QCOMPARE(spy.count(), 0);
        QVERIFY(!d.isVisible());
    }

    void loadHint()
    {
        DialogMode d;
        // The file button needs both the input and the output data. After the input alone it is
        // still disabled, and the hint goes once the output has come as well.
        d.clearLoaded();
        QVERIFY(!d.fileButton()->isEnabled());
        QVERIFY(!d.hintLabel()->isHidden());
        d.setInputLoaded(true);
        QVERIFY(!d.fileButton()->isEnabled());
        d.setOutputLoaded(true);
        QVERIFY(d.fileButton()->isEnabled());
        QVERIFY(d.hintLabel()->isHidden());
        d.retranslateHint(0);
        QCOMPARE(d.hintLabel()->text(), QStringLiteral("Please click the input/output setting button to load data"));
    }
};

QTEST_MAIN(TestModeDialog)
#include "test_mode_dialog.moc"
