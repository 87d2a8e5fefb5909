#include "config/StyleSheetMap.h"
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QMap<QString, QString> StyleSheetMap;

namespace {
const char* const kRoot = ":/res/qss/K64_PC/";

void storeSheet(const QFileInfo& info)
{
    QFile file(info.filePath());
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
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
}
