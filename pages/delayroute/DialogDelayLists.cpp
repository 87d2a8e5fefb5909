// The older list converters of the time-alignment page (34 cm per ms).
#include "pages/delayroute/DialogDelay.h"

#include "widgets/LineEditNum.h"

namespace {
constexpr double kCmPerMs = 34.0;
// This is 34 cm per ms divided by 2.54 cm per inch, written out, so the three constants must
// change together.
constexpr double kInchPerMs = 13.385827;
constexpr double kCmPerInch = 2.54;
}  // namespace

// Appends one converted number per row edit and does not clear the list, so repeated calls make it
// grow until on_SwitchDelayUnit empties it. Text that does not parse as a number counts as 0.
void DialogDelay::fillList(QList<float>& list, double factor)
{
    for (LineEditNum* e : m_rowEdits) {
        QString t = e->text();
        if (!e->unit().isEmpty())
            t.remove(e->unit());
        list.append(float(t.trimmed().toDouble() * factor));
    }
}

// Stops at the shorter of the list and the rows: with a short or empty list the remaining rows
// keep their text.
void DialogDelay::writeListToRows(const QList<float>& list)
{
    for (int i = 0; i < kRows && i < list.size(); ++i)
        m_rowEdits[i]->setText(QString::number(double(list[i]), 'f', 3));
}

void DialogDelay::fillCmToMs()
{
    fillList(m_listMs, 1.0 / kCmPerMs);
}

void DialogDelay::fillMsToCm()
{
    fillList(m_listCm, kCmPerMs);
}

void DialogDelay::fillMsToInch()
{
    fillList(m_listInch, kInchPerMs);
}

void DialogDelay::fillInchToMs()
{
    fillList(m_listMs, 1.0 / kInchPerMs);
}

void DialogDelay::fillInchToCm()
{
    fillList(m_listCm, kCmPerInch);
}

void DialogDelay::fillCmToInch()
{
    fillList(m_listInch, 1.0 / kCmPerInch);
}

void DialogDelay::writeMsListToRows()
{
    writeListToRows(m_listMs);
}

void DialogDelay::writeCmListToRows()
{
    writeListToRows(m_listCm);
}

void DialogDelay::writeInchListToRows()
{
    writeListToRows(m_listInch);
}
