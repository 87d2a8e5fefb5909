#pragma once
// The device and GUI description. Filled once at start-up, before any thread
// exists, and only read afterwards: lookups never insert, so reading without a
// lock from several threads is safe.
#include "config/XmlRecords.h"
#include <QByteArray>
#include <QMap>
#include <QString>

class QDomDocument;
class QDomElement;
class QDomNode;

class GlobalXMLConfiguration {
public:
    GlobalXMLConfiguration();

    bool XMLInit1(QString path);
    bool XMLInit1(QByteArray& text);

    DevAttr GetDevAttributes(QString name);
    UIWidgetAttr GetUIWidgetAttributes(QString name);
    UIConfigureAttr GetUIConfigureAttributes(QString name);
    ResourceAttr GetResource(QString name);

    bool XMLInit(QByteArray& text);
    bool XMLInitLang(QByteArray& text);
    QString GetUIAttributes(QString key);
    QMap<QString, QByteArray> GetXMLDataMap();
    QMap<QString, QString> GetLanguage();
    QMap<QString, DevAttr> Test1();
    QMap<QString, UIWidgetAttr> Test2();

    // Fills label style "QLabelUniversal"'s %1 %2 %3 from a widget record.
    static QString labelStyle(const QString& sheet, const UIWidgetAttr& attr);

private:
    static void readDocument(const QDomDocument& doc);
    static void readDevice(const QDomElement& device, DevAttr& out);
    static void readWidget(const QDomNode& node);
    static void readProperty(const QDomNode& node, UIWidgetAttr& record);

    static QMap<QString, DevAttr> DevAttrMap;
    static QMap<QString, UIWidgetAttr> UIWidgetAttrMap;
    static QMap<QString, UIConfigureAttr> UIConfigureAttrMap;
    static QMap<QString, ResourceAttr> ResourceMap;
    static QMap<QString, QByteArray> XMLDataMap;
    static QMap<QString, QString> LanguageMap;
};

extern GlobalXMLConfiguration g_xmlConfiguration;
