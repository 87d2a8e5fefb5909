/*
 * Builds a small modal message box from the project's own styled widgets, blocks until it is
 * dismissed, and supplies the text for the case where no amplifier is connected. Russian wording
 * is written out here; for any other language the text goes through the WidgetTitle_2 translation
 * context, so the installed translator decides how it reads.
 */
#include "mainwindow/TitleNotice.h"

#include "app/Language.h"
#include "config/StyleSheetMap.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSystem.h"

#include <QCoreApplication>

void TitleNotice::show(QWidget* parent, const QString& text, int language, bool scaled)
{
    // Multiplies every coordinate below: the 300 x 150 box becomes 600 x 300 when scaled.
    const int f = scaled ? 2 : 1;
    const bool russian = language == LANGUAGE_RUSSIAN;
    auto* dialog = new DialogReset(parent);
    DialogReset::setup(dialog,
                       russian ? QStringLiteral("  Уведомление")
                               : QCoreApplication::translate("WidgetTitle_2", "  提示"),
                       0, 0, 300 * f, 150 * f);
    dialog->setStyleSheet(StyleSheetMap["WidgetDlgMain"]);
    dialog->placeCloseButton(scaled);
    auto* label = new Label(dialog);
    Label::setup(label, text, 10 * f, 50 * f, 280 * f, 40 * f, StyleSheetMap["WidgetDlgResetLabel"]);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Without this, a message containing markup characters could be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    auto* ok = new PushButtonSystem(dialog);
    PushButtonSystem::setup(ok,
                            russian ? QStringLiteral("OK") : QCoreApplication::translate("WidgetTitle_2", "确认"),
                            100 * f, 105 * f, 100 * f, 26 * f, StyleSheetMap["WidgetDlgButton"]);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->exec();
    dialog->deleteLater();
}

QString TitleNotice::notConnectedText(int language)
{
    if (language == LANGUAGE_RUSSIAN)
        return QStringLiteral("Усилитель не подключён.");
    return QCoreApplication::translate("WidgetTitle_2", "未连接设备");
}
