#pragma once
#include <QImage>
#include <QString>

class QWidget;

// Compares a rendered picture with the reference kept in tests/shots/<name>.png.
// With DSP_UPDATE_SHOTS=1 in the environment the reference is written instead.
// On a mismatch the rendered picture and a difference mask are written next to
// the test binary (<name>.actual.png, <name>.diff.png) to look at.
class ShotCompare
{
public:
    // True when the picture equals the reference pixel for pixel; otherwise
    // false with the reason in *why.
    static bool matches(const QImage& picture, const QString& name, QString* why);
    static bool matches(QWidget* widget, const QString& name, QString* why);

    // The bundled font at the program's 8 pt as the application font, as the
    // program starts with it, so that pictures show what a user sees.
    static void useProgramFont();

    static QString referencePath(const QString& name);
    static QString outputPath(const QString& name, const QString& suffix);
};

// QVERIFY2-style check for a test slot.
#define DSP_COMPARE_SHOT(pictureOrWidget, name)                                     \
    do {                                                                            \
        QString dspShotWhy;                                                         \
        QVERIFY2(ShotCompare::matches((pictureOrWidget), (name), &dspShotWhy),      \
                 qPrintable(dspShotWhy));                                           \
    } while (false)
