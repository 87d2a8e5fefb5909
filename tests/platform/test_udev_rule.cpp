// The shipped udev rule: which hidraw nodes the logged-in user may open.
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Each rule line as its match keys ("==") and its assignments.
struct Rule {
    // Keys include the attribute in braces, as in ATTRS{idVendor}. A key repeated within a line
    // keeps its last value.
    QMap<QString, QString> match;
    QMap<QString, QString> assign;
};

// A file that cannot be opened gives an empty list, which the test rejects before it asks about
// access.
QList<Rule> readRules(const QString& path)
{
    QList<Rule> rules;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rules;
    // The groups are key, operator and quoted value: ATTRS{idVendor}=="5555" gives
    // ATTRS{idVendor}, == and 5555. The two-character operators stand before the plain =, so that
    // == is taken whole.
    const QRegularExpression pair("([A-Za-z_]+(?:\\{[^}]*\\})?)\\s*(==|!=|\\+=|:=|=)\\s*\"([^\"]*)\"");
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        Rule r;
        for (auto it = pair.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            (m.captured(2) == "==" ? r.match : r.assign).insert(m.captured(1), m.captured(3));
        }
        rules << r;
    }
    return rules;
}

// Whether some rule gives the seat's user a hidraw node of these ids.
bool grantsAccess(const QList<Rule>& rules, const QString& vendor, const QString& product)
{
    for (const Rule& r : rules) {
        // A missing key yields an empty string and so fails the comparison.
        if (r.match.value("SUBSYSTEM") != "hidraw" || r.assign.value("TAG") != "uaccess")
            continue;
        if (r.match.value("ATTRS{idVendor}") != vendor)
            continue;
        // A rule without a product key covers each product of its vendor, which is how the row
        // with 00aa can be granted.
        if (r.match.contains("ATTRS{idProduct}") && r.match.value("ATTRS{idProduct}") != product)
            continue;
        return true;
    }
    return false;
}
}

class TestUdevRule : public QObject {
    Q_OBJECT
private slots:
    void access_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("granted");
        QTest::newRow("running amplifier") << "5555" << "1234" << true;
        QTest::newRow("its boot loader") << "5555" << "1235" << true;
        QTest::newRow("boot loader of another product id") << "5555" << "00aa" << true;
        QTest::newRow("another vendor") << "1234" << "1234" << false;
    }
    void access()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, product);
        QFETCH(bool, granted);
        // The path of the rule file comes from the build as a macro.
        const QList<Rule> rules = readRules(DSP_UDEV_RULE);
        QVERIFY(!rules.isEmpty());
        QCOMPARE(grantsAccess(rules, vendor, product), granted);
    }
};

QTEST_GUILESS_MAIN(TestUdevRule)
#include "test_udev_rule.moc"
