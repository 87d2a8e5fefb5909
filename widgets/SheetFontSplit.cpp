#include "widgets/SheetFontSplit.h"

#include <QFont>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// The name of a selector of the one form "Type#name" or "#name"; empty for
// any other (states, attributes, classes, combinators): those keep their sizes.
QString plainNamedSubject(const QString& selector)
{
    const QString s = selector.trimmed();
    const int hash = s.indexOf(QLatin1Char('#'));
    if (hash < 0 || hash == s.size() - 1)
        return QString();
    for (int i = 0; i < s.size(); ++i) {
        if (i != hash && !isNameChar(s.at(i)))
            return QString();
    }
    return s.mid(hash + 1);
}

// A selector of a bare type name, "QLineEdit"; empty for any other.
QString plainType(const QString& selector)
{
    const QString s = selector.trimmed();
    if (s.isEmpty() || !s.at(0).isLetter())
        return QString();
    for (const QChar c : s) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return QString();
    }
    return s;
}

bool hasDescendantOfType(const QWidget* root, const QString& type)
{
    const QByteArray name = type.toLatin1();
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->inherits(name.constData()))
            return true;
    }
    return false;
}

// evenIfShown: the size shown may come from a sheet, not from the font.
void setPixelSize(QWidget* widget, int px, bool evenIfShown = false)
{
    if (!evenIfShown && widget->font().pixelSize() == px)
        return;
    QFont font = widget->font();
    font.setPixelSize(px);
    widget->setFont(font);
}

const char* const kOwnSizeProperty = "dspSheetFontSize";

// n of a "font-size:<n>px" declaration, or 0.
int pixelDeclaration(const QString& declaration)
{
    // Read in place, blanks skipped: every declaration of every sheet at a
    // new width comes through here.
    static const QLatin1String kFontSize("font-size:");
    const QChar* c = declaration.constData();
    const QChar* const end = c + declaration.size();
    const auto next = [&]() {
        while (c != end && (*c == QLatin1Char(' ') || *c == QLatin1Char('\t') || *c == QLatin1Char('\r')
                            || *c == QLatin1Char('\n')))
            ++c;
        return c != end;
    };
    for (int i = 0; i < kFontSize.size(); ++i, ++c) {
        if (!next() || *c != QLatin1Char(kFontSize[i]))
            return 0;
    }
    if (next() && *c == QLatin1Char('+'))
        ++c;
    long n = 0;
    int digits = 0;
    while (next() && c->isDigit()) {
        n = n * 10 + c->digitValue();
        if (n > 1000000)
            return 0;
        ++digits;
        ++c;
    }
    if (digits == 0)
        return 0;
    for (const char unit : {'p', 'x'}) {
        if (!next() || *c != QLatin1Char(unit))
            return 0;
        ++c;
    }
    return next() || n == 0 ? 0 : int(n);
}
}  // namespace

SheetFontSplit::SheetFontSplit(const QString& whole, const QWidget* self) : m_sheet(whole)
{
    // Comments could hold braces: they go first.
    QString sheet = whole;
    for (int open = sheet.indexOf(QLatin1String("/*")); open >= 0; open = sheet.indexOf(QLatin1String("/*"), open)) {
        const int close = sheet.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0)
            return;
        sheet.remove(open, close + 2 - open);
    }
    QString out;
    out.reserve(sheet.size());
    QHash<QString, int> sizes;
    int selfSize = 0;
    int pos = 0;
    for (;;) {
        const int open = sheet.indexOf(QLatin1Char('{'), pos);
        if (open < 0) {
            out += sheet.midRef(pos);
            break;
        }
        const int close = sheet.indexOf(QLatin1Char('}'), open);
        const int nested = sheet.indexOf(QLatin1Char('{'), open + 1);
        if (close < 0 || (nested >= 0 && nested < close))
            return;
        QStringList names;
        bool sizesSelf = false;
        bool splittable = true;
        for (const QString& selector : sheet.mid(pos, open - pos).split(QLatin1Char(','))) {
            const QString name = plainNamedSubject(selector);
            if (!name.isEmpty()) {
                names << name;
                continue;
            }
            const QString type = self ? plainType(selector) : QString();
            if (type.isEmpty() || hasDescendantOfType(self, type)) {
                splittable = false;
                break;
            }
            sizesSelf = sizesSelf || self->inherits(type.toLatin1().constData());
        }
        QStringList declarations = sheet.mid(open + 1, close - open - 1).split(QLatin1Char(';'));
        int px = 0;
        // The last size of a rule is the one that counts.
        for (const QString& d : declarations) {
            if (const int n = pixelDeclaration(d))
                px = n;
        }
        if (!splittable || px == 0) {
            out += sheet.midRef(pos, close + 1 - pos);
            pos = close + 1;
            continue;
        }
        for (const QString& name : names) {
            // Two sizes for one name would need the sheet's own precedence.
            if (sizes.value(name, px) != px)
                return;
            sizes.insert(name, px);
        }
        if (sizesSelf) {
            if (selfSize != 0 && selfSize != px)
                return;
            selfSize = px;
        }
        declarations.erase(std::remove_if(declarations.begin(), declarations.end(),
                                          [](const QString& d) { return pixelDeclaration(d) > 0; }),
                           declarations.end());
        out += sheet.midRef(pos, open + 1 - pos);
        out += declarations.join(QLatin1Char(';'));
        out += QLatin1Char('}');
        pos = close + 1;
    }
    m_sheet = out;
    m_sizes = sizes;
    m_selfSize = selfSize;
}

namespace {
// Switches, captions and panels take the same few sheets again and again:
// their splits are kept. A split depends on the sheet and on the classes of
// the widget and of the widgets beneath it, so those make the key.
struct SplitKey {
    QString sheet;
    QVector<const QMetaObject*> classes;  // the widget's first, then those beneath
    bool operator==(const SplitKey& o) const { return sheet == o.sheet && classes == o.classes; }
};

uint qHash(const SplitKey& key, uint seed = 0)
{
    return qHash(key.sheet, seed) ^ qHashRange(key.classes.cbegin(), key.classes.cend(), seed);
}

// A copy: sharing makes it cheap, and the cache may be cleared while the
// caller's font change runs.
SheetFontSplit keptSplit(const QString& sheet, const QWidget* widget)
{
    static QHash<SplitKey, SheetFontSplit> cache;
    SplitKey key{sheet, {widget ? widget->metaObject() : nullptr}};
    const auto isWidget = [](const QObject* o) { return o->isWidgetType(); };
    if (widget && std::any_of(widget->children().cbegin(), widget->children().cend(), isWidget)) {
        QVector<const QMetaObject*> beneath;
        for (const QWidget* w : widget->findChildren<QWidget*>())
            beneath << w->metaObject();
        std::sort(beneath.begin(), beneath.end(), std::less<const QMetaObject*>());
        beneath.erase(std::unique(beneath.begin(), beneath.end()), beneath.end());
        key.classes << beneath;
    }
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= 512)
            cache.clear();
        it = cache.insert(key, SheetFontSplit(sheet, widget));
    }
    return it.value();
}
}  // namespace

SheetFontSplit SheetFontSplit::kept(const QString& sheet)
{
    return keptSplit(sheet, nullptr);
}

void SheetFontSplit::setOwnSheet(QWidget* widget, const QString& sheet)
{
    const SheetFontSplit split = keptSplit(sheet, widget);
    // Fonts first: the sheet's rules then resolve over them. A size the
    // widget shows only from an earlier whole sheet is not its own: the new
    // sheet would take it away, so it is given as the widget's font.
    if (split.m_selfSize > 0) {
        const int px = split.m_selfSize;
        setPixelSize(widget, px, widget->property(kOwnSizeProperty).toInt() != px);
        widget->setProperty(kOwnSizeProperty, px);
    } else if (widget->property(kOwnSizeProperty).isValid()) {
        // A size given for an earlier sheet goes with it.
        widget->setProperty(kOwnSizeProperty, QVariant());
        widget->setFont(QFont());
    }
    split.applyBeneath(widget);
    if (widget->styleSheet() != split.m_sheet)
        widget->setStyleSheet(split.m_sheet);
}

void SheetFontSplit::applyTo(QWidget* widget) const
{
    const int px = widget ? pixelSize(widget->objectName()) : 0;
    if (px > 0)
        setPixelSize(widget, px);
}

void SheetFontSplit::applyBeneath(QWidget* root) const
{
    if (!root || m_sizes.isEmpty())
        return;
    for (QWidget* w : root->findChildren<QWidget*>())
        applyTo(w);
}
