/*
 * Swaps the shared style sheet store for a doubled one while at least one active object lives, and
 * puts it back afterwards. A depth counter lets active objects nest: the one that raises it from
 * zero saves the store and rewrites it, the inner ones only count. That outermost object holds the
 * saved copy, so it has to be the last to go.
 */
#include "config/DoubledStyleSheets.h"

#include "config/StyleSheetMap.h"

namespace {
int g_depth = 0;

bool isBorderWidth(const QString& sheet, int at)
{
    // Walks back to the start of the declaration, so in "border: 1px solid" the text before the
    // number is "border:" and the width stays 1px, while "border-radius: 4px" becomes 8px.
    int start = at;
    while (start > 0 && sheet.at(start - 1) != QLatin1Char(';') && sheet.at(start - 1) != QLatin1Char('{'))
        --start;
    const QString property = sheet.mid(start, at - start).trimmed();
    return property.startsWith(QLatin1String("border")) && !property.startsWith(QLatin1String("border-radius"))
           && !property.startsWith(QLatin1String("border-image"));
}
}  // namespace

DoubledStyleSheets::DoubledStyleSheets(bool active) : m_active(active)
{
    if (!m_active)
        return;
    if (g_depth++ > 0)
        return;
    m_saved = StyleSheetMap;
    // Doubling starts from the loaded text, since the store's current text may already be
    // rescaled; a name added after loading falls back to its current text.
    const QMap<QString, QString>& design = designStyleSheets();
    for (auto it = StyleSheetMap.begin(); it != StyleSheetMap.end(); ++it)
        it.value() = doubled(design.value(it.key(), it.value()));
}

DoubledStyleSheets::~DoubledStyleSheets()
{
    if (!m_active)
        return;
    if (--g_depth > 0)
        return;
    // Names added meanwhile stay; the others return to the window's width.
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
        StyleSheetMap.insert(it.key(), it.value());
}

int DoubledStyleSheets::factor()
{
    return g_depth > 0 ? 2 : 1;
}

QString DoubledStyleSheets::doubled(const QString& sheet)
{
    QString out;
    out.reserve(sheet.size() + 16);
    int i = 0;
    const int n = sheet.size();
    while (i < n) {
        const QChar c = sheet.at(i);
        // A digit after a letter, digit, underscore or point belongs to something longer, so
        // "1.5px" passes through unchanged while "-4px" becomes "-8px".
        const bool startsNumber = c.isDigit() && (i == 0 || !(sheet.at(i - 1).isLetterOrNumber()
                                                              || sheet.at(i - 1) == QLatin1Char('_')
                                                              || sheet.at(i - 1) == QLatin1Char('.')));
        if (!startsNumber) {
            out += c;
            ++i;
            continue;
        }
        int end = i;
        while (end < n && sheet.at(end).isDigit())
            ++end;
        const bool px = sheet.midRef(end, 2) == QLatin1String("px")
                        && (end + 2 >= n || !sheet.at(end + 2).isLetterOrNumber());
        if (px && !isBorderWidth(sheet, i))
            out += QString::number(2 * sheet.midRef(i, end - i).toInt());
        else
            out += sheet.midRef(i, end - i);
        i = end;
    }
    return out;
}

QString DoubledStyleSheets::doubledSize(const QString& size)
{
    return factor() == 2 ? doubled(size) : size;
}
