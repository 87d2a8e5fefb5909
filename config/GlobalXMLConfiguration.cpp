/*
 * Parses the XML descriptions into static maps and answers lookups from them. XMLInit1 checks that
 * the whole text is well-formed, then readDocument walks the root's children in document order and
 * hands devices and widgets to their readers. Configuration and resources are filed under the name
 * of the device read last, so a Device element must come before the sections that belong to it.
 * The maps are static, so every object of the class shares the same data. A lookup of an unknown
 * name returns a default record.
 */
#include "config/GlobalXMLConfiguration.h"
#include <QDebug>
#include <QDomDocument>
#include <QFile>

QMap<QString, DevAttr> GlobalXMLConfiguration::DevAttrMap;
QMap<QString, UIWidgetAttr> GlobalXMLConfiguration::UIWidgetAttrMap;
QMap<QString, UIConfigureAttr> GlobalXMLConfiguration::UIConfigureAttrMap;
QMap<QString, ResourceAttr> GlobalXMLConfiguration::ResourceMap;
QMap<QString, QByteArray> GlobalXMLConfiguration::XMLDataMap;
QMap<QString, QString> GlobalXMLConfiguration::LanguageMap;

// Defined after the maps on purpose: statics of one source file are constructed in order, and this
// constructor already clears two of them.
GlobalXMLConfiguration g_xmlConfiguration;

namespace {
// Reads decimal digits only; an empty text, a sign of minus or a "0x" prefix gives 0, which
// callers can't tell from a real 0.
uint32_t toUnsigned(const QString& text)
{
    bool ok = false;
    const uint32_t v = text.toUInt(&ok, 10);
    return ok ? v : 0;
}

int toInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

// Widget rectangles are in design pixels; anything beyond this is no screen
// position or size and is refused (read as 0), so edges never overflow.
constexpr int kMaxRectValue = 32767;

int rectValue(const QDomElement& e)
{
    const int v = toInt(e.text());
    if (v < -kMaxRectValue || v > kMaxRectValue) {
        qWarning() << "XML description: rectangle value out of range" << e.tagName() << v;
        return 0;
    }
    return v;
}

QString firstChildText(const QDomElement& parent, const QString& tag)
{
    return parent.firstChildElement(tag).text();
}

// GUIConfigure and Resources share one shape: children with a name and a text.
template <typename Apply>
void readNamedValues(const QDomElement& section, Apply apply)
{
    // Comments and other non-element nodes turn into a null element, so they reach apply with an
    // empty name and match none of the names it tests.
    for (QDomNode n = section.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        apply(e.attribute("name"), e.text());
    }
}
}

// Constructing another object of this class would empty these two shared maps for everyone.
GlobalXMLConfiguration::GlobalXMLConfiguration()
{
    XMLDataMap.clear();
    DevAttrMap.clear();
}

bool GlobalXMLConfiguration::XMLInit1(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "XML description cannot be opened:" << path;
        return false;
    }
    QDomDocument doc;
    QString error;
    int line = 0;
    // The maps are touched only after the whole text has parsed, so a malformed description leaves
    // the earlier content as it was. A second good one is merged in, replacing entries of the same
    // name.
    if (!doc.setContent(&file, false, &error, &line)) {
        file.close();
        qWarning() << "XML description is not well-formed:" << path << "line" << line << error;
        return false;
    }
    file.close();
    readDocument(doc);
    return true;
}

bool GlobalXMLConfiguration::XMLInit1(QByteArray& text)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(text, false, &error, &line)) {
        qWarning() << "XML description is not well-formed: line" << line << error;
        return false;
    }
    readDocument(doc);
    return true;
}

void GlobalXMLConfiguration::readDocument(const QDomDocument& doc)
{
    // Lives across the whole loop: it carries the name of the latest Device to the GUIConfigure
    // and Resources sections after it. Before the first Device that name is empty.
    DevAttr current;
    const QDomElement root = doc.documentElement();
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        const QString tag = e.tagName();
        if (tag == "Device") {
            readDevice(e, current);
            DevAttrMap.insert(current.Name, current);
        } else if (tag == "GUI") {
            // Only the first child node of GUI is opened, and it gets no record itself; its direct
            // "widget" children are the starting points of the recursion.
            const QDomElement top = e.firstChild().toElement();
            for (QDomNode w = top.firstChild(); !w.isNull(); w = w.nextSibling()) {
                if (w.toElement().tagName() == "widget")
                    readWidget(w);
            }
        } else if (tag == "GUIConfigure") {
            UIConfigureAttr attr;
            readNamedValues(e, [&attr](const QString& name, const QString& text) {
                if (name == "APP_Name")
                    attr.APP_Name = text;
                else if (name == "Software_Version")
                    attr.Software_Version = text;
                else if (name == "Q31") {
                    bool ok = false;
                    const float q = text.toFloat(&ok);
                    attr.Q31 = ok ? q : 0.0f;
                }
            });
            UIConfigureAttrMap.insert(current.Name, attr);
        } else if (tag == "Resources") {
            ResourceAttr attr;
            readNamedValues(e, [&attr](const QString& name, const QString& text) {
                if (name == "Name")
                    attr.Name = text;
                else if (name == "Type")
                    attr.Type = text;
                else if (name == "QSSPath")
                    attr.QSSPath = text;
            });
            ResourceMap.insert(current.Name, attr);
        }
    }
}

void GlobalXMLConfiguration::readDevice(const QDomElement& device, DevAttr& out)
{
    out.Name = device.attribute("Name");
    const QDomElement usb = device.firstChildElement("USB");
    out.VID = toUnsigned(usb.attribute("VID"));
    out.PID = toUnsigned(usb.attribute("PID"));
    out.FirmwareVersion = firstChildText(device, "FirmwareVersion");
    out.HeartBeat = toUnsigned(firstChildText(device, "HeartBeat"));
    out.Channels = toUnsigned(firstChildText(device, "Channels"));
}

// Flattens the widget tree into one map keyed by name alone. Everything that is not a property is
// read as a nested widget, so widgets inside layout elements are found too, and those elements get
// records of their own.
void GlobalXMLConfiguration::readWidget(const QDomNode& node)
{
    if (!node.isElement())
        return;
    const QDomElement w = node.toElement();
    UIWidgetAttr record;
    record.name = w.attribute("name");
    record.className = w.attribute("class");
    for (QDomNode c = w.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.toElement().tagName() == "property")
            readProperty(c, record);
        else
            readWidget(c);
    }
    // Stored after the children, so if a nested widget has the same name, the outer one replaces
    // it; among siblings the later one stays.
    UIWidgetAttrMap.insert(record.name, record);
}

void GlobalXMLConfiguration::readProperty(const QDomNode& node, UIWidgetAttr& record)
{
    if (!node.isElement())
        return;
    int x = 0, y = 0;
    // The starting edges of -1 with x and y at 0 make the null rectangle, which is what a property
    // without geometry elements yields.
    qint64 right = -1, bottom = -1;
    const QDomNode rectHolder = node.firstChild();
    for (QDomElement e = rectHolder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == "x")
            x = rectValue(e);
        else if (tag == "y")
            y = rectValue(e);
        else if (tag == "width")
            right = qint64(x) + rectValue(e) - 1;
        else if (tag == "height")
            bottom = qint64(y) + rectValue(e) - 1;
    }
    // Both edges are within twice the value range: they fit an int.
    record.rect = QRect(QPoint(x, y), QPoint(int(right), int(bottom)));
    // The first child node of the property holds the rectangle and the second the style values,
    // each stored under its tag name; a repeated tag keeps the last text.
    const QDomNode styleHolder = rectHolder.nextSibling();
    if (!styleHolder.isNull()) {
        for (QDomElement e = styleHolder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            record.qss.insert(e.tagName(), e.text());
    }
}

DevAttr GlobalXMLConfiguration::GetDevAttributes(QString name)
{
    return DevAttrMap.value(name);
}

UIWidgetAttr GlobalXMLConfiguration::GetUIWidgetAttributes(QString name)
{
    return UIWidgetAttrMap.value(name);
}

UIConfigureAttr GlobalXMLConfiguration::GetUIConfigureAttributes(QString name)
{
    return UIConfigureAttrMap.value(name);
}

ResourceAttr GlobalXMLConfiguration::GetResource(QString name)
{
    return ResourceMap.value(name);
}

bool GlobalXMLConfiguration::XMLInit(QByteArray& text)
{
    // Cleared before parsing, so a text that does not parse leaves this map empty.
    XMLDataMap.clear();
    QDomDocument doc;
    if (!doc.setContent(text))
        return false;
    const QDomElement root = doc.documentElement();
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling())
        for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
            XMLDataMap.insert(c.toElement().text(), QByteArray());
    return true;
}

bool GlobalXMLConfiguration::XMLInitLang(QByteArray& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return false;
    // Cleared only after a successful parse, so a broken language text keeps the language loaded
    // before. Entries sit two levels below the root, and a repeated name keeps the last text.
    LanguageMap.clear();
    const QDomElement root = doc.documentElement();
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling())
        for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
            LanguageMap.insert(c.toElement().attribute("name"), c.toElement().text());
    return true;
}

QString GlobalXMLConfiguration::GetUIAttributes(QString key)
{
    return QString::fromUtf8(XMLDataMap.value(key));
}

QMap<QString, QByteArray> GlobalXMLConfiguration::GetXMLDataMap() { return XMLDataMap; }
QMap<QString, QString> GlobalXMLConfiguration::GetLanguage() { return LanguageMap; }
QMap<QString, DevAttr> GlobalXMLConfiguration::Test1() { return DevAttrMap; }
QMap<QString, UIWidgetAttr> GlobalXMLConfiguration::Test2() { return UIWidgetAttrMap; }

QString GlobalXMLConfiguration::labelStyle(const QString& sheet, const UIWidgetAttr& attr)
{
    // The three-argument form of arg fills all the markers in one pass, so a percent sign inside a
    // value is not taken for a marker. A value absent from the record becomes empty text.
    return sheet.arg(attr.qss.value("fontSize"), attr.qss.value("color"), attr.qss.value("fontWeight"));
}
