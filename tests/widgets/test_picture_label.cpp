/*
 * Draws one picture in two ways, through a PictureLabel and through a plain Label whose sheet
 * names it as border-image, and requires equal images at several sizes, parent sheets and device
 * pixel ratios. A third rendering with no picture guards against two equally blank results. The
 * second test follows pictureLoaded() on a shown and a hidden label, with grab() forcing the
 * drawing at a known moment. The labels belong to a parent widget on the stack, which deletes
 * them.
 */
#include "widgets/PictureLabel.h"

#include "tests/widgets/RenderedImage.h"

#include <QPixmap>
#include <QtTest>

// A picture label stands in for a label whose sheet draws a border-image:
// it must give the same pixels, and decode nothing before it is drawn.
class TestPictureLabel : public QObject {
    Q_OBJECT
private slots:
    void drawsTheSheetsPixels_data();
    void drawsTheSheetsPixels();
    void decodesWhenFirstDrawn();
};

namespace {
const char* const kStrip = ":/res/img/K64_PC/sound_bg.png";
const char* const kCar = ":/res/img/K64_PC/car_top.png";
const char* const kBig = ":/res/img/K64_PC/car_img3.png";
const char* const kBackground = ":/res/img/K64_PC/delay_img.png";
const char* const kGlyph = ":/res/img/K64_PC/lamp_off.png";
}  // namespace

void TestPictureLabel::drawsTheSheetsPixels_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("parentSheet");
    QTest::addColumn<qreal>("dpr");
    const QString plain;
    // A parent that styles every label, as a dialog's frame does.
    const QString dialog = QStringLiteral("QLabel{color:#E6EAF0;background-color:transparent;font-size:12px;}");
    QTest::newRow("strip at half its size") << QString(kStrip) << QSize(961, 26) << plain << 1.0;
    QTest::newRow("strip at 1.5x the window") << QString(kStrip) << QSize(1441, 39) << plain << 1.0;
    QTest::newRow("car at half, in a dialog") << QString(kCar) << QSize(98, 196) << dialog << 1.0;
    QTest::newRow("car at an odd size") << QString(kCar) << QSize(147, 293) << dialog << 1.0;
    QTest::newRow("big car shrunk") << QString(kBig) << QSize(453, 453) << plain << 1.0;
    QTest::newRow("background whole") << QString(kBackground) << QSize(1190, 550) << plain << 1.0;
    // At ratio 2 the 595 x 275 label covers 1190 x 550 device pixels, as many as the row above
    // covers at ratio 1.
    QTest::newRow("background on a doubled screen") << QString(kBackground) << QSize(595, 275) << plain << 2.0;
    QTest::newRow("glyph with alpha, enlarged") << QString(kGlyph) << QSize(37, 23) << plain << 1.0;
}

void TestPictureLabel::drawsTheSheetsPixels()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QString, parentSheet);
    QFETCH(qreal, dpr);
    // A path that does not load would leave the labels without a picture, so this stops the row
    // before any comparison.
    QVERIFY(!QPixmap(path).isNull());
    enum Kind { Sheet, Picture, Nothing };
    // Builds a fresh parent and label on each call, so nothing carries over in the widgets. The
    // kinds share text, geometry and parent sheet; only the source of the picture differs.
    auto render = [&](Kind kind) {
        QWidget parent;
        parent.setObjectName(QStringLiteral("page"));
        parent.setStyleSheet(QStringLiteral("#page{background-color:#0C101B;}") + parentSheet);
        // Three pixels of the parent stay visible on each side of the label, so drawing past its
        // edges would change the image too.
        parent.resize(size + QSize(6, 6));
        Label* label = nullptr;
        if (kind == Picture) {
            label = new PictureLabel(path, &parent);
        } else {
            label = new Label(&parent);
            if (kind == Sheet)
                label->setStyleSheet(
                    QStringLiteral("QLabel{background-color:transparent;border:none;border-image:url(%1);}").arg(path));
        }
        label->setText(QStringLiteral(" "));
        label->setGeometry(QRect(QPoint(3, 3), size));
        return renderedImage(parent, dpr);
    };
    const QImage sheet = render(Sheet);
    QVERIFY2(render(Picture) == sheet, "the picture label differs from the sheet's border-image");
    // Drawn a second time, from the copy already decoded.
    QVERIFY(render(Picture) == sheet);
    // And the picture shows at all.
    QVERIFY(render(Nothing) != sheet);
}

void TestPictureLabel::decodesWhenFirstDrawn()
{
    QWidget window;
    window.resize(400, 400);
    auto* shown = new PictureLabel(QString(kCar), &window);
    shown->setGeometry(0, 0, 98, 196);
    auto* hidden = new PictureLabel(QString(kBig), &window);
    hidden->setGeometry(100, 0, 200, 200);
    // A child hidden explicitly stays hidden when its window is shown, so the grab below does not
    // draw it.
    hidden->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Renders the window at once instead of waiting for a paint event, so the checks after it do
    // not depend on timing.
    window.grab();
    QVERIFY(shown->pictureLoaded());
    QVERIFY2(!hidden->pictureLoaded(), "a label not on screen decoded its picture");
    hidden->show();
    window.grab();
    QVERIFY(hidden->pictureLoaded());
    QCOMPARE(hidden->picturePath(), QString(kBig));
}

QTEST_MAIN(TestPictureLabel)
#include "test_picture_label.moc"
