/*
 * Swaps the texts in the global StyleSheetMap for ones scaled to a dialog's form, and puts the old
 * ones back when the form ends. The constructor saves the map, pushes its factor on a shared stack
 * and fills the map from a store cached per factor; end() undoes both. Forms may be nested but
 * must end in reverse order, since end() removes the last factor and restores the texts its own
 * constructor found.
 */
#include "config/DialogFormSheets.h"

#include "config/StyleSheetMap.h"

#include <QVector>

namespace {
QVector<double>& forms()
{
    static QVector<double> stack;
    return stack;
}

// Walks back from the number to the last ';' or '{' and looks at the property name there. The 1 in
// "border: 1px solid" is a border width, the 4 in "border-radius: 4px" is not.
bool isBorderWidth(const QString& sheet, int at)
{
    int start = at;
    while (start > 0 && sheet.at(start - 1) != QLatin1Char(';') && sheet.at(start - 1) != QLatin1Char('{'))
        --start;
    const QString property = sheet.mid(start, at - start).trimmed();
    return property.startsWith(QLatin1String("border")) && !property.startsWith(QLatin1String("border-radius"))
           && !property.startsWith(QLatin1String("border-image"));
}

// The store of a form, made once per load of the sheets.
const QMap<QString, QString>& formStore(double factor)
{
    struct Made {
        QMap<QString, QString> fromDesign;
        QMap<QString, QString> store;
    };
    static QMap<int, Made> made;
    const QMap<QString, QString>& design = designStyleSheets();
    // The key is the factor in hundredths: 100 for the small form, 200 for the doubled one.
    Made& m = made[int(factor * 100)];
    // QMap copies share their data until one is changed. fromDesign holds such a copy, so a load
    // that changes or replaces the design sheets ends the sharing and the store is built again.
    if (design.isEmpty() || !m.fromDesign.isSharedWith(design)) {
        m.store.clear();
        for (auto it = design.cbegin(); it != design.cend(); ++it)
            m.store.insert(it.key(), factor == 1 ? it.value() : DialogFormSheets::scaled(it.value(), factor));
        m.fromDesign = design;
    }
    return m.store;
}
}  // namespace

DialogFormSheets::DialogFormSheets(double factor) : m_saved(StyleSheetMap)
{
    forms().append(factor);
    const QMap<QString, QString>& store = formStore(factor);
    for (auto it = StyleSheetMap.begin(); it != StyleSheetMap.end(); ++it) {
        const auto found = store.constFind(it.key());
        // A sheet the load did not give keeps its text, scaled to the form.
        if (found != store.constEnd())
            it.value() = found.value();
        else if (factor != 1)
            it.value() = scaled(it.value(), factor);
    }
}

void DialogFormSheets::end()
{
    if (m_ended)
        return;
    // Makes the destructor's call do nothing after an early end(); a second removeLast would take
    // the factor of an enclosing form.
    m_ended = true;
    forms().removeLast();
    // Names added meanwhile stay; the others return to the window's width.
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
        StyleSheetMap.insert(it.key(), it.value());
}

double DialogFormSheets::factor()
{
    return forms().isEmpty() ? 1.0 : forms().constLast();
}

// Copies the sheet character by character and changes only whole numbers followed by "px". With
// factor 2, "padding: 3px 6px; border: 1px solid" becomes "padding: 6px 12px; border: 1px solid".
QString DialogFormSheets::scaled(const QString& sheet, double factor)
{
    QString out;
    out.reserve(sheet.size() + 16);
    int i = 0;
    const int n = sheet.size();
    while (i < n) {
        const QChar c = sheet.at(i);
        const QChar before = i > 0 ? sheet.at(i - 1) : QChar();
        // Digits inside a name, a colour such as #102030 or the decimals of a number do not start
        // a length. "1.5px" stays as it is: no px follows the 1, and the 5 comes after a dot.
        const bool startsNumber = c.isDigit() && !before.isLetterOrNumber() && before != QLatin1Char('_')
                                  && before != QLatin1Char('.') && before != QLatin1Char('#');
        if (!startsNumber) {
            out += c;
            ++i;
            continue;
        }
        int end = i;
        while (end < n && sheet.at(end).isDigit())
            ++end;
        // The unit must end right after "px"; numbers with another unit or none are copied
        // unchanged.
        const bool px = sheet.midRef(end, 2) == QLatin1String("px")
                        && (end + 2 >= n || !sheet.at(end + 2).isLetterOrNumber());
        // The product is cut, not rounded: 5px times 1.5 gives 7px.
        if (px && !isBorderWidth(sheet, i))
            out += QString::number(int(factor * sheet.midRef(i, end - i).toInt()));
        else
            out += sheet.midRef(i, end - i);
        i = end;
    }
    return out;
}

QString DialogFormSheets::sized(const QString& size)
{
    return factor() == 1 ? size : scaled(size, factor());
}

// Uses the factor given, not the innermost form's, and changes neither the stack nor
// StyleSheetMap. A name the load did not give falls back to the text now in StyleSheetMap, scaled
// unless the factor is 1.
QString DialogFormSheets::sheet(const QString& name, double factor)
{
    const QMap<QString, QString>& store = formStore(factor);
    const auto found = store.constFind(name);
    if (found != store.constEnd())
        return found.value();
    const QString current = StyleSheetMap.value(name);
    return factor == 1 ? current : scaled(current, factor);
}
