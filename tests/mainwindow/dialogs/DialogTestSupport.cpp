#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace DialogTestSupport {
void loadResources()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    loadStyleSheets();
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
}

void useLanguage(int language)
{
    static QTranslator english;
    static QTranslator russian;
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::removeTranslator(&russian);
    if (language == 0 && english.load(QStringLiteral(":/res/tr/english2.qm")))
        QCoreApplication::installTranslator(&english);
    if (language == 2 && russian.load(QStringLiteral(":/res/tr/Russian.qm")))
        QCoreApplication::installTranslator(&russian);
}

void saveShot(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(DSP_SHOT_DIR "/shots");
    QDir().mkpath(dir);
    widget->ensurePolished();
    widget->grab().save(dir + '/' + name + QStringLiteral(".png"));
}
}  // namespace DialogTestSupport
