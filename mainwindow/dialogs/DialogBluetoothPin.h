#pragma once
// Changes the amplifier's Bluetooth PIN. The entry holds the PIN as last
// known, as dots (no PIN is built in or shown); the first edit starts a new
// PIN, shown as typed. OK takes one to four printable ASCII characters, and
// the PIN never reaches the log.
#include "widgets/DialogReset.h"

struct RequestData;
class Label;
class LineEdit;
class PushButtonSystem;

class DialogBluetoothPin : public DialogReset {
    Q_OBJECT
public:
    DialogBluetoothPin(int language, bool scaled, QWidget* parent = nullptr);

    static bool isAcceptablePin(const QString& pin);
    // Puts the PIN as last known in the entry, where OK keeps it.
    void setKnownPin(const QString& pin);
    bool showsKnownPin() const { return m_knownPinShown; }
    QString pin() const;
    LineEdit* pinEdit() const { return m_edit; }
    PushButtonSystem* okButton() const { return m_ok; }
    PushButtonSystem* cancelButton() const { return m_cancel; }

signals:
    void evt_dataChanged(RequestData* data);
    // The PIN the user accepted and that was sent.
    void evt_pinAccepted(const QString& pin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_pinEdited(const QString& text);
    void on_pinTyped();
    void on_okClicked();
    void on_cancelClicked();

private:
    // Drops the known PIN from the entry before an edit lands in it, so
    // that no part of it is ever shown as text.
    void startNewPin();

    bool m_knownPinShown = false;
    Label* m_caption = nullptr;
    LineEdit* m_edit = nullptr;
    PushButtonSystem* m_ok = nullptr;
    PushButtonSystem* m_cancel = nullptr;
};
