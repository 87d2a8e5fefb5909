/*
 * Checks a picture against a stored PNG, pixel for pixel. The widget overload grabs the widget
 * into an image and passes it to the image overload, which either rewrites the reference or loads
 * it and compares size before pixels. A failure puts its reason in *why, and comparison failures
 * also save pictures at the path outputPath builds.
 */
#include "ShotCompare.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QWidget>

namespace {

// matches reads pixels through QRgb pointers, which needs 32 bits a pixel in this layout.
// Converting both sides also stops a mere difference of storage format from counting as a
// difference of picture.
QImage normalised(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void ShotCompare::useProgramFont()
{
    // Registers the font files once per process; later calls just set the application font again.
    static bool added = false;
    if (!added) {
        added = true;
        for (const QString& f : QDir(QStringLiteral(":/res/font")).entryList({"*.ttf", "*.otf"}))
            QFontDatabase::addApplicationFont(QStringLiteral(":/res/font/") + f);
    }
    QFont font(QStringLiteral("Inter"));
    font.setPointSize(8);
    QApplication::setFont(font);
}

QString ShotCompare::referencePath(const QString& name)
{
    return QStringLiteral(DSP_SHOT_REF_DIR "/") + name + QStringLiteral(".png");
}

QString ShotCompare::outputPath(const QString& name, const QString& suffix)
{
    // mkpath creates missing parents and succeeds when the directory exists, so a caller can save
    // to the result at once.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    QDir().mkpath(dir);
    return dir + '/' + name + suffix;
}

bool ShotCompare::matches(QWidget* widget, const QString& name, QString* why)
{
    if (!widget) {
        *why = QStringLiteral("no widget for shot ") + name;
        return false;
    }
    return matches(widget->grab().toImage(), name, why);
}

bool ShotCompare::matches(const QImage& picture, const QString& name, QString* why)
{
    const QImage actual = normalised(picture);
    const QString refPath = referencePath(name);
    // An unset or non-numeric variable reads as 0 and leads to a comparison. The writing branch
    // returns before any reference is loaded.
    if (qEnvironmentVariableIntValue("DSP_UPDATE_SHOTS") == 1) {
        QDir().mkpath(QFileInfo(refPath).absolutePath());
        if (!actual.save(refPath, "PNG")) {
            *why = QStringLiteral("cannot write reference ") + refPath;
            return false;
        }
        return true;
    }
    const QImage reference(refPath);
    // A null image means a missing file as well as one that cannot be decoded.
    if (reference.isNull()) {
        actual.save(outputPath(name, QStringLiteral(".actual.png")), "PNG");
        *why = QStringLiteral("no reference %1 (DSP_UPDATE_SHOTS=1 writes it)").arg(refPath);
        return false;
    }
    const QImage expected = normalised(reference);
    // The loop below indexes both images with the bounds of actual, so equal sizes are its
    // precondition.
    if (expected.size() != actual.size()) {
        actual.save(outputPath(name, QStringLiteral(".actual.png")), "PNG");
        *why = QStringLiteral("%1: size %2x%3, reference %4x%5")
                   .arg(name).arg(actual.width()).arg(actual.height())
                   .arg(expected.width()).arg(expected.height());
        return false;
    }
    // The mask starts black and gets magenta where pixels differ. There is no tolerance: one step
    // in one channel, alpha included, counts.
    QImage diff(actual.size(), QImage::Format_ARGB32);
    diff.fill(Qt::black);
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (a[x] != e[x]) {
                ++differing;
                d[x] = qRgb(255, 0, 255);
            }
        }
    }
    if (differing == 0)
        return true;
    actual.save(outputPath(name, QStringLiteral(".actual.png")), "PNG");
    diff.save(outputPath(name, QStringLiteral(".diff.png")), "PNG");
    *why = QStringLiteral("%1: %2 pixels differ from %3 (see %4)")
               .arg(name).arg(differing).arg(refPath, outputPath(name, QStringLiteral(".diff.png")));
    return false;
}
