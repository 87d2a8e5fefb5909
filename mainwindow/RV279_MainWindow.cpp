#include "mainwindow/RV279_MainWindow.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/DialogLogger.h"
#include <QDebug>
#include <QKeyEvent>
#include <QTextBrowser>

RV279_MainWindow::RV279_MainWindow(QWidget* parent)
    : Widget(parent)
{
    setObjectName("RV279_MainWindow");
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(StyleSheetMap["WidgetMain"]);
    setWindowTitle(g_xmlConfiguration.GetUIConfigureAttributes("64").APP_Name + " Tuning software");
    resize(1200, 700);
}

RV279_MainWindow::~RV279_MainWindow()
{
    qDebug() << "RV279_MainWindow::~RV279_MainWindow()";
}

DialogLogger* RV279_MainWindow::openLogWindow()
{
    auto* logger = new DialogLogger(nullptr);
    logger->show();
    logger->browser->document()->setMaximumBlockCount(200);
    return logger;
}

void RV279_MainWindow::keyPressEvent(QKeyEvent* event)
{
    qDebug() << "keyPressEvent";
    if (event->key() == Qt::Key_F1 && (event->modifiers() & Qt::ControlModifier)) {
        qDebug() << "ctrl + t";
        openLogWindow();
    }
    Widget::keyPressEvent(event);
}
