/*
 * Runs Qt's file dialog for loading or saving and returns the path. When saving, accept completes
 * the typed name before the base class checks it, and savePath applies the suffix once more to the
 * result.
 */
#include "widgets/ModeFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

ModeFileDialog::ModeFileDialog(QWidget* parent, const QString& caption, QFileDialog::AcceptMode mode)
    : QFileDialog(parent, caption)
{
    // accept looks up a child widget that only Qt's own dialog has, so the native one is turned
    // off first.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) {
        // Saving must allow names that do not exist yet.
        setFileMode(QFileDialog::AnyFile);
        setNameFilter(QString::fromLatin1(kSaveFilter));
    } else {
        setFileMode(QFileDialog::ExistingFile);
        setNameFilter(QString::fromLatin1(kLoadFilter));
    }
}

// "Rock" becomes "Rock.dat", "Rock.DAT" stays, and "Rock.sce" becomes "Rock.sce.dat".
QString ModeFileDialog::withDatSuffix(const QString& path)
{
    if (path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(".dat");
}

QString ModeFileDialog::chosenPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void ModeFileDialog::accept()
{
    // The suffix goes on before the base class looks at the name, so its
    // overwrite question is about the file that will really be written.
    if (acceptMode() == QFileDialog::AcceptSave) {
        // Finds the name field by its object name inside Qt's dialog; if it is not there, the name
        // goes on unchanged.
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            const QString typed = edit->text().trimmed();
            // A folder typed in is opened by the base class, not saved to.
            const bool folder = typed.endsWith(QLatin1Char('/'))
                                || QFileInfo(directory(), typed).isDir();
            if (!typed.isEmpty() && !folder)
                edit->setText(withDatSuffix(typed));
        }
    }
    QFileDialog::accept();
}

QString ModeFileDialog::openPath(QWidget* parent, const QString& caption)
{
    ModeFileDialog dialog(parent, caption, QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}

QString ModeFileDialog::savePath(QWidget* parent, const QString& caption)
{
    ModeFileDialog dialog(parent, caption, QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString path = dialog.chosenPath();
    // Covers a name that accept could not complete; one that already has the suffix is not
    // changed. An empty path stays empty instead of turning into ".dat".
    return path.isEmpty() ? path : withDatSuffix(path);
}
