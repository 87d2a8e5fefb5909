#include "app/StartupPictures.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/RV279_MainWindow.h"

#include <QApplication>
#include <QDirIterator>
#include <QPixmap>
#include <QPixmapCache>
#include <QtTest>
#include <algorithm>

class TestStartupPictures : public QObject {
    Q_OBJECT
private slots:
    void init() { QPixmapCache::clear(); }

    // What the start installs is what loading the file then returns: the
    // very pixmap, not a second decode, and the file's own pixels.
    void loadingFindsTheInstalledPictures()
    {
        const QStringList paths = StartupPictures::paths();
        StartupPictures pictures = StartupPictures::decode(paths);
        QCOMPARE(pictures.count(), paths.size());
        pictures.install();
        QCOMPARE(pictures.count(), 0);
        for (const QString& path : paths) {
            QPixmap installed;
            QVERIFY2(QPixmapCache::find(StartupPictures::cacheKey(path), &installed), qPrintable(path));
            const QPixmap loaded(path);
            QVERIFY2(loaded.cacheKey() == installed.cacheKey(), qPrintable(path));
            QImage file(path);
            QVERIFY(!file.isNull());
            QCOMPARE(loaded.toImage().convertToFormat(QImage::Format_ARGB32),
                     file.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // A path that names no picture is left out, and the others still serve.
    void missingPicturesAreLeftOut()
    {
        const QString real = StartupPictures::paths().first();
        StartupPictures pictures =
            StartupPictures::decode({QStringLiteral(":/res/img/K64_PC/no_such_picture.png"), real});
        QCOMPARE(pictures.count(), 1);
        pictures.install();
        QPixmap installed;
        QVERIFY(QPixmapCache::find(StartupPictures::cacheKey(real), &installed));
        QCOMPARE(QPixmap(real).cacheKey(), installed.cacheKey());
    }

    // The list is the pictures the window's first show loads, no more and
    // no fewer: a picture missing from it is decoded on the main thread
    // again, one too many is decoded for nothing.
    void listIsWhatTheFirstShowLoads()
    {
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        loadStyleSheets();
        RV279_MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        QStringList loaded;
        QDirIterator it(QStringLiteral(":/res/img"), {QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QPixmap found;
            if (QPixmapCache::find(StartupPictures::cacheKey(path), &found))
                loaded << path;
        }
        QStringList listed = StartupPictures::paths();
        std::sort(loaded.begin(), loaded.end());
        std::sort(listed.begin(), listed.end());
        QCOMPARE(loaded, listed);
    }
};

QTEST_MAIN(TestStartupPictures)
#include "test_startup_pictures.moc"
