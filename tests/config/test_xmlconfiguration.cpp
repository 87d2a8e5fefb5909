/*
 * Tests the XML reader g_xmlConfiguration with the shipped resource file and with small documents
 * written in the cases. XMLInit1 takes a resource path or the document's bytes and sorts its
 * sections into maps, from which the getters return a record by device or widget name. Several
 * expectations fix how the reader treats odd input, such as sections without a device, repeated
 * names or numbers out of range, so a change in parse order shows here. The last case covers two
 * further readers, XMLInit and XMLInitLang, whose results are fetched through other getters.
 */
#include "config/GlobalXMLConfiguration.h"
#include <QtTest>

// The maps are static; each case clears what it relies on by reading into a
// fresh set of names.
class TestXmlConfiguration : public QObject {
    Q_OBJECT
private slots:
    void shippedDescription()
    {
        QVERIFY(g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml")));
        const DevAttr dev = g_xmlConfiguration.GetDevAttributes("64");
        QCOMPARE(dev.Name, QString("64"));
        QCOMPARE(dev.VID, 1234u);
        QCOMPARE(dev.PID, 1234u);
        QCOMPARE(dev.HeartBeat, 3000u);
        QCOMPARE(dev.Channels, 17u);
        QCOMPARE(dev.FirmwareVersion, QString("R310 ZQ-6DSP-V1.00"));
        const UIConfigureAttr ui = g_xmlConfiguration.GetUIConfigureAttributes("64");
        QCOMPARE(ui.APP_Name, QString("Morvane"));
        QCOMPARE(ui.Software_Version, QString("1.1.9_250829"));
        QCOMPARE(ui.Q31, 4.3f);
        const ResourceAttr res = g_xmlConfiguration.GetResource("64");
        QVERIFY(res.Name.isEmpty() && res.Type.isEmpty() && res.QSSPath.isEmpty());
        // The count covers the whole widget map. This slot is declared first and so runs first,
        // before another case can add widget names.
        QCOMPARE(g_xmlConfiguration.Test2().size(), 17);
    }

    void shippedWidgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("weight");
        QTest::newRow("title") << "title" << "QWidget" << QRect(0, 0, 1000, 180) << "" << "" << "";
        QTest::newRow("logo") << "logo" << "QLabel" << QRect(22, 11, 120, 42) << "" << "" << "";
        QTest::newRow("HLSource") << "HLSource" << "QLabel" << QRect(13, 11, 119, 41) << "12px" << "#FFFFFF" << "400";
        QTest::newRow("WidgetKGB") << "WidgetKGB" << "WidgetKGB" << QRect(0, 0, 1000, 180) << "" << "" << "";
        QTest::newRow("WidgetKGBQLabelValue") << "WidgetKGBQLabelValue" << "QLabel" << QRect(0, 0, 1000, 180) << "15px" << "#BEBEBE" << "400";
        QTest::newRow("DialogModeLabel") << "DialogModeLabel" << "QLabel" << QRect(0, 0, 1000, 180) << "12px" << "#000000" << "400";
        QTest::newRow("DialogBridgeLabel1") << "DialogBridgeLabel1" << "QLabel" << QRect(0, 0, 1000, 180) << "14px" << "#FEFEFE" << "400";
        QTest::newRow("InfoShowGroupLabel") << "InfoShowGroupLabel" << "QLabel" << QRect(0, 0, 0, 0) << "14px" << "#BAD1E8" << "500";
        QTest::newRow("LabelReset") << "LabelReset" << "QLabel" << QRect(0, 0, 0, 0) << "14px" << "#FFFFFF" << "400";
    }
    void shippedWidgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, cls);
        QFETCH(QRect, rect);
        QFETCH(QString, fontSize);
        QFETCH(QString, color);
        QFETCH(QString, weight);
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        const UIWidgetAttr w = g_xmlConfiguration.GetUIWidgetAttributes(name);
        QCOMPARE(w.name, name);
        QCOMPARE(w.className, cls);
        QCOMPARE(w.rect, rect);
        // value() returns a null string for a style key the widget lacks, and that compares equal
        // to the empty text in the row.
        QCOMPARE(w.qss.value("fontSize"), fontSize);
        QCOMPARE(w.qss.value("color"), color);
        QCOMPARE(w.qss.value("fontWeight"), weight);
    }

    void sectionsFollowTheDeviceReadLast()
    {
        QByteArray xml =
            "<R>"
            "<GUIConfigure><property name=\"APP_Name\">Early</property></GUIConfigure>"
            "<Device Name=\"A\"><Channels>abc</Channels><FirmwareVersion>va</FirmwareVersion></Device>"
            "<Device Name=\"B\"><HeartBeat>5</HeartBeat></Device>"
            "<GUIConfigure><property name=\"APP_Name\">ForB</property><property name=\"Q31\">x</property></GUIConfigure>"
            "<Resources><property name=\"Type\">t</property></Resources>"
            "</R>";
        QVERIFY(g_xmlConfiguration.XMLInit1(xml));
        // No device has been read at this point, so the section goes under the empty name; the
        // device 64 of earlier cases must not carry over into this read.
        QCOMPARE(g_xmlConfiguration.GetUIConfigureAttributes("").APP_Name, QString("Early"));
        QCOMPARE(g_xmlConfiguration.GetUIConfigureAttributes("B").APP_Name, QString("ForB"));
        // x is not a number, so Q31 reads as 0; the same holds for the abc in Channels of device
        // A.
        QCOMPARE(g_xmlConfiguration.GetUIConfigureAttributes("B").Q31, 0.0f);
        // B follows A before the next GUIConfigure comes, so A gets no record of its own and the
        // getter returns an empty one.
        QVERIFY(g_xmlConfiguration.GetUIConfigureAttributes("A").APP_Name.isEmpty());
        QCOMPARE(g_xmlConfiguration.GetResource("B").Type, QString("t"));
        QCOMPARE(g_xmlConfiguration.GetDevAttributes("A").Channels, 0u);
        QCOMPARE(g_xmlConfiguration.GetDevAttributes("A").FirmwareVersion, QString("va"));
        QCOMPARE(g_xmlConfiguration.GetDevAttributes("B").HeartBeat, 5u);
    }

    void lookupOfUnknownNameInsertsNothing()
    {
        // A miss must return a default record without storing it; the non-const operator[] of a Qt
        // map would add an entry and raise this count.
        const int before = g_xmlConfiguration.Test1().size();
        const DevAttr d = g_xmlConfiguration.GetDevAttributes("no such device");
        QCOMPARE(d.Channels, 0u);
        QVERIFY(d.Name.isEmpty());
        QCOMPARE(g_xmlConfiguration.Test1().size(), before);
        QVERIFY(g_xmlConfiguration.GetUIWidgetAttributes("nothing").rect.isNull());
    }

    void widgetTreeRules()
    {
        QByteArray xml =
            "<R><GUI><widget>"
            "<widget name=\"dup\" class=\"Parent\">"
            "  <property><rect><x>1</x><y>2</y><width>3</width><height>4</height></rect></property>"
            "  <child name=\"dup\" class=\"Child\"><property><rect><x>9</x></rect></property></child>"
            "</widget>"
            "<widget class=\"NoName\"><property><rect><width>10</width><x>5</x><height>2</height></rect></property></widget>"
            "<widget name=\"commentFirst\"><property><!--c--><rect><x>7</x><y>8</y><width>1</width><height>1</height></rect></property></widget>"
            "<widget name=\"single\"><property><rect><x>1</x><y>1</y><width>2</width><height>2</height></rect></property></widget>"
            "<widget name=\"twoProps\"><property><rect><x>1</x></rect><qss><a>1</a></qss></property>"
            "  <property><rect><x>2</x><y>3</y><width>4</width><height>5</height></rect><qss><b>2</b></qss></property></widget>"
            "</widget></GUI></R>";
        QVERIFY(g_xmlConfiguration.XMLInit1(xml));
        // The nested widget completes first, so its parent of the same name wins.
        QCOMPARE(g_xmlConfiguration.GetUIWidgetAttributes("dup").className, QString("Parent"));
        QCOMPARE(g_xmlConfiguration.GetUIWidgetAttributes("dup").rect, QRect(1, 2, 3, 4));
        // Width before x: the right edge comes from an x of 0.
        const UIWidgetAttr noName = g_xmlConfiguration.GetUIWidgetAttributes("");
        QCOMPARE(noName.className, QString("NoName"));
        // Width 10 gives a right edge of 0 + 10 - 1 = 9, then x = 5 moves only the left edge;
        // height 2 from y 0 gives a bottom edge of 1. The rectangle ends up 5 wide instead of 10.
        QCOMPARE(noName.rect, QRect(QPoint(5, 0), QPoint(9, 1)));
        // A comment as the rectangle holder: null rectangle, the rect's parts become style values.
        const UIWidgetAttr cf = g_xmlConfiguration.GetUIWidgetAttributes("commentFirst");
        QVERIFY(cf.rect.isNull());
        QCOMPARE(cf.qss.value("x"), QString("7"));
        QCOMPARE(cf.qss.value("height"), QString("1"));
        // Here the rectangle is the first node of its property, so its parts do not land among the
        // style values as they do for commentFirst.
        QVERIFY(g_xmlConfiguration.GetUIWidgetAttributes("single").qss.isEmpty());
        const UIWidgetAttr two = g_xmlConfiguration.GetUIWidgetAttributes("twoProps");
        // The second property overwrites the rectangle of the first but adds to its style values,
        // so both a and b remain.
        QCOMPARE(two.rect, QRect(2, 3, 4, 5));
        QCOMPARE(two.qss.size(), 2);
    }

    void rectangleValuesOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QString>("rect");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("largest x") << "<x>2147483647</x><y>1</y><width>10</width><height>2</height>"
                                   << QRect(0, 1, 10, 2);
        // The refused width counts as 0 and puts the right edge at 5 + 0 - 1 = 4, left of x; the
        // bottom is 1 + 2 - 1 = 2.
        QTest::newRow("largest width") << "<x>5</x><y>1</y><width>2147483647</width><height>2</height>"
                                       << QRect(QPoint(5, 1), QPoint(4, 2));
        QTest::newRow("smallest y and height")
            << "<x>1</x><y>-2147483648</y><width>3</width><height>-2147483648</height>"
            << QRect(QPoint(1, 0), QPoint(3, -1));
        // 32768 is one above the largest value the reader accepts, so x falls back to 0.
        QTest::newRow("just beyond a screen") << "<x>32768</x><y>0</y><width>10</width><height>10</height>"
                                              << QRect(0, 0, 10, 10);
        // Accepted as they stand: the right edge is 32767 + 32767 - 1 = 65533 and the bottom is
        // -32767 - 32767 - 1 = -65535.
        QTest::newRow("edges of the range")
            << "<x>32767</x><y>-32767</y><width>32767</width><height>-32767</height>"
            << QRect(QPoint(32767, -32767), QPoint(65533, -65535));
    }

    // Values no screen has are refused (read as 0); the edges are computed
    // without overflow.
    void rectangleValuesOutOfRangeAreRefused()
    {
        QFETCH(QString, rect);
        QFETCH(QRect, expected);
        QByteArray xml = "<R><GUI><widget><widget name=\"big\"><property><rect>" + rect.toUtf8()
            + "</rect></property></widget></widget></GUI></R>";
        // ignoreMessage also fails a row in which the warning never comes, so the one row whose
        // values are all accepted must not ask for it.
        if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "edges of the range")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("out of range"));
        QVERIFY(g_xmlConfiguration.XMLInit1(xml));
        QCOMPARE(g_xmlConfiguration.GetUIWidgetAttributes("big").rect, expected);
    }

    void commentAsFirstChildOfGuiReadsNoWidgets()
    {
        QByteArray xml = "<R><GUI><!--x--><widget><widget name=\"hiddenByComment\"/></widget></GUI></R>";
        QVERIFY(g_xmlConfiguration.XMLInit1(xml));
        QVERIFY(!g_xmlConfiguration.Test2().contains("hiddenByComment"));
    }

    void malformedAndMissing()
    {
        QByteArray bad = "<R><Device Name=\"Z\"></R>";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not well-formed"));
        QVERIFY(!g_xmlConfiguration.XMLInit1(bad));
        // The Device start tag comes before the error, yet a failed read must leave no entry for
        // it.
        QVERIFY(!g_xmlConfiguration.Test1().contains("Z"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be opened"));
        QVERIFY(!g_xmlConfiguration.XMLInit1(QString(":/no/such.xml")));
    }

    void labelStyleFillsPlaceholders()
    {
        UIWidgetAttr attr;
        attr.qss.insert("fontSize", "14px");
        attr.qss.insert("color", "#BAD1E8");
        // %1, %2 and %3 take fontSize, color and fontWeight. No weight is set, so its place
        // becomes empty and the declaration stays.
        const QString sheet = "QLabel{font-size:%1;color:%2;font-weight:%3;}";
        QCOMPARE(GlobalXMLConfiguration::labelStyle(sheet, attr),
                 QString("QLabel{font-size:14px;color:#BAD1E8;font-weight:;}"));
    }

    void legacyReaders()
    {
        QByteArray text = "<r><a><k>one</k><k name=\"n\">two</k></a></r>";
        QVERIFY(g_xmlConfiguration.XMLInit(text));
        // XMLInit uses an element's text as the key: one is found although its element has no
        // attributes, and the string returned for it is empty.
        QVERIFY(g_xmlConfiguration.GetXMLDataMap().contains("one"));
        QCOMPARE(g_xmlConfiguration.GetUIAttributes("one"), QString());
        QVERIFY(g_xmlConfiguration.XMLInitLang(text));
        // XMLInitLang works the other way round, from the name attribute n to the text two.
        QCOMPARE(g_xmlConfiguration.GetLanguage().value("n"), QString("two"));
        QByteArray bad = "<r>";
        QVERIFY(!g_xmlConfiguration.XMLInitLang(bad));
        // A failed read keeps the table of the last good one.
        QCOMPARE(g_xmlConfiguration.GetLanguage().value("n"), QString("two"));
    }
};

QTEST_GUILESS_MAIN(TestXmlConfiguration)
#include "test_xmlconfiguration.moc"
