// The baseline of the whole-process start line: a bare frameless 1200 x 700
// widget with one sheet, and nothing of the program linked or loaded. With
// "--labels N" it shows N plain labels on it: Qt's own cost of as many
// widgets. The paint reporter the bench loads ends it after its first paint.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int labels = argc == 3 && QByteArray(argv[1]) == "--labels" ? QByteArray(argv[2]).toInt() : 0;
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    window.resize(1200, 700);
    window.setStyleSheet(QStringLiteral("QWidget{background-color:#0C101B;color:#E6EAF0;}"));
    for (int i = 0; i < labels; ++i) {
        auto* l = new QLabel(QStringLiteral("0"), &window);
        l->setGeometry(i % 40 * 30, i / 40 % 23 * 30, 28, 20);
    }
    window.show();
    return QApplication::exec();
}
