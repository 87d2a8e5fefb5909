// Language switching and the style-sheet scaling that follows the window width.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "app/UiConstants.h"
#include "config/DialogFormSheets.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/SheetChange.h"
#include "widgets/SheetFontSplit.h"
#include "widgets/textedit.h"
#include "app/DeviceTextCodec.h"
#include <QDebug>
#include <QResizeEvent>
#include <QTimer>

// Switches the window's texts between English, Chinese and Russian, and refits its style sheets
// when the width changes. A language change stores the language first, because the loading texts
// are chosen from it, then updates titles, pages, buttons and default channel names. A resize
// first scales the shared StyleSheetMap; the window, name groups and channel buttons then take
// their sheets from it, so that order matters. Name group rules are split: the window's sheet
// holds the part that does not depend on width, and each visible group gets its fonts separately.
void RV279_MainWindow::applyLoadingTexts()
{
    applyLoadingTexts(m_loadingLabel, m_loadingDialog);
    applyLoadingTexts(m_viewSwitchLabel, m_viewSwitchDialog);
}

// Either pointer may be null and is then skipped, since the dialogs are made on demand. A language
// outside the three cases leaves both strings empty, and these are still set.
void RV279_MainWindow::applyLoadingTexts(Label* label, DialogReset* dialog)
{
    QString text;
    QString title;
    switch (m_language) {
    case LANGUAGE_ENGLISH:
        text = tr(" Transmitting data...");
        title = tr("  Tips");
        break;
    case LANGUAGE_CHINESE:
        text = tr("数据传输中...");
        title = tr("  提示");
        break;
    case LANGUAGE_RUSSIAN:
        text = tr(" Загрузка данных...");
        title = tr("Подсказки");
        break;
    }
    if (label)
        label->setText(text);
    if (dialog)
        dialog->setTitle(title);
}

void RV279_MainWindow::on_languageChanged(LANGUAGE_NUM language)
{
    // Must come before applyLoadingTexts(), which reads m_language rather than the argument.
    m_language = language;
    setWindowTitle(g_xmlConfiguration.GetUIConfigureAttributes("64").APP_Name + " Tuning software");
    retranslatePages(language);
    switch (language) {
    case LANGUAGE_ENGLISH:
        applyLoadingTexts();
        m_dspLabel->setText("Pure processor switch:");
        qDebug() << "6";
        m_peqButton->setText(" PEQ");
        m_lrLinkButton->setText(" LR Link");
        for (int i = 0; i < kOutputs; ++i) {
            // Only a box still showing the Russian default is renamed, so a name typed by the user
            // survives the switch. The default goes through fittedName first because the box may
            // hold it shortened; compared at full length, a long default would never match.
            if (m_nameBoxes.text(i) == fittedName(m_outputNamesRussian[i])) {
                m_nameBoxes.setText(i, m_outputNamesEnglish[i]);
                setDelayPageName(i, m_outputNamesEnglish[i]);
            }
        }
        break;
    // Channel names are left alone here, so a later switch to English or Russian still recognises
    // the other language's defaults.
    case LANGUAGE_CHINESE:
        applyLoadingTexts();
        m_dspLabel->setText(QString::fromUtf8("纯处理器开关："));
        qDebug() << "7";
        break;
    case LANGUAGE_RUSSIAN:
        applyLoadingTexts();
        m_peqButton->setText(" PEQ");
        m_lrLinkButton->setText(QString::fromUtf8(" ЛП группа"));
        for (int i = 0; i < kOutputs; ++i) {
            if (m_nameBoxes.text(i) == fittedName(m_outputNamesEnglish[i])) {
                m_nameBoxes.setText(i, m_outputNamesRussian[i]);
                setDelayPageName(i, m_outputNamesRussian[i]);
            }
        }
        break;
    }
}

void RV279_MainWindow::scaleStyleSheets()
{
    // The base was recorded when the window was built.
    m_styleScaler.apply(&StyleSheetMap, width());
}

void RV279_MainWindow::resizeEvent(QResizeEvent* event)
{
    // Restyling and layout below can resize the window again; the flag makes such a nested event
    // return at once instead of repeating the work.
    if (m_resizing)
        return;
    m_resizing = true;
    KeyboardCloseRequest = true;
    // Must run before the sheets are read from StyleSheetMap further down, or they would keep the
    // previous width's sizes.
    scaleStyleSheets();
    // The same text at every width: only a sheet changed otherwise restyles.
    setStyleSheetIfChanged(this, windowSheet());
    Widget::resizeEvent(event);
    // Both flags are true at any width other than kDesignWidth.
    m_scaled = m_pageScaled = float(width()) / float(kDesignWidth) != 1.0f;
    // Hidden name groups take the sheets when they are shown.
    for (int i = 0; i < m_nameBoxes.size(); ++i) {
        restyleNameGroup(i, false);
        if (textedit* edit = m_nameBoxes.builtBox(i))
            edit->setScale(qreal(width()) / kDesignWidth);
    }
    for (int i = 0; i < 6 && i < m_channelButtons.size(); ++i) {
        PushButtonSwitch* b = m_channelButtons[i];
        // The value is read before the styles change and set again afterwards, so the button keeps
        // its state.
        const int value = b->value();
        b->setStyles(StyleSheetMap["WidgetNQGChBtn_ON"].arg(ChannelColors[i]), StyleSheetMap["WidgetNQGChBtn_OFF"]);
        b->setValue(uint8_t(value));
    }
    // The buttons past the sixth keep the looks they were built with, their
    // text scaled with the window as the others'.
    const double ratio = double(width()) / kDesignWidth;
    for (int i = 6; i < m_channelButtons.size(); ++i) {
        PushButtonSwitch* b = m_channelButtons[i];
        const int value = b->value();
        // The colour index wraps at CHANNEL_COUNT, so buttons beyond the colour table reuse its
        // first entries.
        b->setStyles(DialogFormSheets::scaled(g_channelButtonStyle.arg(ChannelColors[i % CHANNEL_COUNT]), ratio),
                     DialogFormSheets::scaled(channelButtonOffStyle(), ratio));
        b->setValue(uint8_t(value));
    }
    closeKeyboard();
    relayoutPagesAfterResize();
    m_scrollDownButton->hide();
    setFocus(Qt::OtherFocusReason);
    // Takes the focus a second time after 100 ms, when events queued by the resize have had time
    // to run. With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(100, this, [this]() { setFocus(Qt::OtherFocusReason); });
    m_resizing = false;
}

// Joins the sheets of the name editor, gain read-out and pen button, each scoped to an object
// name. Without the scope, a rule such as the one for QPushButton would reach every button under
// the window once it is in the window's sheet.
QString RV279_MainWindow::nameGroupSheet()
{
    const auto byName = [](const QString& sheet, const char* name) {
        return scopedStyleSheet(sheet, QLatin1Char('#') + QLatin1String(name));
    };
    return byName(StyleSheetMap.value("WidgetNQGFTextEdit"), kNameEditName)
           + byName(StyleSheetMap.value("WidgetNQGFLineEditGainChannel"), kGainReadoutName)
           + byName(QStringLiteral("QPushButton{border-image:url(:/res/img/K64_PC/edit_pen.png);}"
                                   "QPushButton:pressed{border-image:url(:/res/img/K64_PC/edit_pen_click.png);}"),
                    kNamePenName);
}

QString RV279_MainWindow::windowSheet()
{
    // The name groups' rules, less their sizes, read the same at every width.
    return StyleSheetMap.value("WidgetMain") + SheetFontSplit::kept(nameGroupSheet()).sheet();
}

// The editor may not be built yet and is then skipped, but a gain display must exist for the
// index. isHidden() is true only for a widget hidden itself, so one whose parent is not yet shown
// is still restyled.
void RV279_MainWindow::restyleNameGroup(int i, bool evenHidden)
{
    // Their looks are the window's sheet's: a new width changes their fonts.
    const SheetFontSplit split = SheetFontSplit::kept(nameGroupSheet());
    textedit* edit = m_nameBoxes.builtBox(i);
    if (edit && (evenHidden || !edit->isHidden()))
        split.applyTo(edit);
    if (evenHidden || !m_gainDisplays[i]->isHidden())
        split.applyTo(m_gainDisplays[i]);
}

// Encodes the name within the limit and decodes it again, giving the text an editor would show for
// it; a name too long for the field comes back shortened.
QString RV279_MainWindow::fittedName(const QString& name)
{
    // The editors keep what the amplifier's 20-byte name field holds.
    return DeviceTextCodec::decode(DeviceTextCodec::encodeLimited(name, 20));
}
