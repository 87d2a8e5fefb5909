/*
 * Builds a small dialog with one centred line of version text. The kind selects the title and the
 * source of the text: the caller's string for firmware, the XML configuration for software, in
 * which case the firmware text is ignored.
 */
#include "mainwindow/dialogs/DialogVersion.h"

#include "config/GlobalXMLConfiguration.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/Label.h"

#include <QDebug>

using DialogStyles::byLanguage;
using DialogStyles::px;

DialogVersion::DialogVersion(Kind kind, const QString& firmwareText, int language, bool scaled, QWidget* parent)
    : DialogReset(parent)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    const bool firmware = kind == Firmware;
    if (firmware)
        qDebug() << "查看固件版本号" << firmwareText;
    else
        qDebug() << "查看软件版本号";
    const QString title = firmware
        ? byLanguage(language, tr("  Firmware Version"), QStringLiteral("  Версия прошивки"))
        : byLanguage(language, tr("  Software Version"), QStringLiteral("  Версия ПО"));
    DialogStyles::setupFrame(this, title, 317, 130, scaled);
    m_label = new Label(this);
    // Set before the text arrives: a label's default format detects markup, and a version
    // containing tags would then be rendered instead of shown literally.
    m_label->setTextFormat(Qt::PlainText);
    Label::setup(m_label, firmware ? firmwareText : softwareVersionText(), px(1, scaled), px(56, scaled),
                 px(315, scaled), px(20, scaled), StyleSheetMap["WidgetDlgResetLabel"]);
    m_label->setAlignment(Qt::AlignCenter);
}

QString DialogVersion::softwareVersionText()
{
    return g_xmlConfiguration.GetUIConfigureAttributes(QStringLiteral("64")).Software_Version;
}
