#pragma once
// The main window on its own, one per test, with what it sent; the sheets
// as loaded at start are put back around every test.
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "communication/records/SystemFunction.h"
#include "config/UIGlobalConfig.h"
#include "mainwindow/RV279_MainWindow.h"
#include "tests/mainwindow/Sent.h"
#include <QMap>
#include <QObject>
#include <QString>
#include <QtTest>
#include <memory>

class MainWindowFixture : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<RV279_MainWindow> m_window;
    Sent m_sent;
    QMap<QString, QString> m_sheets;

private slots:
    void initTestCase()
    {
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        loadStyleSheets();
        m_sheets = StyleSheetMap;
    }

    void init()
    {
        StyleSheetMap = m_sheets;
        // One window per test; the focus groups of the last one are gone with it.
        UIGlobalConfig::instance()->reset();
        m_window.reset(new RV279_MainWindow);
        m_sent.clear();
        m_sent.attach(m_window.get());
        // The built-in default file is loaded half a second after start.
        QTRY_VERIFY(!m_sent.functions.empty() && m_sent.functions.back()->type == SYSTEM_LOAD_MODE_FILE);
        QCOMPARE(m_sent.functions.back()->pathText(), QString(":/res/tr/Default_HLPF_data.dat"));
        m_sent.clear();
    }

    void cleanup()
    {
        m_window.reset();
        m_sent.clear();
        StyleSheetMap = m_sheets;
    }
};
