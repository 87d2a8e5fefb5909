// A small window with one channel's EQ graph at its starting bands, to drag
// the markers by hand. With --png FILE it renders the graph (a few bands
// raised, two overlay channels) into FILE and exits.
#include "EqChannelFixture.h"

#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "eq/OverlayChannelList.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char* argv[])
{
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
    QApplication app(argc, argv);
    loadStyleSheets();
    for (int c = 1; c <= 17; ++c)
        createDefaultChannel(c);

    QWidget window;
    window.setStyleSheet(QStringLiteral("background-color:#0C101B;"));
    window.resize(939, 196);
    WidgetCurve curve(1, &window);
    curve.move(8, 8);
    const QStringList args = app.arguments();
    const int png = args.indexOf(QStringLiteral("--png"));
    if (png < 0) {
        window.show();
        return app.exec();
    }

    CurveDataManager* m = CurveDataManager::instance();
    m->updateBand(1, 8, peakBand(80, 6, 1.5f));
    m->updateBand(1, 18, peakBand(1000, -4.5f));
    m->updateBand(1, 24, peakBand(4000, 9));
    m->updateBand(1, 25, peakBand(5000, 9));
    m->updateBand(1, BAND_KEY_HPF, crossoverBand(EQ_HPF_24, 40, 0.5f));
    m->updateBand(1, BAND_KEY_LPF, crossoverBand(EQ_LPF_12, 16000));
    WidgetCurve three(3), five(5);
    m->updateBand(3, 12, peakBand(200, 4, 1));
    m->updateBand(5, 28, peakBand(10000, -8, 2));
    OverlayChannelList = {3, 5};
    if (args.contains(QStringLiteral("--russian")))
        curve.paintingWidget()->setLanguage(2);
    emit curve.evt_ConfigChanged(18);
    emit curve.evt_PEQPASSChanged(args.contains(QStringLiteral("--eqpass")) ? 1 : 0);
    window.show();
    app.processEvents();
    QImage img = window.grab().toImage();
    return img.save(args.value(png + 1)) ? 0 : 1;
}
