#pragma once
// Changes the amplifier's Bluetooth PIN. The entry starts empty (no PIN is
// built in or shown), OK takes one to four printable ASCII characters, and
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
    QString pin() const;
    LineEdit* pinEdit() const { return m_edit; }
    PushButtonSystem* okButton() const { return m_ok; }
    PushButtonSystem* cancelButton() const { return m_cancel; }

signals:
    void evt_dataChanged(RequestData* data);
    // The PIN the user accepted and that was sent.
    void evt_pinAccepted(const QString& pin);

private slots:
    void on_pinEdited(const QString& text);
    void on_okClicked();
    void on_cancelClicked();

private:
    Label* m_caption = nullptr;
    LineEdit* m_edit = nullptr;
    PushButtonSystem* m_ok = nullptr;
    PushButtonSystem* m_cancel = nullptr;
};
