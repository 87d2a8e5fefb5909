#include "mainwindow/dialogs/DialogMode.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/Label.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/SheetChange.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QMessageBox>
#include <QSplitter>
#include <QTreeView>
#include <QWidget>

namespace {
const int kSlotX[6] = {21, 75, 129, 182, 236, 290};
const char kSlotOn[] =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_M1_but_click1.png);color:rgba(255, 255, 255, 1);}";
const char kSlotOff[] =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_M1_but1.png);color:rgba(255, 255, 255, 1);}"
    "QPushButton:hover{border-image:url(:/res/img/K64_PC/btn_M1_but_move1.png);color:rgba(255, 255, 255, 1);}";

// Qt's own file dialog in the dialogs' look and in the size of the form of
// the dialog that opens it (its overwrite question, a child, with it), its
// details list sized so that size, type and date show whole and the name
// takes what is left.
void styleFileDialog(QFileDialog& dialog, double form)
{
    dialog.setStyleSheet(DialogFormSheets::sheet(QStringLiteral("WidgetDlgMain"), form)
                         + DialogFormSheets::sheet(QStringLiteral("WidgetDlgFile"), form));
    dialog.resize(int(760 * form), int(460 * form));
    // The places list as wide as its longest name in the form's text.
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter) {
        places->ensurePolished();
        const int wide = places->sizeHintForColumn(0) + 2 * places->frameWidth() + int(8 * form);
        splitter->setSizes({wide, dialog.width() - wide});
    }
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}
}  // namespace

DialogMode::DialogMode(QWidget* parent) : Dialog(parent)
{
    // The description gives this label black text; the rule it draws takes
    // the divider look, readable on the dark panel.
    m_slotCaption = new Label(this);
    Label::setup(m_slotCaption, QString(), 20, 55, 220, 15, StyleSheetMap["WidgetDlgResetLabel"]);
    m_separator = new Label(this);
    Label::setup(m_separator, QString(), 9, 132, 340, 1,
                 DialogStyles::labelStyle(QStringLiteral("DialogModeLabel")) + DialogStyles::dividerStyle());
    m_fileCaption = new Label(this);
    Label::setup(m_fileCaption, QString(), 20, 151, 200, 15, StyleSheetMap["WidgetDlgResetLabel"]);
    m_hint = new Label(this);
    Label::setup(m_hint, QStringLiteral("请点击输入输出设置按钮加载数据"), 20, 173, 200, 35,
                 QStringLiteral("QLabel{color:red;}"));
    m_hint->setWordWrap(true);
    m_hint->hide();

    const QStringList names = {tr("M1"), tr("M2"), tr("M3"), tr("M4"), tr("M5"), tr("M6")};
    for (int i = 0; i < 6; ++i) {
        auto* b = new PushButtonChoose(this);
        PushButtonChoose::setup(b, names.at(i), kSlotX[i], 84, 48, 36, QString::fromLatin1(kSlotOn),
                                QString::fromLatin1(kSlotOff), i + 1);
        connect(b, &PushButtonChoose::evt_click, this, &DialogMode::on_modeClick);
        m_slots.append(b);
    }
    m_marked = m_slots.first();

    m_fileButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_fileButton, QString(), 230, 172, 88, 30, StyleSheetMap["WidgetDlgModeButton"]);
    // Its folder glyph comes from an image as large as the large form
    // draws it: an icon is never scaled up.
    QIcon folder(QStringLiteral(":/res/img/K64_PC/folder.png"));
    folder.addFile(QStringLiteral(":/res/img/K64_PC/folder@2x.png"));
    m_fileButton->setIcon(folder);
    connect(m_fileButton, &QPushButton::clicked, this, &DialogMode::on_click);
    m_fileButton->setEnabled(true);
}

void DialogMode::setup(int kind, int slot, const QString& title, const QString& slotCaption,
                       const QString& fileCaption, const QString& fileButtonText, int width, int height,
                       const QString& styleSheet)
{
    resize(width, height);
    m_kind = kind;
    if (kind == MODE_DIALOG_LOAD) {
        m_hint->hide();
        m_fileButton->setEnabled(true);
    }
    setupTitleBar();
    setTitle(title);
    setStyleSheet(styleSheet);
    m_slotCaption->setText(slotCaption);
    m_fileCaption->setText(fileCaption);
    m_fileButton->setText(fileButtonText);
    m_marked->setOff();
    m_marked = slot >= 2 && slot <= 6 ? m_slots.at(slot - 1) : m_slots.first();
    m_marked->setOn();
}

void DialogMode::connectSlotButtons(int slot)
{
    for (PushButtonChoose* b : m_slots) {
        disconnect(b, &PushButtonChoose::evt_click, this, &DialogMode::on_modeClick);
        connect(b, &PushButtonChoose::evt_click, this, &DialogMode::on_modeClick);
    }
    for (PushButtonChoose* b : m_slots)
        b->setOff();
    if (slot >= 1 && slot <= 6) {
        m_marked = m_slots.at(slot - 1);
        m_marked->setOn();
    }
}

void DialogMode::applyScale(bool scaled)
{
    const double f = scaled ? 1.5 : 1.0;
    setLargeFormFactor(1.5);
    auto s = [f](int v) { return int(v * f); };
    for (int i = 0; i < m_slots.size(); ++i)
        m_slots.at(i)->setGeometry(s(kSlotX[i]), s(84), s(48), s(36));
    m_fileButton->setGeometry(s(230), s(172), s(88), s(30));
    m_slotCaption->setGeometry(s(20), s(55), s(220), s(15));
    m_fileCaption->setGeometry(s(20), s(151), s(200), s(15));
    // The rule between the two rows grows with them: left at the design
    // place it cut through the enlarged slot buttons.
    m_separator->setGeometry(s(9), s(132), s(340), s(1));
}

void DialogMode::setInputLoaded(bool loaded)
{
    m_inputLoaded = loaded;
    if (loaded && m_outputLoaded) {
        m_hint->hide();
        m_fileButton->setEnabled(true);
    }
}

void DialogMode::setOutputLoaded(bool loaded)
{
    m_outputLoaded = loaded;
    if (loaded && m_inputLoaded) {
        m_hint->hide();
        m_fileButton->setEnabled(true);
    }
}

void DialogMode::retranslateHint(int language)
{
    if (m_hint)
        m_hint->setText(language == 0 ? QStringLiteral("Please click the input/output setting button to load data")
                                      : QStringLiteral("请点击输入输出设置按钮加载数据"));
}

void DialogMode::clearLoaded()
{
    m_inputLoaded = false;
    m_outputLoaded = false;
    m_hint->show();
    m_fileButton->setEnabled(false);
}

QString DialogMode::withDatSuffix(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".dat");
}

QString DialogMode::loadFilter()
{
    return QStringLiteral("DATA(*.dat *.sce)");
}

QString DialogMode::saveFilter()
{
    // A filter list ending in ";" matches no file name on every platform but one.
    return QStringLiteral("DATA(*.dat)");
}

PushButtonChoose* DialogMode::slotButton(int slot) const
{
    return slot >= 1 && slot <= m_slots.size() ? m_slots.at(slot - 1) : nullptr;
}

void DialogMode::resizeEvent(QResizeEvent* event)
{
    // In the sizes of the dialog's form, whatever the window's width.
    PushButtonSystem::applyStyle(m_fileButton, formSheet("WidgetDlgModeButton"));
    for (PushButtonChoose* b : m_slots)
        PushButtonChoose::setStyles(b, formSheet("WidgetDlgM1_ON"), formSheet("WidgetDlgM1_OFF"));
    if (titleLabel())
        setStyleSheetIfChanged(titleLabel(), formSheet("WidgetDlgResetLabel"));
    QWidget::resizeEvent(event);
}

void DialogMode::on_modeClick()
{
    auto* b = qobject_cast<PushButtonChoose*>(sender());
    if (!b)
        return;
    m_marked->setOff();
    m_marked = b;
    m_marked->setOn();
    emit evt_modeClick(b->tag());
}

QString DialogMode::chooseFile()
{
    const bool load = m_kind == MODE_DIALOG_LOAD;
    QFileDialog dialog(this, load ? tr("选择") : tr("保存"), QString(), load ? loadFilter() : saveFilter());
    dialog.setObjectName(QStringLiteral("modeFileDialog"));
    styleFileDialog(dialog, formFactor());
    if (load) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog's overwrite question then covers the name that is saved.
        dialog.setDefaultSuffix(QStringLiteral("dat"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().first();
    if (load)
        return chosen;
    const QString final = withDatSuffix(chosen);
    // A name with another suffix gets ".dat" after the question was asked:
    // ask again for the name that is written.
    if (final != chosen && QFileInfo::exists(final)) {
        const auto answer = QMessageBox::question(this, tr("保存"),
                                                  tr("%1 already exists.\nDo you want to replace it?")
                                                      .arg(QFileInfo(final).fileName()));
        if (answer != QMessageBox::Yes)
            return QString();
    }
    return final;
}

void DialogMode::on_click()
{
    if (m_kind != MODE_DIALOG_LOAD && m_kind != MODE_DIALOG_SAVE) {
        close();
        return;
    }
    const QString path = chooseFile();
    emit evt_click(path);
    close();
}
