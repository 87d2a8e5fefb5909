/*
 * Checks the directory and file helpers on real files, with a fresh temporary directory for each
 * case that vanishes when the case ends. The results examined are the returned flags as well as
 * what is left on disk, with weight on what a recursive removal must leave alone.
 */
#include "widgets/FileFunction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A failed QVERIFY here returns from this helper and not from its caller, which goes on without
// the file. The QFile destructor closes and flushes the file.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
}

class TestFileFunction : public QObject {
    Q_OBJECT
private slots:
    void makePathReportsTheOutcome();
    void removeTreeLeavesParents();
    void removeMissingAndEmpty();
    void removeDoesNotFollowLinks();
    void copyFileToDir();
    void listings();
};

void TestFileFunction::makePathReportsTheOutcome()
{
    QTemporaryDir tmp;
    const QString deep = tmp.path() + "/a/b/c";
    QVERIFY(FileFunction::makePath(deep));
    QVERIFY(QDir(deep).exists());
    QVERIFY(FileFunction::makePath(deep));  // already there
    // A path below a plain file cannot be made, and says so.
    touch(tmp.path() + "/file");
    QVERIFY(!FileFunction::makePath(tmp.path() + "/file/sub"));
}

void TestFileFunction::removeTreeLeavesParents()
{
    QTemporaryDir tmp;
    const QString parent = tmp.path() + "/parent";
    const QString tree = parent + "/tree";
    QVERIFY(QDir().mkpath(tree + "/sub/deeper"));
    touch(tree + "/a.txt");
    // QDir leaves hidden entries out of a listing unless asked for them. A walk that missed this
    // file could not remove the directory around it.
    touch(tree + "/sub/.hidden");
    touch(tree + "/sub/deeper/b.bin");
    QVERIFY(FileFunction::removeDirRecursive(tree));
    QVERIFY(!QDir(tree).exists());
    // The parent became empty but is not ours to remove.
    QVERIFY(QDir(parent).exists());
}

void TestFileFunction::removeMissingAndEmpty()
{
    QTemporaryDir tmp;
    // A tree that is not there counts as removed, while an empty path is refused, since QDir takes
    // an empty path as the current directory.
    QVERIFY(FileFunction::removeDirRecursive(tmp.path() + "/none"));
    QVERIFY(QDir(tmp.path()).exists());
    QVERIFY(!FileFunction::removeDirRecursive(QString()));
}

void TestFileFunction::removeDoesNotFollowLinks()
{
    QTemporaryDir tmp;
    const QString keep = tmp.path() + "/keep";
    QVERIFY(QDir().mkpath(keep));
    touch(keep + "/precious");
    const QString tree = tmp.path() + "/tree";
    QVERIFY(QDir().mkpath(tree));
    // The link points outside the tree. Removal has to delete the link itself, as descending
    // through it would destroy the kept file.
    QVERIFY(QFile::link(keep, tree + "/link"));
    QVERIFY(FileFunction::removeDirRecursive(tree));
    QVERIFY(!QDir(tree).exists());
    QVERIFY(QFile::exists(keep + "/precious"));
}

void TestFileFunction::copyFileToDir()
{
    QTemporaryDir tmp;
    QString dir = tmp.path() + "/";
    QVERIFY(!FileFunction::copyFileToDir(tmp.path() + "/missing.dat", dir));
    // The directory argument is also an output. It stays as it was after a failure and holds the
    // full path of the copy after success.
    QCOMPARE(dir, tmp.path() + "/");
    QVERIFY(QDir().mkpath(tmp.path() + "/src"));
    touch(tmp.path() + "/src/mode.dat");
    QVERIFY(FileFunction::copyFileToDir(tmp.path() + "/src/mode.dat", dir));
    QCOMPARE(dir, tmp.path() + "/mode.dat");
    QVERIFY(FileFunction::fileExists("mode.dat", tmp.path() + "/"));
    // The directory needs its trailing slash, and without it the same file is not found.
    QVERIFY(!FileFunction::fileExists("mode.dat", tmp.path()));
}

void TestFileFunction::listings()
{
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.path() + "/d1/d2"));
    touch(tmp.path() + "/f0");
    touch(tmp.path() + "/d1/f1");
    touch(tmp.path() + "/d1/d2/f2");
    QFileInfoList dirs;
    QVERIFY(FileFunction::listSubDirs(tmp.path(), dirs));
    // Just the first level is listed, so d2 inside d1 does not count, while the recursive file
    // listing below reaches all three levels.
    QCOMPARE(dirs.size(), 1);
    QCOMPARE(dirs[0].fileName(), QString("d1"));
    QFileInfoList files;
    QVERIFY(FileFunction::listFilesRecursive(tmp.path(), files));
    QStringList names;
    for (const QFileInfo& i : files)
        names << i.fileName();
    // Sorting keeps the comparison independent of the order in which the files are found.
    names.sort();
    QCOMPARE(names, (QStringList{"f0", "f1", "f2"}));
    QVERIFY(!FileFunction::listSubDirs(tmp.path() + "/none", dirs));
}

QTEST_MAIN(TestFileFunction)
#include "test_filefunction.moc"
