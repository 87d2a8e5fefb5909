/*
 * Checks the band read-out of an EQ graph on a walked scene, and lights a band the way a user
 * would. isReadout() picks the label out of the scene's items by asking its parent graph.
 * unasked() is for scenes where no band was lit and tolerates only the last band's own text;
 * faults() is for scenes with a lit band, such as after lightBand(), where exactly one read-out
 * must be shown.
 */
#include "ReadoutChecks.h"

#include "eq/CurveInfo.h"
#include "eq/EQPointInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"

#include <QTest>

namespace ReadoutChecks {
namespace {
bool isReadout(const LayoutWalk::Item& i)
{
    auto* graph = qobject_cast<WidgetOnPainting*>(i.parent);
    return graph && graph->infoGroup() && i.widget == graph->infoGroup()->label();
}

QString place(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

constexpr int kLastBand = 31;

// The read-out of the last band a record reports, in the scene's language.
QString lastBandText(WidgetOnPainting* graph, const QString& language)
{
    PushButtonEQ* last = graph->marker(kLastBand);
    if (!last || !last->band())
        return QString();
    const CurveInfo* b = last->band()->curveInfo();
    const bool ru = language == "ru";
    // Must match the graph's own text to the letter, since unasked() compares the two: 20000, 0
    // and 1 in English give "F:20000Hz. G:0.0dB. Q:1.0".
    return QString("F:%1%2. G:%3%4. Q:%5")
        .arg(double(b->freq), 0, 'f', 0)
        .arg(ru ? QString::fromUtf8("Гц") : QString("Hz"))
        .arg(double(b->gain), 0, 'f', 1)
        .arg(ru ? QString::fromUtf8("дБ") : QString("dB"))
        .arg(double(b->q), 0, 'f', 1);
}
}  // namespace

QStringList unasked(const LayoutWalk::Scene& s)
{
    QStringList out;
    for (const LayoutWalk::Item& i : s.items) {
        if (!isReadout(i))
            continue;
        auto* graph = qobject_cast<WidgetOnPainting*>(i.parent);
        const QString last = lastBandText(graph, s.language);
        // Both must hold: band 31 selected with another text, or its text while another band is
        // selected, is a fault.
        if (graph->infoGroup()->selectedMarker() == graph->marker(kLastBand) && i.text == last)
            continue;
        out << QString("%1: %2 shows \"%3\" at %4 though no band was lit (the full read leaves band %5 "
                       "selected: \"%6\")")
                   .arg(s.name(), i.path, i.text, place(i.rect))
                   .arg(kLastBand)
                   .arg(last);
    }
    return out;
}

QStringList faults(const LayoutWalk::Scene& s, const QString& textStart)
{
    QStringList out;
    QList<LayoutWalk::Item> readouts;
    for (const LayoutWalk::Item& i : s.items)
        if (isReadout(i))
            readouts << i;
    // The checks below need a single read-out, so none or several end here with one fault.
    if (readouts.size() != 1)
        return {QString("%1: %2 read-outs shown, not the one of the lit band").arg(s.name()).arg(readouts.size())};
    const LayoutWalk::Item& r = readouts.first();
    if (!r.text.startsWith(textStart))
        out << QString("%1: the read-out shows \"%2\", not the lit band's \"%3...\"").arg(s.name(), r.text, textStart);
    // Only markers that share the read-out's parent count; both rectangles are in window
    // coordinates, so they can be compared directly.
    for (const LayoutWalk::Item& i : s.items)
        if (i.parent == r.parent && qobject_cast<PushButtonEQ*>(i.widget) && i.rect.intersects(r.rect))
            out << QString("%1: the read-out \"%2\" at %3 covers marker %4 at %5")
                       .arg(s.name(), r.text, place(r.rect), i.text, place(i.rect));
    if (s.language == "ru" && (r.text.contains("Hz") || r.text.contains("dB") || !r.text.contains("Гц")
                               || !r.text.contains("дБ")))
        out << QString("%1: the read-out \"%2\" has no Russian units").arg(s.name(), r.text);
    return out;
}

void lightBand(RV279_MainWindow* w, int band, const QString& gain)
{
    WidgetCurveConfigItem* row = w->currentPage()->curveConfig()->row(band);
    LineEditNum* edit = row->gainEdit();
    // The window has to be active first: a widget in an inactive one does not report hasFocus(),
    // and the wait below would run out.
    w->activateWindow();
    QTest::qWaitForWindowActive(w);
    QTest::mouseClick(edit, Qt::LeftButton);
    // The lit band hands its gain edit the focus a moment later, its text
    // selected; a user's keys come after that.
    QTest::qWaitFor([edit]() { return edit->hasFocus() && edit->selectedText() == edit->text(); }, 2000);
    QTest::qWait(100);
    if (gain.isEmpty())
        return;
    // With the old gain selected, the typed keys replace it instead of adding to it.
    QTest::keyClicks(edit, gain);
    QTest::keyClick(edit, Qt::Key_Return);
}
}  // namespace ReadoutChecks
