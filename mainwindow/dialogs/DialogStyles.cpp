/*
 * Supplies the texts, sheets and frame that the settings dialogs share. Label sheets are filled
 * from the XML description, with defaults for missing sizes and weights and a replacement for
 * colours too dark to read.
 */
#include "mainwindow/dialogs/DialogStyles.h"

#include "app/Language.h"
#include "config/DialogFormSheets.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "widgets/DialogReset.h"

#include <QColor>

namespace DialogStyles {
QString commonSheet()
{
    return DialogReset::panelSheet();
}

QString readableColour(const QString& colour)
{
    // Lightness runs from 0 to 255: #404040 gives 64 and is replaced, #808080 gives 128 and is
    // kept. An empty or unknown colour is invalid and is replaced too.
    const QColor c(colour.trimmed());
    // The panel is #141B26: a text darker than the muted text grey is lost on it.
    if (!c.isValid() || c.lightness() < 110)
        return QStringLiteral("#E6EAF0");
    return colour.trimmed();
}

QString labelStyle(const QString& xmlEntry)
{
    const UIWidgetAttr attr = g_xmlConfiguration.GetUIWidgetAttributes(xmlEntry);
    const QString size = DialogFormSheets::sized(
        attr.qss.value("fontSize").isEmpty() ? QStringLiteral("12px") : attr.qss.value("fontSize"));
    const QString weight = attr.qss.value("fontWeight").isEmpty() ? QStringLiteral("400") : attr.qss.value("fontWeight");
    QString sheet = StyleSheetMap["QLabelUniversal"];
    // Checked first because arg() on a text without placeholders only logs a warning.
    if (sheet.isEmpty())
        return QString();
    // The three-argument arg() fills all places in one pass, so a percent sign inside a value is
    // not taken for a placeholder.
    return sheet.arg(size, readableColour(attr.qss.value("color")), weight);
}

QString dividerStyle()
{
    const QString sheet = StyleSheetMap["QFrameLineUniversal"];
    return sheet.isEmpty() ? QString() : sheet.arg(QStringLiteral("#2B415B"));
}

void setupFrame(DialogReset* dialog, const QString& title, int w, int h, bool large)
{
    DialogReset::setupPanel(dialog, title, w, h, large);
}

QString byLanguage(int language, const QString& english, const QString& russian)
{
    // Chinese, like any unlisted language, gets an empty string.
    switch (language) {
    case LANGUAGE_ENGLISH: return english;
    case LANGUAGE_RUSSIAN: return russian;
    default: return QString();
    }
}
}  // namespace DialogStyles
