// The two confirmations the EQ page opens itself, the high pass's "Bypass"
// and the "EQ reset" choice, as their panels open them, in English and
// Russian, in the small and the doubled form: they wear the look of the
// title bar's dialogs (panel body, round frame, warning colour, an OK told
// from Cancel), and their pictures match the references. The high pass's
// switch shows bypassed only once the user has confirmed.
#include "tests/mainwindow/TitleBarFixture.h"
#include "tests/mainwindow/dialogs/DialogTestSupport.h"
#include "LayoutPixels.h"
#include "ShotCompare.h"

#include "device/protocol/ModuleId.h"
#include "device/protocol/RV278ModeFilePFInfo.h"
#include "eq/CurveDataManager.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetPass_2.h"
#include "widgets/Dialog.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Widget.h"

#include <QApplication>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
using DialogTestSupport::Place;

constexpr int kChannel = 3;
const int kHpfId = channelModuleId(kChannel, CH_HPF);
const int kBandsId = channelModuleId(kChannel, CH_EQ_BAND);

QList<Place> bypassPlaces(bool russian)
{
    const int w = russian ? 490 : 335;
    return {
        {"", {0, 0, w, 194}, {}, {}},
        {"title", {}, "WidgetDlgResetLabel", {}},
        {"text:Warning!|Внимание!", {1, 60, w - 2, 26}, "WidgetDlgTextWarn", {}},
        {"text:The high-pass filter will be disabled.|Фильтр высоких частот будет отключен.", {1, 90, w - 2, 26},
         "WidgetDlgResetLabel", {}},
        // OK wears the danger colour over the button sheet (okIsNotCancel).
        {"text:OK", {russian ? 113 : 33, 137, 120, 26}, {}, {}},
        {"text:Cancel|Отмена", {russian ? 256 : 176, 137, 120, 26}, "WidgetDlgButton", {}},
    };
}

QList<Place> eqResetPlaces()
{
    return {
        {"", {0, 0, 315, 194}, {}, {}},
        {"title", {}, "WidgetDlgResetLabel", {}},
        {"text:Do you want to apply default settings for all channels or just for the current channel?|"
         "Вы хотите сбросить настройки эквалайзера для всех каналов или только для выбранного?",
         {1, 50, 313, 65}, "WidgetDlgResetLabel", {}},
        {"text:All|Все", {28, 130, 84, 26}, "WidgetDlgButton", {}},
        {"text:Current|Выбранный", {115, 130, 84, 26}, "WidgetDlgButton", {}},
        {"text:Cancel|Отмена", {202, 130, 84, 26}, "WidgetDlgButton", {}},
    };
}

// A pixel inside a widget's fill, clear of its text and its border.
QColor fillOf(QWidget* w)
{
    return w->grab().toImage().pixelColor(4, w->height() / 2);
}
}  // namespace

class TestPageDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<Widget> m_host;
    WidgetPass_2* m_crossover = nullptr;
    WidgetCurveConfig* m_bands = nullptr;
    RecordSink m_sink;

    // The panels as a channel page holds them; the large form is that of a
    // 1.5 times wider window, whose panels are no longer at their design width.
    void build(int language, bool large)
    {
        const double f = large ? 1.5 : 1.0;
        m_host = std::make_unique<Widget>();
        m_host->resize(int(1200 * f), int(700 * f));
        m_crossover = new WidgetPass_2(kHpfId, kChannel, m_host.get());
        m_crossover->setGeometry(int(930 * f), 0, int(262 * f), int(658 * f));
        m_bands = new WidgetCurveConfig(kBandsId, kChannel, 31, m_host.get());
        m_bands->setGeometry(0, int(300 * f), int(925 * f), int(300 * f));
        QObject::connect(m_crossover, &Widget::evt_dataChanged, &m_sink, &RecordSink::take);
        m_crossover->refreshFromCurveData();
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        DialogTestSupport::useLanguage(language);
        m_crossover->retranslate(language);
        m_bands->retranslate(language);
        QCOMPARE(m_crossover->isScaled(), large);
        QCOMPARE(m_bands->isScaled(), large);
    }

    // Opens the dialog as its control does and runs look while it is up;
    // then it is answered with the button of that name, or closed.
    bool open(const QString& which, const std::function<void(QDialog*)>& look, const QString& answer = QString())
    {
        bool seen = false;
        TitleBarTest::answerNextModal([&](QDialog* d) {
            seen = true;
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            look(d);
            if (auto* b = answer.isEmpty() ? nullptr : d->findChild<QPushButton*>(answer))
                b->click();
        });
        if (which == "bypass")
            QTest::mouseClick(m_crossover->highBypassSwitch(), Qt::LeftButton);
        else
            m_bands->on_deal_btn_Reset();
        TitleBarTest::cancelPendingModalAnswers();
        return seen;
    }

    static void addRows()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("large");
        for (const char* which : {"bypass", "eqreset"})
            for (int language : {0, 2})
                for (bool large : {false, true})
                    QTest::newRow(qPrintable(QString("%1_%2%3").arg(which, language == 0 ? "en" : "ru",
                                                                   large ? "_large" : "")))
                        << QString(which) << language << large;
    }

private slots:
    void initTestCase()
    {
        TitleBarTest::initOnce();
        DialogTestSupport::loadResources();
        ShotCompare::useProgramFont();
        CurveDataManager::instance()->createChannelCurveData(kChannel);
    }
    void cleanup()
    {
        TitleBarTest::cancelPendingModalAnswers();
        m_host.reset();
        m_sink.requests.clear();
        m_sink.systems.clear();
        DialogTestSupport::useLanguage(-1);
    }

    void layout_data() { addRows(); }
    void layout()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        build(language, large);
        QStringList wrong;
        QVERIFY(open(which, [&](QDialog* d) {
            wrong = DialogTestSupport::misplaced(d, which == "bypass" ? bypassPlaces(language == 2) : eqResetPlaces(),
                                                 large);
        }));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The panel body inside a frame cut round with the form's radius, as
    // every dialog of the title bar.
    void bodyAndFrame_data() { addRows(); }
    void bodyAndFrame()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        build(language, large);
        QColor body;
        QStringList corners;
        QVERIFY(open(which, [&](QDialog* d) {
            body = d->grab().toImage().pixelColor(4, d->height() / 2);
            LayoutWalk::Scene scene;
            scene.page = "dialog " + which;
            scene.dialog = true;
            scene.root = d;
            corners = LayoutPixels::cornerFaults(scene);
        }));
        QCOMPARE(body.name(), QStringLiteral("#141b26"));
        QVERIFY2(corners.isEmpty(), qPrintable(corners.join('\n')));
    }

    // OK disables the high pass: it wears the danger colour, Cancel the
    // raised control's, and Enter keeps the filter.
    void okIsNotCancel_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("large");
        QTest::newRow("en") << 0 << false;
        QTest::newRow("ru large") << 2 << true;
    }
    void okIsNotCancel()
    {
        QFETCH(int, language);
        QFETCH(bool, large);
        build(language, large);
        QColor ok, cancel;
        bool cancelIsDefault = false;
        QVERIFY(open("bypass", [&](QDialog* d) {
            auto* okButton = d->findChild<QPushButton*>("bypassOk");
            auto* cancelButton = d->findChild<QPushButton*>("bypassCancel");
            QVERIFY(okButton && cancelButton);
            ok = fillOf(okButton);
            cancel = fillOf(cancelButton);
            cancelIsDefault = cancelButton->isDefault() && !okButton->isDefault() && !okButton->autoDefault();
        }));
        QCOMPARE(ok.name(), QStringLiteral("#d23c3c"));
        QCOMPARE(cancel.name(), QStringLiteral("#1b2431"));
        QVERIFY(cancelIsDefault);
    }

    // Pressed, the switch waits for the answer: it lights on OK only;
    // Cancel or the close button leave it off and send nothing.
    void bypassLightsOnlyOnOk_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("OK") << "bypassOk" << true;
        QTest::newRow("Cancel") << "bypassCancel" << false;
        QTest::newRow("closed") << "" << false;
    }
    void bypassLightsOnlyOnOk()
    {
        QFETCH(QString, answer);
        QFETCH(bool, confirmed);
        build(0, false);
        PushButtonSwitch* bypass = m_crossover->highBypassSwitch();
        QVERIFY(!bypass->isOn());
        const QString offSheet = bypass->styleSheet();
        const QColor offFill = fillOf(bypass);
        bool litMeanwhile = true;
        QString sheetMeanwhile;
        QColor fillMeanwhile;
        QVERIFY(open("bypass", [&](QDialog*) {
            litMeanwhile = bypass->isOn();
            sheetMeanwhile = bypass->styleSheet();
            fillMeanwhile = fillOf(bypass);
        }, answer));
        QVERIFY(!litMeanwhile);
        QCOMPARE(sheetMeanwhile, offSheet);
        QCOMPARE(fillMeanwhile, offFill);
        QCOMPARE(bypass->isOn(), confirmed);
        QCOMPARE(bypass->value(), confirmed ? 1 : 0);
        QCOMPARE(bypass->styleSheet() == offSheet, !confirmed);
        if (confirmed) {
            QVERIFY(fillOf(bypass) != offFill);
            QTRY_COMPARE(m_sink.count(), 1);
            RV278ModeFilePFInfo sent;
            std::memcpy(&sent, m_sink.at(0)->payload, sizeof sent);
            QCOMPARE(int(sent.bypass), 1);
        } else {
            QCOMPARE(fillOf(bypass), offFill);
            QVERIFY(!m_crossover->requestPending());
            QCOMPARE(m_sink.count(), 0);
        }
    }

    void shots_data() { addRows(); }
    void shots()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        build(language, large);
        QImage picture;
        QVERIFY(open(which, [&](QDialog* d) { picture = d->grab().toImage(); }));
        DSP_COMPARE_SHOT(picture, "dlg_" + QString::fromLatin1(QTest::currentDataTag()));
    }
};

QTEST_MAIN(TestPageDialogs)
#include "test_page_dialogs.moc"
