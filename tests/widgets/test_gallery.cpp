// Renders every control of the kit with its style sheet into one picture
// (widgets_gallery.png in the build folder), so the look can be reviewed.
#include "app/NumericAttr.h"
#include "app/UiConstants.h"
#include "config/StyleSheetMap.h"
#include "widgets/Checkbox.h"
#include "widgets/Combobox.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEdit.h"
#include "widgets/LineEditNum.h"
#include "widgets/LineEditNumber.h"
#include "widgets/ProgressBar.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/RadioButton.h"
#include "widgets/Slider.h"
#include "widgets/Widget.h"
#include "widgets/WidgetScroll.h"
#include "widgets/WidgetScroll2.h"
#include "widgets/WidgetSliderGroup.h"
#include "widgets/textedit.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTranslator>
#include <QtTest>

namespace {
// Gives useful sheets once initTestCase has run loadStyleSheets, so it belongs in code that runs
// after that.
QString sheet(const char* name)
{
    return StyleSheetMap[QString::fromLatin1(name)];
}

// The two bounds come before the start value, and all of them are plain floats, so swapped
// arguments would compile unnoticed. The device scale is 1 because the gallery talks to no device.
NumericAttr attr(float min, float max, float initial, float step, int decimals, const QString& unit)
{
    NumericAttr a;
    a.minimum = min;
    a.maximum = max;
    a.initial = initial;
    a.step = step;
    a.decimals = decimals;
    a.unit = unit;
    a.deviceScale = 1;
    return a;
}
}

// The picture is built in rows. A section writes its caption, places its controls relative to y()
// and then increments row, so a new section can be inserted without moving the ones below. The
// strip of rows shares the row counter and the panel pointer.
class TestGallery : public QObject {
    Q_OBJECT
    QTranslator english;
    int row = 0;
    // Points at the window on the stack of renderGallery, so caption() may be called just while
    // that function runs.
    QWidget* panel = nullptr;

    // The label belongs to the panel, which deletes it. It starts 6 pixels below y() to sit level
    // with controls of ordinary height.
    void caption(const QString& text)
    {
        auto* l = new QLabel(text, panel);
        l->setStyleSheet("QLabel{color:#8C95A3;font-family:\"Inter\";font-size:10px;}");
        l->setGeometry(10, 14 + row * 44, 150, 16);
    }
    // Rows are 44 pixels apart after a margin of 8, so row 2 starts at 8 + 88 = 96.
    int y() const { return 8 + row * 44; }

private slots:
    void initTestCase();
    void renderGallery();
};

// The fonts are registered before the application font names one of them, and the sheets are
// loaded before any widget asks for one. A missing translation does not fail the test; the
// controls then keep their source texts.
void TestGallery::initTestCase()
{
    // entryList returns bare file names, so the resource folder is put in front again when a font
    // is added.
    const QStringList fonts = QDir(":/res/font").entryList({"*.ttf", "*.otf"});
    for (const QString& f : fonts)
        QFontDatabase::addApplicationFont(":/res/font/" + f);
    QFont app("Inter");
    app.setPointSize(8);
    QApplication::setFont(app);
    loadStyleSheets();
    // The translator is a member because Qt does not take ownership of it, so it has to live as
    // long as the texts are drawn.
    if (english.load(":/res/tr/english2.qm"))
        QCoreApplication::installTranslator(&english);
}

void TestGallery::renderGallery()
{
    Widget window;
    window.setObjectName("gallery");
    // The #gallery selector limits the background to this one window. A plain Widget rule would
    // also reach children of that class.
    window.setStyleSheet("Widget#gallery{background-color:#0C101B;}");
    window.resize(1200, 780);
    panel = &window;

    // Sliders: horizontal (slider group look) and the active look.
    caption("Slider / active");
    auto* s1 = new Slider(panel);
    s1->setOrientation(Qt::Horizontal);
    Slider::setup(s1, 170, y() + 6, 200, 29, sheet("WidgetPassSlider"), attr(-60, 6, -20, 0.1f, 1, ""),
                  sheet("WidgetPassSlider_ON"));
    auto* s2 = new Slider(panel);
    s2->setOrientation(Qt::Horizontal);
    Slider::setup(s2, 390, y() + 6, 200, 29, sheet("WidgetChannelSlider"), attr(-60, 6, 0, 0.1f, 1, ""),
                  sheet("WidgetChannelSlider_ON"));
    // The setup call receives the normal and the active sheet, and this call shows the second one
    // beside the untouched slider above.
    s2->setActiveStyle(true);
    auto* s3 = new Slider(panel);
    // This slider stands at the right edge with fixed coordinates. It is 180 high and runs
    // alongside more than four rows, so it does not follow y().
    Slider::setup(s3, 1120, 8, 29, 180, sheet("WidgetMainValumeSlider"), attr(-60, 6, -30, 0.1f, 1, ""),
                  sheet("WidgetMainValumeSlider_ON"));
    ++row;

    caption("LineEditNum / LineEdit");
    auto* e1 = new LineEditNum(panel);
    LineEditNum::setup(e1, 170, y() + 8, 70, 24, sheet("WidgetPassLineEdit"), attr(-60, 6, -12.5f, 0.1f, 1, "dB"));
    auto* e2 = new LineEditNum(panel);
    // The start value equals the minimum, so this edit shows the limit text "OFF" in place of a
    // number.
    NumericAttr off = attr(-60, 6, -60, 0.1f, 1, "dB");
    off.textAtMin = "OFF";
    LineEditNum::setup(e2, 250, y() + 8, 70, 24, sheet("WidgetChannelLineEdit"), off);
    auto* e3 = new LineEditNum(panel);
    LineEditNum::setup(e3, 330, y() + 8, 80, 24, sheet("WidgetMainValumeLineEdit"), attr(-60, 6, -50, 0.1f, 1, ""));
    auto* e4 = new LineEdit(panel);
    LineEdit::setup(e4, 420, y() + 8, 90, 24, sheet("WidgetDlgLineEdit"));
    e4->setText("0000");
    auto* e5 = new LineEditNumber(panel);
    e5->setGeometry(520, y() + 8, 70, 24);
    e5->setStyleSheet(sheet("WidgetDelayCarEdit"));
    e5->setIntRange(0, 20, 5, " s");
    ++row;

    caption("WidgetSliderGroup x2");
    NumericAttr hz = attr(20, 20000, 1000, 1, 0, "Hz");
    auto* g1 = new WidgetSliderGroup(panel);
    // A group is 50 high, more than the row pitch of 44. Starting 4 above the row, it reaches 2
    // pixels into the next one, whose controls begin 8 further down.
    WidgetSliderGroup::setupFrequency(g1, "Freq", 160, y() - 4, 260, 50, sheet("WidgetPassSlider"),
                                      sheet("WidgetPassEdit"), hz, sheet("WidgetPassSlider_ON"));
    auto* g2 = new WidgetSliderGroup(panel);
    hz.initial = 80;
    WidgetSliderGroup::setupFrequency(g2, "HPF", 420, y() - 4, 260, 50, sheet("WidgetPassSlider"),
                                      sheet("WidgetPassLineEdit"), hz, sheet("WidgetPassSlider_ON"));
    g2->slider()->setActiveStyle(true);
    ++row;

    caption("Combobox");
    auto* c1 = new Combobox(panel);
    Combobox::setup(c1, "", 170, y() + 8, 110, 24, "", {"Butterworth", "Linkwitz", "Bessel"});
    auto* c2 = new Combobox(panel);
    Combobox::setup(c2, "", 290, y() + 8, 90, 24, "", {"-12dB/oct"});
    // The disabled state has its own look, so one box is shown greyed beside the usable one.
    c2->setEnabled(false);
    ++row;

    caption("PushButtonSystem / Title");
    auto* b1 = new PushButtonSystem(panel);
    PushButtonSystem::setup(b1, "OK", 170, y() + 8, 84, 26, sheet("WidgetDlgButton"));
    auto* b2 = new PushButtonSystem(panel);
    PushButtonSystem::setup(b2, "Reset", 264, y() + 8, 84, 26, sheet("WidgetNQGFReset"));
    auto* b3 = new PushButtonTitle(panel);
    PushButtonTitle::setup(b3, "Options", 358, y() + 8, 84, 26, sheet("WidgetTitleButton"));
    auto* b4 = new PushButtonSystem(panel);
    PushButtonSystem::setup(b4, "Disabled", 452, y() + 8, 84, 26, sheet("WidgetDlgButton"));
    b4->setEnabled(false);
    ++row;

    caption("PushButtonSwitch off / on");
    // Besides naming the two sheets, the first entry of a pair decides the size and text below:
    // names starting with WidgetChannel give small square buttons without text, the others wider
    // ones reading "Link".
    const char* pairs[][2] = {{"WidgetChannelMute", "WidgetChannelMute_OFF"},
                              {"WidgetChannelSwitchSolo_ON", "WidgetChannelSwitchSolo_OFF"},
                              {"WidgetChannelLink_ON", "WidgetChannelLink_OFF"},
                              {"WidgetBottomBtn_ON", "WidgetBottomBtn_OFF"},
                              {"WidgetTitleRoute_ON", "WidgetTitleRoute_OFF"}};
    int x = 170;
    for (auto& p : pairs) {
        // Both states of a pair are drawn side by side, off first.
        for (bool on : {false, true}) {
            auto* sw = new PushButtonSwitch(panel);
            PushButtonSwitch::setup(sw, QString(p[0]).startsWith("WidgetBottom") || QString(p[0]).startsWith("WidgetTitle") ? "Link" : "",
                                    x, y() + 8, QString(p[0]).startsWith("WidgetChannel") ? 26 : 60, 26,
                                    sheet(p[0]), sheet(p[1]), 1, 0, SwitchInit{on, 0, 0});
            // The advance is the button width plus a gap of 8: 26 + 8 = 34 or 60 + 8 = 68. A
            // further 12 separates the pairs.
            x += QString(p[0]).startsWith("WidgetChannel") ? 34 : 68;
        }
        x += 12;
    }
    ++row;

    caption("PushButtonSwitchText");
    // The first two entries are the two captions and the last two the sheets. The captions are not
    // ASCII, so they are converted with fromUtf8, and some hold a line break, which is why these
    // buttons are 32 high.
    const char* textPairs[][4] = {{"正相", "反相", "WidgetDelayPhase_ON", "WidgetDelayPhase_OFF"},
                                  {"参数\n均衡", "图示\n均衡", "WidgetTopButtonEQ_ON", "WidgetTopButtonEQ"},
                                  {"全频模式", "三分频模式", "WidgetPassBtn_ON", "WidgetPassBtn_OFF"},
                                  {"切换模式", "混音模式", "WidgetRouteVolume_ON", "WidgetRouteVolume_OFF"}};
    x = 170;
    for (auto& p : textPairs) {
        for (bool on : {false, true}) {
            auto* st = new PushButtonSwitchText(panel);
            PushButtonSwitchText::setup(st, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), x, y() + 4, 84, 32,
                                        sheet(p[2]), sheet(p[3]), 1, 0, SwitchInit{on, 0, 0});
            x += 90;
        }
        x += 10;
    }
    ++row;

    caption("PushButtonChoose off / on");
    for (int i = 0; i < 6; ++i) {
        auto* ch = new PushButtonChoose(panel);
        // Six buttons at a pitch of 60 end at 170 + 5 x 60 + 52 = 522, which leaves room for the
        // round ones that start at 540.
        PushButtonChoose::setup(ch, QString("M%1").arg(i + 1), 170 + i * 60, y() + 8, 52, 26,
                                sheet("WidgetDlgMode_ON"), sheet("WidgetDlgMode_OFF"), i);
        // One button in the group is switched on by hand, so the picture holds both looks.
        if (i == 2)
            ch->setOn();
    }
    for (int i = 0; i < 2; ++i) {
        auto* car = new PushButtonChoose(panel);
        PushButtonChoose::setup(car, "", 540 + i * 30, y() + 10, 22, 22, sheet("WidgetCarCircle_ON"),
                                sheet("WidgetCarCircle_OFF"), i);
        if (i)
            car->setOn();
    }
    ++row;

    caption("PushButtonChannel n/c/l");
    const char* looks[] = {"normal", "checked", "linked"};
    // The index selects the look: 0 stays as setup leaves it, 1 is checked and 2 is linked,
    // matching the names in the captions.
    for (int i = 0; i < 3; ++i) {
        auto* pc = new PushButtonChannel(panel);
        PushButtonChannel::setup(pc, QString("FL-%1").arg(looks[i]), 170 + i * 110, y() + 8, 100, 26,
                                 sheet("WidgetChannelButton_ON"), sheet("WidgetChannelButton_OFF"),
                                 sheet("WidgetChannelButton_LINK"), i);
        if (i == 1)
            pc->setCheckedStyle();
        if (i == 2)
            pc->setLinkedStyle();
    }
    ++row;

    caption("PushButtonConnect x3");
    // The first three buttons use language 0 and a sheet of their own for the disconnected state.
    // The first of them stays as it was set up, and the other two show connecting and connected.
    for (int i = 0; i < 3; ++i) {
        auto* pb = new PushButtonConnect(panel);
        PushButtonConnect::setup(pb, QString(), 170 + i * 110, y() + 8, 98, 28);
        pb->setDisconnectedStyle(sheet("WidgetTitleDisconnect"));
        pb->setLanguage(0);
        if (i == 1)
            pb->changeConnecting();
        if (i == 2)
            pb->changeConnect();
    }
    // The second three use language 2 without a special sheet, and here the disconnected state is
    // requested explicitly. They start at 520, clear of the first group, which ends at 170 + 220 +
    // 98 = 488.
    for (int i = 0; i < 3; ++i) {
        auto* pb = new PushButtonConnect(panel);
        PushButtonConnect::setup(pb, QString(), 520 + i * 110, y() + 8, 98, 28);
        pb->setLanguage(2);
        if (i == 0)
            pb->changeDisconnect();
        if (i == 1)
            pb->changeConnecting();
        if (i == 2)
            pb->changeConnect();
    }
    ++row;

    caption("Label / textedit");
    auto* l1 = new Label(panel);
    Label::setup(l1, "Frequency", 170, y() + 12, 80, 14, sheet("WidgetPassLabelText"));
    auto* l2 = new Label(panel);
    Label::setup(l2, "Gain", 260, y() + 12, 60, 14, sheet("WidgetChannelLabelText"));
    auto* l3 = new Label(panel);
    Label::setup(l3, "Delay", 330, y() + 12, 60, 14, sheet("WidgetDelayGroupLabel"));
    auto* t1 = new textedit(panel);
    t1->setGeometry(400, y() + 8, 120, 26);
    t1->setStyleSheet(sheet("WidgetNQGFTextEdit"));
    // The text has 18 characters, so it stays below the 20 that textedit keeps and appears whole.
    t1->setPlainText("Front left tweeter");
    ++row;

    caption("Checkbox / Radio / Progress");
    auto* cb = new Checkbox(panel);
    cb->setGeometry(170, y() + 8, 90, 24);
    cb->setText("Check");
    cb->setChecked(true);
    cb->setCheckboxStyle("QCheckBox{color:#E6EAF0;}");
    auto* rb = new RadioButton(panel);
    RadioButton::setupStyles(rb, "Radio", 270, y() + 8, 90, 24, "QRadioButton{color:#2295FF;}",
                             "QRadioButton{color:#E6EAF0;}", 1, RadioInit{});
    // The button was given two sheets, and this puts it in the on state for the picture.
    rb->showOn();
    auto* pbar = new ProgressBar(panel);
    pbar->setGeometry(370, y() + 10, 200, 20);
    pbar->setStyleSheet(sheet("WidgetDlgMain"));
    pbar->setValue(42);
    ++row;

    caption("WidgetScroll2 channels");
    auto* strip = new WidgetScroll2(panel);
    strip->setGeometry(160, y() + 4, 800, 30);
    // Twelve buttons are more than the strip shows at once, so the picture includes its overflow
    // handling. They are created at 0, 0 and then handed to the strip with their index.
    for (int i = 0; i < 12; ++i) {
        auto* chb = new PushButtonSwitch(panel);
        // The shared channel sheet has a placeholder that receives the colour of this index, so
        // ChannelColors needs at least twelve entries. Every third button starts on: CH1, CH4, CH7
        // and CH10.
        PushButtonSwitch::setup(chb, QString("CH%1").arg(i + 1), 0, 0, 44, 22,
                                g_channelButtonStyle.arg(ChannelColors[i]),
                                sheet("WidgetChannelButton_OFF"), 1, 0, SwitchInit{i % 3 == 0, uint16_t(i + 1), 0});
        strip->addButton(i, chb);
    }
    auto* scroll = new WidgetScroll(panel);
    scroll->setGeometry(170, y() + 40, 400, 30);
    auto* band = new QLabel("scroll content");
    band->setStyleSheet("QLabel{color:#BAD1E8;}");
    // The content is 600 wide in a view of 400, so there is something to scroll.
    band->resize(600, 16);
    scroll->setContent(band);
    ++row;

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);  // the strip hides its buttons beyond ten after a resize

    // A message box as the owners build it (step 5 replaces its own sheet).
    DialogReset box;
    auto* msg = new Label(&box);
    Label::setup(msg, "Transmitting data...", 1, 72, 313, 17, sheet("WidgetDlgResetLabel"));
    // The message is 313 wide from x = 1, the inner width of a 315 box with a border of one pixel,
    // so centring it centres the text in the box.
    msg->setAlignment(Qt::AlignCenter);
    auto* ok = new PushButtonSystem(&box);
    PushButtonSystem::setup(ok, "OK", 115, 96, 84, 26, sheet("WidgetDlgButton"));
    DialogReset::setup(&box, "  Tips", 0, 0, 315, 130);
    // The small form is the one that fits the 315 by 130 box; the doubled one belongs to a box
    // twice that size.
    box.placeCloseButton(false);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    DialogReset plain;
    DialogReset::setup(&plain, "  Factory reset", 0, 0, 315, 130);
    // Set after setup so that it replaces the sheet the dialog gave itself, which lets the two
    // looks be compared side by side.
    plain.setStyleSheet("QLabel{color:rgba(255,255,255,1);background:#000000}Dialog{background-color:#000000;color:rgba(255,255,255,1);border: 1px solid #245A10;}");
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Restyling can arrive in an event after the dialog is shown, so the loop gets a moment before
    // the pictures are taken.
    QTest::qWait(50);

    // The window fills the first 780 rows. The extra 150 hold the two boxes, which are drawn at
    // 790 and end at 920.
    QImage image(1200, 780 + 150, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the strip around the boxes must be filled. The
    // colour is that of the window.
    image.fill(QColor("#0C101B"));
    QPainter p(&image);
    p.drawPixmap(0, 0, window.grab());
    p.drawPixmap(20, 790, box.grab());
    p.drawPixmap(360, 790, plain.grab());
    // Painting has to be finished before the image is saved.
    p.end();
    // DSP_GALLERY_DIR must expand to a string literal, since QStringLiteral accepts nothing else.
    // It names the output folder.
    const QString out = QStringLiteral(DSP_GALLERY_DIR) + "/widgets_gallery.png";
    // The test passes once a non-empty file is written. No pixels are compared, so a wrong look is
    // found by eye and not by a failure.
    QVERIFY(image.save(out));
    QVERIFY(QFileInfo(out).size() > 0);
    qInfo() << "gallery:" << out;
}

QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
