// Renders the bottom bar in English and in Russian (bottom_bar_en.png and
// bottom_bar_ru.png in the build folder) so that its look can be reviewed,
// and checks that no page button or channel name is cut.
#include "app/GlobalFlags.h"
#include "config/StyleSheetMap.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"

#include <QDir>
#include <QFontDatabase>
#include <QTranslator>
#include <QtTest>

class TestBottomBarLook : public QObject {
    Q_OBJECT

    static void fits(QPushButton* b)
    {
        const int needed = b->fontMetrics().horizontalAdvance(b->text().trimmed());
        QVERIFY2(needed <= b->width() - 8, qPrintable(QString("%1: %2 px in %3").arg(b->text()).arg(needed).arg(b->width())));
    }

    void render(int language, const QString& qm, const QString& file, bool inputView)
    {
        QTranslator translator;
        if (!qm.isEmpty())
            QVERIFY(translator.load(qm));
        QCoreApplication::installTranslator(&translator);
        InputViewFlag = inputView;
        resetCurveChannels(1);

        Widget window;
        window.setObjectName("lookWindow");
        window.setStyleSheet("Widget#lookWindow{background-color:#0C101B;}");
        window.resize(1200, 240);
        auto* bar = new WidgetBottom_2(&window);
        SentRequests sent(bar);
        bar->setObjectName("bottomBar");
        bar->setStyleSheet("WidgetBottom_2#bottomBar{background-color:#141B26;}");
        bar->setInputAndOutput(inputView);
        bar->retranslate(language);
        bar->channels()->retranslate(language);
        WidgetChannel_2* set = bar->channels();
        set->strip(3)->linkSwitch()->click();  // channel 3 linked with the selected channel 1
        set->setChannelMute(4, 1);
        set->strip(5)->soloSwitch()->setOn();
        set->strip(2)->setBridged(true, false);
        bar->delaysButton()->click();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar->resize(1200, 240);
        QCoreApplication::processEvents();

        const QString path = QDir(QStringLiteral(DSP_RENDER_DIR)).filePath(file);
        QVERIFY(window.grab().save(path));
        for (QPushButton* b : {static_cast<QPushButton*>(bar->equalizerButton()),
                               static_cast<QPushButton*>(bar->delaysButton()),
                               static_cast<QPushButton*>(bar->routeButton())})
            fits(b);
        for (int c = 1; c <= 17; ++c)
            if (set->strip(c)->isVisibleTo(set))
                fits(set->strip(c)->nameButton());
        QCoreApplication::removeTranslator(&translator);
        InputViewFlag = false;
    }

private slots:
    void initTestCase()
    {
        for (const QString& f : QDir(":/res/font").entryList({"*.ttf", "*.otf"}))
            QFontDatabase::addApplicationFont(":/res/font/" + f);
        QFont app("Inter");
        app.setPointSize(8);
        QApplication::setFont(app);
        loadStyleSheets();
    }

    void english() { render(0, ":/res/tr/english2.qm", "bottom_bar_en.png", false); }
    void russianInputView() { render(2, ":/res/tr/Russian.qm", "bottom_bar_ru.png", true); }
};

QTEST_MAIN(TestBottomBarLook)
#include "test_bottom_bar_look.moc"
