#pragma once
// File and folder helpers.
#include <QFileInfoList>
#include <QObject>
#include <QString>

class FileFunction : public QObject {
    Q_OBJECT
public:
    explicit FileFunction(QObject* parent = nullptr);

    // Creates the folder with its missing parents; tells whether it exists afterwards.
    static bool makePath(const QString& path);
    // Copies the file into the folder; directory gets the file name appended.
    static bool copyFileToDir(const QString& source, QString& directory);
    static bool listSubDirs(const QString& path, QFileInfoList& out);
    static bool listFilesRecursive(const QString& path, QFileInfoList& out);
    // Removes the folder and everything in it, never its parents, and never
    // what a symbolic link inside it points to.
    static bool removeDirRecursive(const QString& path);
    static bool fileExists(const QString& name, const QString& directory);

private:
    QFileInfoList m_files;
};
