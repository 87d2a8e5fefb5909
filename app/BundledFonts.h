#pragma once
// The program's text face, Inter Regular and Medium, bundled in the
// resources. The system's fonts are read anyway (the other weights come from
// there): a bundled face is loaded only where the system has no copy of the
// very same file.
#include <QString>
#include <QVector>

class BundledFonts {
public:
    // Which bundled faces the system already holds, in the order load()
    // takes them. Fontconfig and file reads only: it may run on any thread,
    // before the application exists.
    struct Plan {
        QVector<bool> onSystem;
    };
    static Plan plan();

    // Makes both faces available; returns the Regular face's family, empty
    // when it is not available.
    static QString load();
    static QString load(const Plan& plan);
    // The bundled file is the system's one: same size, same header and table
    // directory (which holds every table's checksum).
    static bool sameFont(const QString& systemPath, const QString& resourcePath);
};
