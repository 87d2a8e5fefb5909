/*
 * Offers a short PIN entry with OK and Cancel and sends the accepted PIN as a request. A PIN set
 * from outside stands in the entry as dots while m_knownPinShown is up; the event filter sees
 * keys, input-method commits and drops before the entry does and empties it ahead of the first
 * real edit, and the textEdited slot catches edits that took another way. Text changes pass
 * through isAcceptablePin() to switch OK, and the click tests the PIN again before anything is
 * emitted.
 */
#include "mainwindow/dialogs/DialogBluetoothPin.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/Label.h"
#include "widgets/LineEdit.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>
#include <QInputMethodEvent>
#include <QKeyEvent>

using DialogStyles::byLanguage;
using DialogStyles::px;

DialogBluetoothPin::DialogBluetoothPin(int language, bool scaled, QWidget* parent) : DialogReset(parent)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    qDebug() << "on_BluePin--------";
    DialogStyles::setupFrame(this, byLanguage(language, QStringLiteral("   Bluetooth PIN"), QStringLiteral("   BLUETOOTH ПИН")),
                             335, 194, scaled);
    m_caption = new Label(this);
    Label::setup(m_caption, byLanguage(language, QStringLiteral("CHANGE BLUETOOTH PIN"), QStringLiteral("ИЗМЕНИТЬ BLUETOOTH ПИН")),
                 px(1, scaled), px(60, scaled), px(333, scaled), px(20, scaled), StyleSheetMap["WidgetDlgResetLabel"]);
    m_caption->setAlignment(Qt::AlignCenter);

    m_edit = new LineEdit(this);
    LineEdit::setup(m_edit, px(127, scaled), px(86, scaled), px(100, scaled), px(20, scaled),
                    StyleSheetMap["WidgetDlgLineEdit"]);
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMaxLength(4);

    m_ok = new PushButtonSystem(this);
    PushButtonSystem::setup(m_ok, byLanguage(language, tr("确认"), QStringLiteral("OK")), px(33, scaled),
                            px(137, scaled), px(120, scaled), px(26, scaled), StyleSheetMap["WidgetDlgButton"]);
    m_cancel = new PushButtonSystem(this);
    PushButtonSystem::setup(m_cancel, byLanguage(language, tr("取消"), QStringLiteral("Отмена")),
                            px(176, scaled), px(137, scaled), px(120, scaled), px(26, scaled),
                            StyleSheetMap["WidgetDlgButton"]);
    // The entry starts empty and textChanged comes only with a change, so OK has to be switched
    // off by hand here.
    m_ok->setEnabled(false);
    connect(m_edit, &QLineEdit::textChanged, this, &DialogBluetoothPin::on_pinEdited);
    // textEdited reports the user's edits only, not setText() or clear(), so filling in the known
    // PIN does not drop it again.
    connect(m_edit, &QLineEdit::textEdited, this, &DialogBluetoothPin::on_pinTyped);
    m_edit->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &DialogBluetoothPin::on_okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &DialogBluetoothPin::on_cancelClicked);
}

bool DialogBluetoothPin::isAcceptablePin(const QString& pin)
{
    // Printable ASCII is one byte in the amplifier's encoding: four characters
    // fill the four bytes and none is cut in half.
    if (pin.isEmpty() || pin.size() > 4)
        return false;
    // Tests UTF-16 units: "12 4" passes, as a space is 0x20, while a tab (0x09) or "é" (0xE9) is
    // refused.
    for (const QChar c : pin)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

void DialogBluetoothPin::setKnownPin(const QString& pin)
{
    m_edit->setEchoMode(QLineEdit::Password);
    // Fires textChanged, so OK comes on at once for an acceptable PIN and can confirm it unedited.
    // The dots are set first, so the PIN is not drawn as text.
    m_edit->setText(pin);
    m_edit->selectAll();
    m_knownPinShown = true;
}

void DialogBluetoothPin::startNewPin()
{
    // Once a new PIN has begun, later edits must pass untouched, or each typed character would
    // erase the ones before it.
    if (!m_knownPinShown)
        return;
    m_knownPinShown = false;
    // Emptied before the echo mode changes: the other way round, the known PIN would stand there
    // as plain text. The clearing also turns OK off until something acceptable is typed.
    m_edit->clear();
    m_edit->setEchoMode(QLineEdit::Normal);
}

bool DialogBluetoothPin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && m_knownPinShown) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste)
                || key->matches(QKeySequence::Cut) || (!text.isEmpty() && text.at(0).isPrint()))
                startNewPin();
        } else if (event->type() == QEvent::InputMethod) {
            // Text still being composed commits nothing, so the known PIN stays until characters
            // really arrive.
            if (!static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
                startNewPin();
        } else if (event->type() == QEvent::Drop) {
            startNewPin();
        }
    }
    // The event still reaches the entry: typing 7 over the known PIN leaves just "7", and
    // Backspace leaves it empty.
    return DialogReset::eventFilter(watched, event);
}

// An edit that came another way (a menu's paste) met the known PIN: the
// entry starts afresh rather than show what is left of it.
void DialogBluetoothPin::on_pinTyped()
{
    // Does nothing when the filter has already dropped the known PIN. Otherwise the whole entry
    // goes, the pasted text included.
    startNewPin();
}

QString DialogBluetoothPin::pin() const
{
    return m_edit->text();
}

void DialogBluetoothPin::on_pinEdited(const QString& text)
{
    m_ok->setEnabled(isAcceptablePin(text));
}

void DialogBluetoothPin::on_okClicked()
{
    const QString p = pin();
    if (!isAcceptablePin(p))
        return;
    qDebug() << "确认更改蓝牙PIN-------";
    emit evt_dataChanged(DialogRequests::bluetoothPin(p));
    emit evt_pinAccepted(p);
    accept();
}

void DialogBluetoothPin::on_cancelClicked()
{
    qDebug() << "取消PIN-------";
    reject();
}
