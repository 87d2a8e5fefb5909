/*
 * Static helpers that create, copy, list and remove files and folders, reporting failure through
 * their bool result. The two listing calls append to the caller's list without clearing it.
 */
#include "widgets/FileFunction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FileFunction::FileFunction(QObject* parent) : QObject(parent) {}

bool FileFunction::makePath(const QString& path)
{
    if (QDir(path).exists())
        return true;
    return QDir(QStringLiteral("./")).mkpath(path);
}

bool FileFunction::copyFileToDir(const QString& source, QString& directory)
{
    if (!QFile::exists(source))
        return false;
    // Plain concatenation, so directory must end with a separator: "out/" becomes "out/a.txt". It
    // stays changed even if the copy fails, as it does when the target already exists.
    directory += QFileInfo(source).fileName();
    return QFile::copy(source, directory);
}

namespace {
QFileInfoList listed(const QString& path)
{
    return QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                    QDir::DirsFirst);
}
}

bool FileFunction::listSubDirs(const QString& path, QFileInfoList& out)
{
    if (!QDir(path).exists())
        return false;
    for (const QFileInfo& info : listed(path)) {
        if (info.isDir())
            out.append(info);
    }
    return true;
}

bool FileFunction::listFilesRecursive(const QString& path, QFileInfoList& out)
{
    if (!QDir(path).exists())
        return false;
    for (const QFileInfo& info : listed(path)) {
        // Linked folders are not entered, which keeps a link to a parent from recursing forever;
        // links to files are still listed.
        if (info.isDir() && !info.isSymLink())
            listFilesRecursive(info.filePath(), out);
        else if (info.isFile())
            out.append(info);
    }
    return true;
}

bool FileFunction::removeDirRecursive(const QString& path)
{
    // QDir takes an empty path as the current folder, whose contents would be deleted.
    if (path.isEmpty())
        return false;
    QDir dir(path);
    if (!dir.exists())
        return true;
    // Hidden and system entries are included because rmdir fails on a folder that still holds
    // anything. That failure is also how an entry that could not be removed reaches the caller.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        if (info.isDir() && !info.isSymLink())
            removeDirRecursive(info.absoluteFilePath());
        else
            QFile::remove(info.absoluteFilePath());
    }
    // rmdir, not rmpath: parents that become empty are not ours to remove.
    return QDir().rmdir(dir.absolutePath());
}

bool FileFunction::fileExists(const QString& name, const QString& directory)
{
    return QFile::exists(directory + name);
}
