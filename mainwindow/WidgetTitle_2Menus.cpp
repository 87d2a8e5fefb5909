// The title bar's menus: presets, options and language, and the scenes.
#include "mainwindow/WidgetTitle_2.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/SharpPicture.h"
#include "widgets/SheetFontSplit.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>

// Scales the design sheet afresh from the current width at each call, so repeated resizes never
// build on an already scaled text. A bar 1800 wide gives a factor of 1.5. At the design width, or
// when no design sheet is found, the stored sheet is returned.
QString WidgetTitle_2::menuSheet() const
{
    // A menu drops down outside the window but grows with it as one: its
    // rows, padding and arrow by the window's factor, not only its font.
    const double f = width() / double(kDesignWidth);
    const QString design = designStyleSheets().value(QStringLiteral("WidgetTitleMenu"));
    // The exact comparison is sound here: 1200 / 1200.0 is exactly 1.
    if (f == 1 || design.isEmpty())
        return StyleSheetMap["WidgetTitleMenu"];
    QString sheet = DialogFormSheets::scaled(design, f);
    // Qt never draws a picture larger than it is; an SVG it draws at the
    // size given.
    static const QRegularExpression picture(QStringLiteral("url\\((:/res/img/[^)]+\\.png)\\)"));
    // Matches are taken from design while the edits go into sheet, so replacing text cannot upset
    // the iteration. This relies on scaled() leaving the picture paths as they are.
    QRegularExpressionMatchIterator it = picture.globalMatch(design);
    while (it.hasNext()) {
        const QString png = it.next().captured(1);
        const QString svg = SharpPicture::sourcePath(png);
        // A picture without an SVG keeps its PNG. replace() changes every occurrence at once, so a
        // path that matches again later simply finds nothing left to change.
        if (QFile::exists(svg))
            sheet.replace(png, svg);
    }
    return sheet;
}

void WidgetTitle_2::styleMenu(QMenu* menu, bool popupFlags)
{
    // Split, as it drops down; before the bar has its width, the store's.
    SheetFontSplit::setOwnSheet(menu, StyleSheetMap["WidgetTitleMenu"]);
    if (!popupFlags)
        return;
    // Restyled as it drops down, not at every step of a resize: its lengths
    // change with the width, which a font alone does not carry.
    connect(menu, &QMenu::aboutToShow, this, [this, menu]() { SheetFontSplit::setOwnSheet(menu, menuSheet()); });
    // setWindowFlags() replaces all the flags, so Qt::Popup has to be named again or the menu
    // would stop behaving as one. The translucent background keeps areas the sheet leaves
    // unpainted, such as outside rounded corners, from showing as a solid block.
    menu->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
}

// Creates menus and actions first, then styles, attaches and connects them. Call it once: a second
// call would make new menus and append six more entries to each scene list, while the connecting
// loop would still take the first six.
void WidgetTitle_2::buildMenus()
{
    m_presetsMenu = new QMenu(this);
    m_presetSaveAction = m_presetsMenu->addAction(tr("保存"));
    m_presetLoadAction = m_presetsMenu->addAction(tr("调用"));
    styleMenu(m_presetsMenu, true);
    m_presetsButton->setMenu(m_presetsMenu);
    connect(m_presetSaveAction, &QAction::triggered, this, &WidgetTitle_2::on_action_save);
    connect(m_presetLoadAction, &QAction::triggered, this, &WidgetTitle_2::on_action_call);

    m_optionsMenu = new QMenu(this);
    // Giving an action the menu as its parent settles ownership only; it appears in the menu just
    // when it is passed to addActions() below. The helper reads m_optionsMenu when called, so the
    // menu has to be created first.
    auto action = [this](const QString& text) { return new QAction(text, m_optionsMenu); };
    m_languageAction = action(tr("  语言"));
    m_factoryResetAction = action(tr("  恢复出厂设置"));
    m_bluetoothPinAction = action(tr("  Bluetooth PIN"));
    m_sensitivityAction = action(tr("  Sensitivity"));
    m_powerOnDelayAction = action(tr("  Power on delay"));
    m_noiseThresholdAction = action(tr("  噪声门阈值"));
    m_firmwareVersionAction = action(tr("  查看固件版本号"));
    m_softwareVersionAction = action(tr("  查看软件版本号"));
    // Children of the menu that no menu lists.
    m_firmwareUpgradeAction = action(tr("  固件升级"));
    m_karaokeAction = action(tr("  K歌宝"));
    m_noiseAction = action(tr("  静噪"));
    m_languageMenu = new QMenu(this);
    m_englishAction = m_languageMenu->addAction(QStringLiteral("  English"));
    m_russianAction = m_languageMenu->addAction(QStringLiteral("  中文"));
    // The order of this list is the order on screen, whatever the order of creation above.
    m_optionsMenu->addActions({m_languageAction, m_factoryResetAction, m_bluetoothPinAction,
                               m_sensitivityAction, m_powerOnDelayAction, m_noiseThresholdAction,
                               m_firmwareVersionAction, m_softwareVersionAction});
    // Hidden entries keep their place in the menu and their connections, so showing one later
    // needs no rebuilding.
    m_bluetoothPinAction->setVisible(false);
    m_powerOnDelayAction->setVisible(false);

    m_sceneMenu = new QMenu(this);
    m_sceneLoadAction = m_sceneMenu->addAction(tr(" 调用"));
    m_sceneSaveAction = m_sceneMenu->addAction(tr(" 保存"));
    m_importAction = m_sceneMenu->addAction(tr(" 导入"));
    m_exportAction = m_sceneMenu->addAction(tr(" 导出"));
    m_sceneLoadMenu = new QMenu(this);
    m_sceneSaveMenu = new QMenu(this);
    // n is the number shown to the user; its action lands at index n - 1 in both lists.
    for (int n = 1; n <= 6; ++n) {
        m_recallActions.append(m_sceneLoadMenu->addAction(QStringLiteral("  %1").arg(n)));
        m_storeActions.append(m_sceneSaveMenu->addAction(QStringLiteral("  %1").arg(n)));
    }
    m_sceneLoadAction->setMenu(m_sceneLoadMenu);
    m_sceneSaveAction->setMenu(m_sceneSaveMenu);
    // These two open from the title bar's buttons and are restyled at each opening, so they follow
    // the window's size. The scene menus below keep the sheet they get here.
    for (QMenu* m : {m_optionsMenu, m_languageMenu})
        styleMenu(m, true);
    for (QMenu* m : {m_sceneMenu, m_sceneLoadMenu, m_sceneSaveMenu})
        styleMenu(m, false);
    m_optionsButton->setMenu(m_optionsMenu);
    m_languageAction->setMenu(m_languageMenu);

    connect(m_languageAction, &QAction::triggered, this, &WidgetTitle_2::on_action_1);
    connect(m_factoryResetAction, &QAction::triggered, this, &WidgetTitle_2::on_action_2);
    connect(m_bluetoothPinAction, &QAction::triggered, this, &WidgetTitle_2::on_BluePin);
    connect(m_sensitivityAction, &QAction::triggered, this, &WidgetTitle_2::on_SenSivity);
    connect(m_powerOnDelayAction, &QAction::triggered, this, &WidgetTitle_2::on_PowerOnDelay);
    connect(m_noiseThresholdAction, &QAction::triggered, this, &WidgetTitle_2::on_action_11);
    connect(m_firmwareVersionAction, &QAction::triggered, this, &WidgetTitle_2::on_action_3);
    connect(m_softwareVersionAction, &QAction::triggered, this, &WidgetTitle_2::on_action_4);
    connect(m_karaokeAction, &QAction::triggered, this, &WidgetTitle_2::on_action_KGB);
    connect(m_noiseAction, &QAction::triggered, this, &WidgetTitle_2::on_action_12);
    connect(m_englishAction, &QAction::triggered, this, &WidgetTitle_2::on_action_6);
    connect(m_russianAction, &QAction::triggered, this, &WidgetTitle_2::on_action_7);
    connect(m_sceneLoadAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_1);
    connect(m_sceneSaveAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_2);
    connect(m_importAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_3);
    connect(m_exportAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_4);
    for (int i = 0; i < 6; ++i) {
        // i is captured by value, because the loop variable is gone by the time an entry is
        // chosen. Index 0 recalls scene 1 and index 5 scene 6. With this as the context object, Qt
        // drops the connection when the bar is destroyed, so the lambda cannot run on a dead
        // widget.
        connect(m_recallActions.at(i), &QAction::triggered, this, [this, i]() { recallScene(i + 1); });
        connect(m_storeActions.at(i), &QAction::triggered, this, [this, i]() { storeScene(i + 1); });
    }
}
