#pragma once
// Process settings made before the QApplication exists. Each is a default:
// a value the user has set in the environment is left as it is.
class StartupEnvironment {
public:
    // The program draws with the raster engine only. Qt's X11 OpenGL
    // integration loads a GL driver at the first window all the same
    // (about 100 ms and 50 MiB under a software GL), so it is turned off.
    static constexpr const char* kGlIntegration = "QT_XCB_GL_INTEGRATION";
    // Without TZ, the C library re-reads the zone file at every local-time
    // conversion, and Qt converts one for every picture a style sheet names.
    static constexpr const char* kTimeZone = "TZ";

    static void prepare();
};
