/*
 * Loads the QSS resources into the shared store, keeps a second copy of them as loaded, and
 * narrows sheets to chosen widgets. loadStyleSheets reads the sub-folders, then the root's own
 * files, and takes the copy last so that it holds both. Code that rescales the store can then
 * start again from the loaded text. scopedStyleSheet works on the text alone and keeps its results
 * in a cache.
 */
#include "config/StyleSheetMap.h"
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

QMap<QString, QString> StyleSheetMap;

namespace {
QMap<QString, QString>& designStore()
{
    // A function-local static is built on first use, so the order in which source files initialise
    // their globals does not matter.
    static QMap<QString, QString> store;
    return store;
}
}  // namespace

const QMap<QString, QString>& designStyleSheets()
{
    return designStore();
}

namespace {
const char* const kRoot = ":/res/qss/K64_PC/";

void storeSheet(const QFileInfo& info)
{
    QFile file(info.filePath());
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    // The text ends at the first zero byte, if there is one; whatever follows would otherwise
    // become part of the sheet.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    StyleSheetMap.insert(info.baseName(), QString::fromUtf8(bytes));
    file.close();
}
}

void loadStyleSheetFolders(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Goes one level down only. The listing is unsorted, so nothing decides which of two
    // sub-folders wins when they share a file name.
    const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& sub : subs) {
        const QDir subDir(sub.filePath());
        if (!subDir.exists())
            continue;
        const QFileInfoList files = subDir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
        for (const QFileInfo& f : files)
            storeSheet(f);
    }
}

void loadStyleSheets()
{
    loadStyleSheetFolders(kRoot);
    const QDir dir(kRoot);
    if (!dir.exists())
        return;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& f : files) {
        qDebug() << f.baseName() << f.filePath();
        storeSheet(f);
    }
    designStore() = StyleSheetMap;
}

QString scopedStyleSheet(const QString& sheet, const QString& suffix)
{
    static QHash<QString, QString> cache;
    // The suffix leads and a line break parts it from the sheet, so with a suffix that has no line
    // break two different pairs can't share a key.
    const QString key = suffix + QLatin1Char('\n') + sheet;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();

    QString text = sheet;
    for (int open = text.indexOf(QLatin1String("/*")); open >= 0; open = text.indexOf(QLatin1String("/*"), open)) {
        const int close = text.indexOf(QLatin1String("*/"), open + 2);
        text.remove(open, close < 0 ? text.size() - open : close + 2 - open);
    }
    QString out;
    int pos = 0;
    for (;;) {
        const int open = text.indexOf(QLatin1Char('{'), pos);
        const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        QStringList selectors = text.mid(pos, open - pos).split(QLatin1Char(','));
        for (QString& s : selectors) {
            s = s.trimmed();
            // The subject is the last compound: after the last combinator.
            int end = qMax(s.lastIndexOf(QLatin1Char(' ')), s.lastIndexOf(QLatin1Char('>'))) + 1;
            // Steps over the type name and stops at a colon or bracket: "QWidget QLineEdit:focus"
            // with "#row" starts at 8, stops at 17 and becomes "QWidget QLineEdit#row:focus".
            while (end < s.size() && (s.at(end).isLetterOrNumber() || s.at(end) == QLatin1Char('_')
                                      || s.at(end) == QLatin1Char('-') || s.at(end) == QLatin1Char('*')))
                ++end;
            s.insert(end, suffix);
        }
        out += selectors.join(QLatin1Char(','));
        // The body goes over unchanged, braces included. Text after the last closing brace belongs
        // to no rule and is left out.
        out += text.midRef(open, close + 1 - open);
        pos = close + 1;
    }
    // Widths come and go; the cache stays small.
    if (cache.size() >= 256)
        cache.clear();
    cache.insert(key, out);
    return out;
}
