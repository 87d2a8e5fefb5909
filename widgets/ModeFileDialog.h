#pragma once
// File chooser for mode (preset) files. Qt's own dialog on every platform, so
// the filters match names case-insensitively on Linux too; a name saved under
// always ends in ".dat", and the overwrite question is asked of that name.
#include <QFileDialog>

class ModeFileDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr const char* kLoadFilter = "DATA (*.dat *.sce)";
    static constexpr const char* kSaveFilter = "DATA (*.dat)";

    ModeFileDialog(QWidget* parent, const QString& caption, QFileDialog::AcceptMode mode);

    // The chosen path, or the empty text when the user cancelled.
    static QString openPath(QWidget* parent, const QString& caption);
    static QString savePath(QWidget* parent, const QString& caption);
    // path with ".dat" appended unless it already ends in ".dat" (any case).
    static QString withDatSuffix(const QString& path);

    QString chosenPath() const;

public slots:
    void accept() override;
};
