#pragma once
// Where a preset goes to or comes from: one of the amplifier's six slots
// (M1..M6) or a mode file on the PC. The dialog only reports the choice.
#include "widgets/Dialog.h"

#include <QList>

class Label;
class PushButtonChoose;
class PushButtonSystem;

enum ModeDialogKind : int {
    MODE_DIALOG_LOAD = 0x5501,
    MODE_DIALOG_SAVE = 0x5502,
};

class DialogMode : public Dialog {
    Q_OBJECT
public:
    explicit DialogMode(QWidget* parent = nullptr);

    void setup(int kind, int slot, const QString& title, const QString& slotCaption, const QString& fileCaption,
               const QString& fileButtonText, int width, int height, const QString& styleSheet);
    void connectSlotButtons(int slot);
    void applyScale(bool scaled);

    // Never called by the program; kept with the hint they drive.
    void setInputLoaded(bool loaded);
    void setOutputLoaded(bool loaded);
    void retranslateHint(int language);
    void clearLoaded();

    // A mode-file name as it is saved: ".dat" appended unless the name ends
    // in it (in any case).
    static QString withDatSuffix(const QString& path);
    static QString loadFilter();
    static QString saveFilter();

    int kind() const { return m_kind; }
    PushButtonChoose* slotButton(int slot) const;
    PushButtonChoose* markedSlotButton() const { return m_marked; }
    PushButtonSystem* fileButton() const { return m_fileButton; }
    Label* slotCaption() const { return m_slotCaption; }
    Label* fileCaption() const { return m_fileCaption; }
    Label* separator() const { return m_separator; }
    Label* hintLabel() const { return m_hint; }

signals:
    void evt_click(QString str);
    void evt_modeClick(int num);

public slots:
    void on_click();
    void on_modeClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString chooseFile();

    int m_kind = 0;
    Label* m_slotCaption = nullptr;
    Label* m_separator = nullptr;
    Label* m_fileCaption = nullptr;
    QList<PushButtonChoose*> m_slots;
    PushButtonChoose* m_marked = nullptr;
    PushButtonSystem* m_fileButton = nullptr;
    Label* m_hint = nullptr;
    bool m_inputLoaded = false;
    bool m_outputLoaded = false;
};
