// The EQ-pass notice on the graph: in the user's language, in the program's
// font at the window's scale, clear of the band markers.
#include "EqChannelFixture.h"

#include "app/UiConstants.h"
#include "config/StyleSheetMap.h"
#include "eq/OverlayChannelList.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {
// The graph's own painting, without its markers.
QImage paintedAlone(QWidget* w)
{
    // QImage starts with undefined memory, so the fill gives pixels the widget leaves unpainted
    // the same value in each picture. Without it they could differ at random and widen the box
    // measured later.
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(QColor(12, 16, 27));
    // Passing the flags explicitly leaves out DrawChildren, which render() has on by default.
    // Child widgets are therefore missing from the picture and what remains is the widget's own
    // paint event.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return img;
}

// The box of the pixels that differ between two pictures of one size.
QRect differingBox(const QImage& a, const QImage& b)
{
    // Grows from a null rectangle by uniting one-pixel squares, so two equal pictures give an
    // empty result. Both loops run over the size of a, so b must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The ink of text drawn in font on an empty picture.
QRect inkOf(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    // The 20 pixels on each side leave room for glyphs that reach past their advance or line box,
    // so no ink is clipped.
    QImage img(fm.horizontalAdvance(text) + 40, fm.height() + 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(20, 20 + fm.ascent(), text);
    }
    // Any pixel that is not pure black counts as ink, faint antialiased edges included, just as
    // differingBox counts them for the graph.
    QImage empty(img.size(), QImage::Format_RGB32);
    empty.fill(Qt::black);
    return differingBox(img, empty);
}
}  // namespace

// The translator is a member because installTranslator keeps a pointer to it; it has to stay alive
// until cleanup removes it.
class TestGraphNotice : public QObject {
    Q_OBJECT
    QTranslator m_translator;

private slots:
    void initTestCase()
    {
        loadStyleSheets();
        // The program's font, as start-up sets it.
        QFontDatabase::addApplicationFont(QStringLiteral(":/res/font/Inter-Regular.otf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/res/font/Inter-Medium.otf"));
        QFont font(QStringLiteral("Inter"));
        font.setPointSize(8);
        QApplication::setFont(font);
        // QFont reports the family that was asked for, QFontInfo the one actually used. If the
        // font resources failed to load, a substitute would be caught here instead of skewing the
        // sizes measured later.
        QVERIFY(QFontInfo(QApplication::font()).family() == QStringLiteral("Inter"));
    }

    void noticeSpeaksTheLanguageInTheProgramsFont_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("translations");
        QTest::addColumn<QString>("notice");
        for (int width : {1200, 1800}) {
            QTest::newRow(qPrintable(QString("%1 en").arg(width)))
                << width << ":/res/tr/english2.qm" << "EQ pass";
            QTest::newRow(qPrintable(QString("%1 ru").arg(width)))
                << width << ":/res/tr/Russian.qm" << QString::fromUtf8("Байпас EQ");
        }
    }

    void noticeSpeaksTheLanguageInTheProgramsFont()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, translations);
        QFETCH(QString, notice);
        QVERIFY(m_translator.load(translations));
        // Installed before the channels and the curve are built, so text translated during their
        // construction is already in the row's language.
        QCoreApplication::installTranslator(&m_translator);
        for (int c = 1; c <= 17; ++c)
            createDefaultChannel(c);
        OverlayChannelList.clear();
        // A width of 1200 gives scale 1 and 1800 gives 1.5. At 1.5 the curve becomes 1385 x 270
        // and the graph 1385 x 251.
        const double scale = windowWidth / 1200.0;
        auto curve = std::make_unique<WidgetCurve>(1);
        curve->resize(qRound(923 * scale), qRound(180 * scale));
        curve->show();
        QVERIFY(QTest::qWaitForWindowExposed(curve.get()));
        QCoreApplication::processEvents();
        WidgetOnPainting* graph = curve->paintingWidget();
        // As the scaled window sizes it.
        graph->resize(qRound(923 * scale), qRound(167 * scale));
        QCoreApplication::processEvents();
        // Taken back from the real width, to show that no layout has undone the resize. The
        // tolerance of 0.01 is about 9 pixels of graph width.
        const double graphScale = graph->width() / 923.0;
        QVERIFY2(qAbs(graphScale - scale) < 0.01, qPrintable(QString::number(graph->width())));

        // The notice flag is the one thing changed between the two pictures, so their difference
        // is the notice itself.
        const QImage plain = paintedAlone(graph);
        graph->setEqPassShown(true);
        const QImage shown = paintedAlone(graph);
        const QRect drawn = differingBox(plain, shown);
        QVERIFY2(!drawn.isEmpty(), "no notice drawn");

        // The same text in the program's font at the window's scale.
        QFont font = QApplication::font();
        // Replaces the point size set at start-up: 20 pixels at scale 1, and 30 at the wider
        // window (20 * 1385 / 923, rounded).
        font.setPixelSize(qRound(20 * graphScale));
        font.setWeight(QFont::Medium);
        const QRect expected = inkOf(notice, font);
        const QString where = QString("notice drawn %1 x %2 at %3, %4; \"%5\" in %6 %7 px is %8 x %9")
                                  .arg(drawn.width()).arg(drawn.height()).arg(drawn.x()).arg(drawn.y())
                                  .arg(notice, font.family()).arg(font.pixelSize())
                                  .arg(expected.width()).arg(expected.height());
        // Sizes are compared and not positions, because the reference text sits in a picture of
        // its own.
        QVERIFY2(qAbs(drawn.width() - expected.width()) <= 2, qPrintable(where));
        QVERIFY2(qAbs(drawn.height() - expected.height()) <= 2, qPrintable(where));
        // Centred over the plot, and under no marker.
        QVERIFY2(qAbs(drawn.center().x() - graph->width() / 2) <= qRound(20 * graphScale), qPrintable(where));
        // Hidden markers are let through. Marker geometry is relative to the marker's parent while
        // drawn is relative to the graph, so the test relies on markers being direct children of
        // the graph.
        for (PushButtonEQ* m : graph->markers())
            QVERIFY2(!m->isVisible() || !m->geometry().intersects(drawn),
                     qPrintable(QString("%1; marker %2 at %3, %4").arg(where, m->text()).arg(m->x()).arg(m->y())));
    }

    // Runs after each data row, also when a check returned early, so one row's language does not
    // leak into the next.
    void cleanup() { QCoreApplication::removeTranslator(&m_translator); }
};

QTEST_MAIN(TestGraphNotice)
#include "test_graph_notice.moc"
