// The bottom bar in English and in Russian against its reference pictures,
// on the window's background as the window shows it, and no page button or
// channel name cut.
#include "app/GlobalFlags.h"
#include "config/StyleSheetMap.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "tests/pages/channels/SentRequests.h"
#include "ShotCompare.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"

#include <QDir>
#include <QFontDatabase>
#include <QTranslator>
#include <QtTest>

// Both cases go through render, which builds the bar on a window that paints the background, gives
// several strips different states, compares the picture and then measures the captions. The fonts
// and style sheets from initTestCase must be in place first, since they decide each width.
class TestBottomBarLook : public QObject {
    Q_OBJECT

    static void fits(QPushButton* b)
    {
        // Blanks around a caption do not count. A button 60 px wide takes at most 52 px of text.
        const int needed = b->fontMetrics().horizontalAdvance(b->text().trimmed());
        // A failure returns from this helper only, so render still measures the remaining buttons
        // and reaches its own cleanup.
        QVERIFY2(needed <= b->width() - 8, qPrintable(QString("%1: %2 px in %3").arg(b->text()).arg(needed).arg(b->width())));
    }

    void render(int language, const QString& qm, const QString& shot, bool inputView)
    {
        QTranslator translator;
        if (!qm.isEmpty())
            QVERIFY(translator.load(qm));
        QCoreApplication::installTranslator(&translator);
        // Global, so it is set before the bar is built and put back at the end.
        InputViewFlag = inputView;
        resetCurveChannels(1);

        // The window's background behind the bar, which draws none of its own.
        Widget window;
        window.setObjectName("lookWindow");
        // The selector names this one object, so a child that is also a Widget does not take the
        // colour.
        window.setStyleSheet("Widget#lookWindow{background-color:#0C101B;}");
        window.resize(1200, 240);
        auto* bar = new WidgetBottom_2(&window);
        SentRequests sent(bar);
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
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bar->resize(1200, 240);
        // Works off the pending resize and paint events before the picture is taken and the widths
        // are read.
        QCoreApplication::processEvents();

        DSP_COMPARE_SHOT(&window, shot);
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
        // The family is found by name, so the fonts must be registered before this.
        QFont app("Inter");
        app.setPointSize(8);
        QApplication::setFont(app);
        loadStyleSheets();
    }

    void english() { render(0, ":/res/tr/english2.qm", "strips_bottom_bar_en", false); }
    // Language number and translation file are passed separately and have to agree.
    void russianInputView() { render(2, ":/res/tr/Russian.qm", "strips_bottom_bar_ru", true); }
};

QTEST_MAIN(TestBottomBarLook)
#include "test_bottom_bar_look.moc"
