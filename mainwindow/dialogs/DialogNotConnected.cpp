/*
 * Builds a modest notice with one centred sentence and an OK button, in the given language and at
 * normal or doubled scale. OK is wired straight to QDialog::accept, so a caller using exec() gets
 * Accepted from it. The text comes from a static function, so it can be obtained without creating
 * a dialog.
 */
#include "mainwindow/dialogs/DialogNotConnected.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSystem.h"

using DialogStyles::px;

DialogNotConnected::DialogNotConnected(int language, bool scaled, QWidget* parent)
    : DialogReset(parent)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    const int w = 335;
    DialogStyles::setupFrame(this, DialogStyles::byLanguage(language, tr("  Tips"), QStringLiteral("  Подсказка")),
                             w, 160, scaled);
    m_message = new Label(this);
    Label::setup(m_message, noticeText(language), px(1, scaled), px(64, scaled), px(w - 2, scaled),
                 px(20, scaled), StyleSheetMap["WidgetDlgResetLabel"]);
    m_message->setAlignment(Qt::AlignCenter);
    m_ok = new PushButtonSystem(this);
    // Centred by its numbers: (335 - 120) / 2 gives 107 after rounding down. A change to the
    // window width needs a new x here.
    PushButtonSystem::setup(m_ok, DialogStyles::byLanguage(language, tr("OK"), QStringLiteral("OK")),
                            px(107, scaled), px(108, scaled), px(120, scaled), px(26, scaled),
                            StyleSheetMap["WidgetDlgButton"]);
    // As the default button it also answers the Enter key.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString DialogNotConnected::noticeText(int language)
{
    return DialogStyles::byLanguage(language, tr("No amplifier is connected."),
                                    QStringLiteral("Усилитель не подключён."));
}
