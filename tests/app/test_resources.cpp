/*
 * Checks that the Inter font is in the Qt resources, loads as an application font and registers
 * under the family name "Inter".
 */
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtTest>

class TestResources : public QObject {
    Q_OBJECT
private slots:
    void fontIsBundled()
    {
        QVERIFY(QFile::exists(":/res/font/Inter-Regular.otf"));
        const int id = QFontDatabase::addApplicationFont(":/res/font/Inter-Regular.otf");
        QVERIFY(id >= 0);
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains("Inter"));
    }
};

// QFontDatabase needs a QGuiApplication, which this main provides.
QTEST_MAIN(TestResources)
#include "test_resources.moc"
