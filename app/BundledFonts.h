#pragma once
// The program's text face, Inter Regular and Medium, bundled in the
// resources. The system's fonts are read anyway (the other weights come from
// there): a bundled face is loaded only where the system has no copy of the
// very same file.
#include <QString>

class BundledFonts {
public:
    // Makes both faces available; returns the Regular face's family, empty
    // when it is not available.
    static QString load();
    // The bundled file is the system's one: same size, same header and table
    // directory (which holds every table's checksum).
    static bool sameFont(const QString& systemPath, const QString& resourcePath);
};
