// Names as long as the amplifier keeps them (20 bytes: 20 Latin letters or
// 10 Cyrillic ones), typed into the name boxes as a user renames outputs, on
// the EQ page's name boxes and the Delays page's rows, at 1200 x 700 and
// 1800 x 1050 in English and Russian: each stays clear of its neighbours and
// within its box, wraps between words only, and where it is cut it ends in an
// ellipsis and the pointer resting on it shows the whole name.
#include "LayoutCases.h"
#include "LayoutChecks.h"
#include "LayoutWalk.h"

#include "app/Language.h"
#include "mainwindow/RV279_MainWindow.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/textedit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {
const QStringList& longNames()
{
    static const QStringList names = {
        QStringLiteral("Subwoofer Left Front"), QString::fromUtf8("Сабвуферны"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("Tweeter Door Right 2"),
        QString::fromUtf8("Сабвуфер Л"),      QStringLiteral("Mid Left"),
    };
    return names;
}

bool endsCut(const QString& line)
{
    return line.endsWith(QChar(0x2026)) || line.endsWith(QLatin1String("..."));
}

// How lines show a name: whole words in order, a word split nowhere but by
// an ellipsis that ends the text; and every word, unless cut.
QString wordFault(const QString& name, const QStringList& lines)
{
    const QRegularExpression space("\\s+");
    const QStringList words = name.split(space, Qt::SkipEmptyParts);
    int at = 0;
    for (const QString& line : lines) {
        const bool cut = endsCut(line);
        QString body = line;
        if (cut)
            body.chop(line.endsWith(QChar(0x2026)) ? 1 : 3);
        const QStringList parts = body.split(space, Qt::SkipEmptyParts);
        for (int j = 0; j < parts.size(); ++j) {
            if (at < words.size() && parts.at(j) == words.at(at)) {
                ++at;
                continue;
            }
            if (cut && j == parts.size() - 1 && at < words.size() && words.at(at).startsWith(parts.at(j)))
                return QString();
            return QString("\"%1\" is no word of it").arg(parts.at(j));
        }
        if (cut)
            return QString();
    }
    if (at < words.size())
        return QString("loses \"%1\"").arg(words.mid(at).join(' '));
    return QString();
}

// The tooltip the user gets with the pointer resting on the middle of w.
QString toolTipOver(QWidget* window, QWidget* w)
{
    const QPoint global = w->mapToGlobal(w->rect().center());
    QWidget* target = window->childAt(window->mapFromGlobal(global));
    if (!target)
        target = window;
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, target->mapFromGlobal(global), global);
    QApplication::sendEvent(target, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}
}  // namespace

class TestLayoutNames : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutWalk::WindowTour> m_tour;

    // Output i renamed as the user renames it: the pen, the name, Enter.
    void rename(int i, const QString& name)
    {
        RV279_MainWindow* w = m_tour->window();
        textedit* box = w->nameEdits().at(i);
        w->namePens().at(i)->click();
        QVERIFY(box->isEnabled());
        box->setPlainText(name);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isEnabled());
    }

    // Every fault of one name's item in a scene.
    QStringList nameFaults(const LayoutWalk::Scene& s, const LayoutWalk::Item& item, const QString& name)
    {
        QStringList out;
        const QString where = QString("%1: %2 \"%3\"").arg(s.name(), item.path, name);
        LayoutWalk::Scene one = s;
        one.items = {item};
        for (const QString& f : LayoutChecks::unfitTexts(one))
            out << f;
        const QStringList lines = item.text.split('\n');
        if (const QString f = wordFault(name, lines); !f.isEmpty())
            out << QString("%1 shown as \"%2\": %3").arg(where, lines.join(" / "), f);
        const bool cut = lines.join(' ').simplified() != name.simplified();
        if (cut) {
            const QString tip = toolTipOver(m_tour->window(), item.widget);
            if (tip != name)
                out << QString("%1 shown as \"%2\": the pointer on it shows \"%3\"").arg(where, lines.join(" / "), tip);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        m_tour = std::make_unique<LayoutWalk::WindowTour>();
        for (int i = 0; i < longNames().size(); ++i)
            rename(i, longNames().at(i));
    }
    void cleanupTestCase() { m_tour.reset(); }

    void namesFitTheirBoxes_data() { LayoutCases::addViews(); }
    void namesFitTheirBoxes()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        QStringList faults;
        int boxes = 0;
        m_tour->visitPage(width, language, "ch1", [&](const LayoutWalk::Scene& s) {
            for (const LayoutWalk::Item& i : s.items) {
                auto* box = qobject_cast<textedit*>(i.widget);
                if (!box)
                    continue;
                const int n = m_tour->window()->nameEdits().indexOf(box);
                QVERIFY(n >= 0 && n < longNames().size());
                QCOMPARE(box->toPlainText(), longNames().at(n));
                ++boxes;
                faults << nameFaults(s, i, longNames().at(n));
            }
        });
        QCOMPARE(boxes, longNames().size());

        int rows = 0;
        m_tour->visitPage(width, language, "delay", [&](const LayoutWalk::Scene& s) {
            const QRegularExpression label("/DialogDelay#0/Label_2#(\\d+)$");
            for (const LayoutWalk::Item& i : s.items) {
                const QRegularExpressionMatch m = label.match(i.path);
                if (!m.hasMatch())
                    continue;
                const int row = m.captured(1).toInt();
                QVERIFY(row < longNames().size());
                ++rows;
                faults << nameFaults(s, i, longNames().at(row));
                // The label itself, not only its text, ends before the row's
                // delay edit: a longer name would run into the edit.
                for (const LayoutWalk::Item& e : s.items)
                    if (e.parent == i.parent && qobject_cast<QLineEdit*>(e.widget) && e.rect.intersects(i.rect))
                        faults << QString("%1: %2 (%3,%4 %5x%6) overlaps %7 (%8,%9 %10x%11)")
                                      .arg(s.name(), i.path).arg(i.rect.x()).arg(i.rect.y()).arg(i.rect.width())
                                      .arg(i.rect.height()).arg(e.path).arg(e.rect.x()).arg(e.rect.y())
                                      .arg(e.rect.width()).arg(e.rect.height());
            }
        });
        QCOMPARE(rows, longNames().size());
        QVERIFY2(faults.isEmpty(), qPrintable(LayoutCases::report(faults)));
    }
};

QTEST_MAIN(TestLayoutNames)
#include "test_layout_names.moc"
