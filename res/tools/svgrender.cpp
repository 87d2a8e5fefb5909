// Renders SVG sources into PNG images at their own size, or all at N x N.
// Usage: dsp_svgrender [--size N] in1.svg out1.png [in2.svg out2.png ...]
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Works through the input and output pairs in order and stops at the first that cannot be read or
// written, leaving the images already made. Exit code 2 means wrong arguments, 1 a failed file.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int side = 0;
    if (args.size() >= 2 && args.first() == QLatin1String("--size")) {
        // Text that is not a number gives 0, which stands for each picture's own size.
        side = args.at(1).toInt();
        args = args.mid(2);
    }
    if (args.size() % 2 != 0 || args.isEmpty() || side < 0) {
        std::fprintf(stderr, "usage: dsp_svgrender [--size N] in.svg out.png [...]\n");
        return 2;
    }
    for (int i = 0; i < args.size(); i += 2) {
        QSvgRenderer svg(args[i]);
        if (!svg.isValid()) {
            std::fprintf(stderr, "dsp_svgrender: cannot read %s\n", qPrintable(args[i]));
            return 1;
        }
        QSize size = side > 0 ? QSize(side, side) : svg.defaultSize();
        // An SVG may give no usable size; 16 x 16 keeps the image from being null, which could be
        // neither painted nor saved.
        if (size.isEmpty())
            size = QSize(16, 16);
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        // Painting has to end before the image is saved.
        p.end();
        QDir().mkpath(QFileInfo(args[i + 1]).absolutePath());
        if (!img.save(args[i + 1], "PNG")) {
            std::fprintf(stderr, "dsp_svgrender: cannot write %s\n", qPrintable(args[i + 1]));
            return 1;
        }
    }
    return 0;
}
