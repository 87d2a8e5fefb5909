#include "app/BundledFonts.h"
#include "app/FirmwareVersionText.h"
#include "app/GlobalFlags.h"
#include "app/SingleInstanceGuard.h"
#include "app/StartupEnvironment.h"
#include "app/StartupPictures.h"
#include "app/StartupTask.h"
#include "communication/records/RecordMetaTypes.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "device/DeviceEnvironment.h"
#include "device/DeviceLinkStartup.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/StyleSheetScaler.h"
#include <QApplication>
#include <QFont>
#include <QDebug>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <clocale>
#include <cstring>

namespace {
const char* const kInstanceKey = "R310-ZQ-6DSP";

void loadApplicationFont(const BundledFonts::Plan& plan)
{
    const QString family = BundledFonts::load(plan);
    if (family.isEmpty())
        return;
    QFont font(family);
    font.setPointSize(8);
    QApplication::setFont(font);
}

// Qt's X11 connection takes DESKTOP_STARTUP_ID out of the environment as it
// starts, and the C library does not guard readers of the environment against
// that. A platform plugin path of its own makes the application add a library
// path, and so rescan the plugin lists a decoding thread reads. In either case
// the start's threads end before the application is made.
bool threadsEndBeforeApplication(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID") || qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        return true;
    return std::any_of(argv + 1, argv + argc, [](const char* arg) {
        return std::strcmp(arg, "-platformpluginpath") == 0 || std::strcmp(arg, "--platformpluginpath") == 0;
    });
}

bool anyWindowVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
}

// Shows the window and runs the event loop until the last window closes. A
// close that arrives while the window is being shown (before the loop runs)
// asks for a quit that no loop receives: the program then ends here instead
// of running on without a window.
int runWindow(QApplication& app, QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
    if (!anyWindowVisible())
        return 0;
    return app.exec();
}
}

int main(int argc, char* argv[])
{
    StartupEnvironment::prepare();
    // What the application object does first, done before the threads below
    // start: the locale, and this thread known to Qt as its main one.
    std::setlocale(LC_ALL, "");
    QThread::currentThread();
    // The parts of the start that need no application run beside its
    // making: the font check (fontconfig reads its whole setup) and the style
    // sheets and the pictures of the first paint on threads of their own, the
    // XML description here.
    BundledFonts::Plan fonts;
    StartupPictures pictures;
    StartupTask fontCheck([&fonts]() { fonts = BundledFonts::plan(); });
    StartupTask sheets([]() {
        loadStyleSheets();
        StyleSheetScaler::preload(StyleSheetMap);
    });
    StartupPictures::prepare();
    StartupTask pictureDecode([&pictures]() { pictures = StartupPictures::decode(StartupPictures::paths()); });
    g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
    if (threadsEndBeforeApplication(argc, argv)) {
        fontCheck.wait();
        sheets.wait();
        pictureDecode.wait();
    }

    QApplication app(argc, argv);
    fontCheck.wait();
    sheets.wait();
    pictureDecode.wait();
    pictures.install();
    // The two USB loops live on the global pool for the whole run.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
    loadApplicationFont(fonts);
    // The locale codec stays the system's (UTF-8), so file paths keep working;
    // the amplifier's own texts convert through DeviceTextCodec.
    registerRecordMetaTypes();

    // What the device layer reads of the rest of the program; set before its
    // thread starts. The description is read-only from here on.
    const QString firmwareVersion = g_xmlConfiguration.GetDevAttributes("64").FirmwareVersion;
    DeviceEnvironment::setFirmwareVersionSource([firmwareVersion]() { return firmwareVersion; });
    DeviceEnvironment::setInputViewSource([]() { return InputViewFlag.load(); });
    DeviceEnvironment::setAuxVersionSink([](const QString& text) { FirmwareVersionText::set(text); });
    DeviceLinkStartup::start();

    int exitCode = 0;
    {
        RV279_MainWindow window;
        DeviceLinkStartup::wireWindow(&window);
        SingleInstanceGuard guard(kInstanceKey);
        switch (guard.acquire()) {
        case SingleInstanceGuard::AnotherRunning:
            qDebug() << "Another instance is already running!";
            exitCode = 0;
            break;
        case SingleInstanceGuard::CreateFailed:
            qDebug() << "Unable to create shared memory.";
            exitCode = 1;
            break;
        case SingleInstanceGuard::Acquired:
            exitCode = runWindow(app, window);
            break;
        }
        // Device link first (also on the refusal paths): the HID loops run on
        // the global pool, which the application object waits for.
        DeviceLinkStartup::shutdown();
    }
    return exitCode;
}
