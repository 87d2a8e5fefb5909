#pragma once

#include "widgets/Dialog.h"

#include <QString>

class LineEdit;
class ProgressBar;
class PushButtonSystem;
class QTimer;

// The user-interface side of a firmware update: the user picks a ".bin"
// file (the last one is remembered in "Setting.ini" in the temporary
// folder), Upgrade announces the request and a simulated progress runs
// until the owner reports the outcome with showUpgradeResult.
class DialogUpgradeV2 : public Dialog {
    Q_OBJECT
public:
    explicit DialogUpgradeV2(QWidget* parent = nullptr);

    void setup(int x, int y, int width, int height);
    void resetState(bool enableUpgrade);
    QString filePath() const { return m_filePath; }
    void showUpgradeResult(int result);
    void retranslate(int language);

    // File selection without the file dialog (a null path: cancelled).
    void applyChosenFile(const QString& path);
    static QString settingsPath();
    int progressValue() const;
    PushButtonSystem* upgradeButton() const { return m_buttonUpgrade; }
    PushButtonSystem* chooseButton() const { return m_buttonChoose; }
    QString pathText() const;

signals:
    void UpgradeClicked();

public slots:
    void on_pushbuttonFileChooseClick();
    void on_pushbuttonUpgradeClick();
    void onTimerOut();
    void clearData();

private:
    void setButtonsEnabled(bool on);

    PushButtonSystem* m_buttonChoose;
    PushButtonSystem* m_buttonUpgrade;
    PushButtonSystem* m_buttonCancel;
    LineEdit* m_editPath;
    ProgressBar* m_progress;
    QString m_filePath;
    QTimer* m_progressTimer;
    int m_language = 1;
};
