// The shipped style sheets and images: the names the widgets look up, the text
// form the window's font rescaling relies on, and that every picture a sheet or
// a page names is in the bundle. Galleries of the look are compared with references.
#include "ShotCompare.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QImage>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest>
#include <cmath>

namespace {

// The trailing slash is relied on by sheetPath, which appends folder and name directly.
const QString kQssRoot = QStringLiteral(":/res/qss/K64_PC/");

// The name is empty for sheets that lie directly in the root. Sheets are listed by base name,
// without the .qss ending.
struct Folder {
    const char* name;
    QStringList sheets;
};

// The sheets by folder, as the widgets look them up.
const QList<Folder>& sheetTable()
{
    // Built once, on first use. A sheet added to or removed from the bundle must be changed here
    // too, along with the count of 153 in the bundle test.
    static const QList<Folder> table = {
    {"", {"WidgetMain"}},
    {"WidgetBootom", {"WidgetBottomBtn_OFF", "WidgetBottomBtn_ON"}},
    {"WidgetCar", {"WidgetCarCircle_OFF", "WidgetCarCircle_ON", "WidgetCarDelayPic",
        "WidgetCarDist_OFF", "WidgetCarDist_ON", "WidgetCarLabelCar", "WidgetCarLabelText",
        "WidgetCarLineEdit"}},
    {"WidgetChannel", {"WidgetChannelButton", "WidgetChannelButton_LINK", "WidgetChannelButton_OFF",
        "WidgetChannelButton_ON", "WidgetChannelButtondB_OFF", "WidgetChannelButtondB_ON",
        "WidgetChannelLabelText", "WidgetChannelLabelText2", "WidgetChannelLineEdit",
        "WidgetChannelLink_OFF", "WidgetChannelLink_ON", "WidgetChannelMute", "WidgetChannelMute_OFF",
        "WidgetChannelSlider", "WidgetChannelSlider_ON", "WidgetChannelSwitchSolo_OFF",
        "WidgetChannelSwitchSolo_ON"}},
    {"WidgetConnect", {"WidgetConnectButton_OFF", "WidgetConnectButton_ON", "WidgetConnectCombox",
        "WidgetConnectFunc_OFF", "WidgetConnectFunc_ON", "WidgetConnectLabelText"}},
    {"WidgetDelay", {"WidgetDelayCM_Edit", "WidgetDelayCM_OFF", "WidgetDelayCM_ON",
        "WidgetDelayCarEdit", "WidgetDelayEditChannel", "WidgetDelayEditChannel_Dimout",
        "WidgetDelayGroupLabel", "WidgetDelayItem_OFF", "WidgetDelayItem_ON",
        "WidgetDelayLabelChannel", "WidgetDelayLabelChannel_Dimout", "WidgetDelayPhase_OFF",
        "WidgetDelayPhase_ON"}},
    {"WidgetDlg", {"WidgetDlgBridgeLink_OFF", "WidgetDlgBridgeLink_ON", "WidgetDlgButton",
        "WidgetDlgClose", "WidgetDlgFile", "WidgetDlgLineEdit", "WidgetDlgM1_OFF", "WidgetDlgM1_ON", "WidgetDlgMain",
        "WidgetDlgModeButton", "WidgetDlgMode_OFF", "WidgetDlgMode_ON", "WidgetDlgNoise_OFF",
        "WidgetDlgNoise_ON", "WidgetDlgPowerEdit", "WidgetDlgResetLabel", "WidgetDlgTextWarn",
        "WidgetDlgTitle"}},
    {"WidgetMainValume", {"WidgetMainValumeEdit", "WidgetMainValumeLabelText",
        "WidgetMainValumeLineEdit", "WidgetMainValumeMute", "WidgetMainValumeMute_OFF",
        "WidgetMainValumeSlider", "WidgetMainValumeSlider_ON"}},
    {"WidgetNQGF", {"WidgetNQGChBtn_OFF", "WidgetNQGChBtn_ON", "WidgetNQGFDot_OFF", "WidgetNQGFDot_ON",
        "WidgetNQGFEQPass_OFF", "WidgetNQGFEQPass_ON", "WidgetNQGFLabel", "WidgetNQGFLineEdit",
        "WidgetNQGFLineEdit222", "WidgetNQGFLineEditGain", "WidgetNQGFLineEditGainChannel",
        "WidgetNQGFMain", "WidgetNQGFPass_OFF", "WidgetNQGFPass_ON", "WidgetNQGFReset",
        "WidgetNQGFSlider", "WidgetNQGFSlider_ON", "WidgetNQGFTextEdit"}},
    {"WidgetPass", {"WidgetPassBtn_OFF", "WidgetPassBtn_ON", "WidgetPassEdit", "WidgetPassLabelText",
        "WidgetPassLineEdit", "WidgetPassPushButtonL", "WidgetPassPushButtonR", "WidgetPassSlider",
        "WidgetPassSlider_ON", "WidgetPassSlope_OFF", "WidgetPassSlope_ON"}},
    {"WidgetRoute", {"LineEditRouteEnable_on", "PushButtonRouteItem_off", "PushButtonRouteItem_on",
        "WidgetRouteButton", "WidgetRouteInputItem_1", "WidgetRouteInputItem_2",
        "WidgetRouteLineEdit_OFF", "WidgetRouteLineEdit_ON", "WidgetRouteMain", "WidgetRouteReset"}},
    {"WidgetRouteNew", {"WidgetRouteNewBtnCH_X_Y", "WidgetRouteNewItemEdit_ck1",
        "WidgetRouteNewItemEdit_ck1_Tran50", "WidgetRouteNewItemEdit_ck2",
        "WidgetRouteNewItemEdit_ck2_Tran50", "WidgetRouteNewLabelChannel", "WidgetRouteNewSliderEdit",
        "WidgetRouteNewVolumeEdit", "WidgetRouteNew_TopHi", "WidgetRouteVolume_OFF",
        "WidgetRouteVolume_ON"}},
    {"WidgetTitle", {"WidgetTitleBig", "WidgetTitleBtn_6_20_36V", "WidgetTitleBtn_OFF",
        "WidgetTitleBtn_ON", "WidgetTitleButton", "WidgetTitleChoose_OFF", "WidgetTitleChoose_ON",
        "WidgetTitleClose", "WidgetTitleConnect", "WidgetTitleDisconnect",
        "WidgetTitleInputAndOutputButton", "WidgetTitleLabel", "WidgetTitleLabel_OFF",
        "WidgetTitleLabel_ON", "WidgetTitleLogo", "WidgetTitleMenu", "WidgetTitleRoute_OFF",
        "WidgetTitleRoute_ON", "WidgetTitleSmall"}},
    {"WidgetTop", {"WidgetTopBalanceLine", "WidgetTopBalancePic", "WidgetTopButtonEQ",
        "WidgetTopButtonEQ_ON", "WidgetTopButtonQL", "WidgetTopButtonQR", "WidgetTopCurve_OFF",
        "WidgetTopCurve_ON"}},
    {"WidgetsUniversal", {"QComboBoxUniversal", "QFrameLineUniversal", "QLabelUniversal",
        "QPushButtonUniversal"}},
    };
    return table;
}

// Sheets completed with QString::arg, and the placeholders each must hold.
const QMap<QString, QStringList>& templates()
{
    // Keyed by sheet name. sheetText requires each listed placeholder in its sheet and forbids
    // placeholders in sheets that are not listed. A new template also needs a branch in
    // usableSheet, or its placeholders would reach Qt unfilled.
    static const QMap<QString, QStringList> t = {
        {"QLabelUniversal", {"%1", "%2", "%3"}},
        {"QPushButtonUniversal", {"%1"}},
        {"QFrameLineUniversal", {"%1"}},
        {"WidgetNQGChBtn_ON", {"%1"}},
    };
    return t;
}

// Pictures that pages name in their own literal style texts.
const QStringList& pageImages()
{
    // Base names; pageImagesExist adds the image folder and the .png ending. A picture newly named
    // in a page's own style text has to be entered by hand, as nothing here scans the pages.
    static const QStringList names = {
    "222", "CH_but1", "CH_click1", "EQ_slider_but_click_pass", "EQ_slider_but_pass",
    "EQ_slider_click_route2", "EQ_slider_pass", "EQ_slider_route2", "Link_Delay_but",
    "Link_Delay_but_click", "Polarity_but2", "Polarity_but_click2", "Polygon_48", "Polygon_R",
    "Power_hande_but", "Power_hande_click_ZQ", "Power_sloder", "btn_M1_but1", "btn_M1_but_click1",
    "btn_M1_but_move1", "btn_PEQ", "btn_PEQ_move", "btn_background1", "btn_background3", "btn_but",
    "btn_but_click", "btn_but_click_pass", "btn_click333", "btn_click999", "btn_cm_background",
    "btn_cm_click2", "car_img3", "car_scale", "car_scale_lineEdit", "car_scale_lineEdit2",
    "car_slider2", "car_slider_click2", "chan_EQ_lineEdit", "chan_EQ_scale", "delay_img",
    "dropDown", "edit_pen", "edit_pen_click", "lineEdit_pass2", "m_but_73px", "m_but_click_73px",
    "route3", "scale", "scale_lineEdit", "select_but2", "select_but_click2", "slider_but",
    "slider_click", "sound_bg", "sound_bg2", "under", "under_click", "upper", "upper_click",
    };
    return names;
}

// Qt ignores a property or pseudo-state it does not know without a word, so a
// typing slip would silently drop part of the look.
const QSet<QString>& knownProperties()
{
    // The comparison is exact and minds the case, as qproperty-iconSize shows. A sheet that uses
    // another property fails sheetText until that property is added here.
    static const QSet<QString> names = {
        "alternate-background-color", "background", "background-color", "background-image",
        "background-repeat", "background-position", "background-attachment", "background-clip",
        "background-origin", "border", "border-top", "border-right", "border-bottom", "border-left",
        "border-color", "border-top-color", "border-right-color", "border-bottom-color",
        "border-left-color", "border-style", "border-top-style", "border-right-style",
        "border-bottom-style", "border-left-style", "border-width", "border-top-width",
        "border-right-width", "border-bottom-width", "border-left-width", "border-radius",
        "border-top-left-radius", "border-top-right-radius", "border-bottom-left-radius",
        "border-bottom-right-radius", "border-image", "bottom", "color", "font-family", "font-size",
        "font-style", "font-weight", "gridline-color", "height", "icon-size", "image",
        "image-position", "left", "margin", "margin-top", "margin-right", "margin-bottom",
        "margin-left", "max-height", "max-width", "min-height", "min-width", "opacity", "outline",
        "padding", "padding-top", "padding-right", "padding-bottom", "padding-left", "position",
        // A widget property set by the sheet: the mode-file button's icon size, which follows the form.
        "qproperty-iconSize",
        "right", "selection-background-color", "selection-color", "spacing", "subcontrol-origin",
        "subcontrol-position", "text-align", "text-decoration", "top", "width"};
    return names;
}

const QSet<QString>& knownPseudoStates()
{
    // Negated states are entries of their own, because the pattern in sheetText captures the
    // exclamation mark together with the name.
    static const QSet<QString> names = {
        "active", "checked", "default", "disabled", "enabled", "focus", "horizontal", "hover",
        "indeterminate", "off", "on", "open", "pressed", "read-only", "selected", "unchecked",
        "vertical", "flat", "editable", "closed", "has-children", "!hover", "!focus", "!enabled"};
    return names;
}

// For the folder WidgetDlg and the name WidgetDlgMain this gives
// :/res/qss/K64_PC/WidgetDlg/WidgetDlgMain.qss. An empty folder adds no slash, so root sheets get
// no double one.
QString sheetPath(const QString& folder, const QString& name)
{
    return kQssRoot + (folder.isEmpty() ? QString() : folder + '/') + name + ".qss";
}

// An unreadable file and an empty one both come back as an empty array. The file is opened without
// text mode, so carriage returns stay in place for the line-end check.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// A sheet as a widget would get it: templates filled the way their users fill them.
QString usableSheet(const QString& name)
{
    // Starts with the root folder and then takes the folder that lists the name. Sheet names are
    // unique across folders, which the bundle test checks, so at most one folder matches. A name
    // that is not in the table and not in the root gives an empty sheet without any error.
    QString text = QString::fromUtf8(readAll(sheetPath(QString(), name)));
    for (const Folder& f : sheetTable())
        if (f.sheets.contains(name))
            text = QString::fromUtf8(readAll(sheetPath(f.name, name)));
    // The call with three strings fills %1 to %3 in one pass, so a filled-in value is not searched
    // for placeholders again.
    if (name == "QLabelUniversal")
        return text.arg("14px", "#BAD1E8", "500");
    if (name == "QPushButtonUniversal")
        return text.arg("12px");
    if (name == "QFrameLineUniversal")
        return text.arg("#2B415B");
    // galleryOfPages searches the finished sheet for this very colour to recolour the channel
    // buttons, so the two places must change together.
    if (name == "WidgetNQGChBtn_ON")
        return text.arg("#2E64E0");
    return text;
}

QStringList allSheetNames()
{
    QStringList names;
    for (const Folder& f : sheetTable())
        names += f.sheets;
    return names;
}

// Globals, because a Qt message handler is a plain function and has no object to keep its results
// in.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Keeps warnings and critical messages for the test and passes each message on, so the normal
// output is not lost. The previous handler may be null, hence the check.
void collectWarnings(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings << msg;
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

// Mean colour of a rendered widget, as one number per channel.
QColor meanColour(const QImage& image)
{
    // The sums are 64 bits wide, so that large pictures cannot overflow them. RGB32 gives one
    // pixel layout to read, whatever format the picture came in.
    qint64 r = 0, g = 0, b = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    // At least 1, so an empty picture gives black instead of a division by zero.
    const qint64 n = qMax<qint64>(1, qint64(img.width()) * img.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

// A button on the window background, rendered with a sheet.
QImage renderButton(const QString& sheet, const QSize& size, const QString& text, bool enabled = true)
{
    // The button covers the whole parent, so wherever its sheet is transparent the window colour
    // shows through and counts in the mean. Both widgets go when the function returns; the picture
    // is a copy.
    QWidget back;
    back.setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps this background on the parent. A bare QWidget rule would reach the
    // button as well and hide what its own sheet leaves transparent.
    back.setStyleSheet("QWidget#back{background-color:#0C101B;}");
    back.setObjectName("back");
    back.resize(size);
    auto* button = new QPushButton(text, &back);
    button->setStyleSheet(sheet);
    button->setGeometry(QRect(QPoint(0, 0), size));
    button->setEnabled(enabled);
    return back.grab().toImage();
}

// Places plain Qt widgets at design pixels, scaled as the window scales its
// children and its sheets' font sizes. Sheets written against the program's own
// classes are read as the Qt classes those derive from.
class Mock {
public:
    Mock(QWidget* root, double scale)
        : m_root(root), m_scale(scale) {}

    // Takes a new widget, gives it to the root as its child and returns it, so callers can chain
    // further settings. The style is taken by value because it is rewritten before use.
    template <class W>
    W* add(W* w, int x, int y, int width, int height, QString style)
    {
        // A type selector matches by class name, so Slider:: would not touch a plain QSlider. The
        // patterns capture the character in front and put it back: Slider::groove becomes
        // QSlider::groove, while an existing QSlider::handle is left alone.
        style.replace("PushButtonSwitchText{", "QPushButton{")
            .replace(QRegularExpression("(^|[^Q])Slider::"), "\\1QSlider::")
            .replace(QRegularExpression("(^|[}\\s])Label\\{"), "\\1QLabel{");
        // Matches just the compact form, without spaces and with a closing semicolon. That is the
        // form sheetText insists on; any other spelling would keep its size at each scale.
        QRegularExpression size("font-size:(\\d+)px;");
        QString scaled;
        int last = 0;
        auto it = size.globalMatch(style);
        // Copies the text between the matches unchanged and writes each size anew: 13px at a scale
        // of 1.5 is 19.5 and becomes 20px.
        while (it.hasNext()) {
            const auto m = it.next();
            scaled += style.mid(last, m.capturedStart() - last);
            scaled += QString("font-size:%1px;").arg(qRound(m.captured(1).toInt() * m_scale));
            last = m.capturedEnd();
        }
        // Adds the text after the last match. Without any match last is still 0, so the whole
        // style is taken over.
        scaled += style.mid(last);
        w->setParent(m_root);
        w->setStyleSheet(scaled);
        // Position and size are rounded separately: at 1.5 a left edge of 45 is 67.5 and becomes
        // 68, and a width of 98 becomes 147.
        w->setGeometry(qRound(x * m_scale), qRound(y * m_scale), qRound(width * m_scale), qRound(height * m_scale));
        return w;
    }

private:
    QWidget* m_root;
    double m_scale;
};

// Fills both placeholders in one call: QLabel and dropDown give a QLabel rule with dropDown.png as
// its border image. The image is named without folder and ending.
QString imgStyle(const char* selector, const char* image)
{
    return QString("%1{border-image:url(:/res/img/K64_PC/%2.png);}").arg(selector, image);
}

// The galleries are large pictures; the plain build compares them.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_GALLERY_UNDER_SANITIZERS() QSKIP("galleries are compared by the plain build")
#else
// An empty do-while makes the macro a single statement that takes the semicolon after it. In the
// other branch QSKIP returns from the function it stands in, so the macro has to be used directly
// in a test, before any work.
#define SKIP_GALLERY_UNDER_SANITIZERS() \
    do {                                 \
    } while (false)
#endif

} // namespace

// The text checks come first and judge each sheet as bytes and as rules. Later tests hand the
// sheets to Qt, compare on and off states by colour, and finally draw whole galleries. Most of
// them go through usableSheet, so a template is judged in its filled form.
class TestStyleResources : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set before any widget is made. With another font the text would be drawn differently and
        // the galleries could not match their references, so the family is checked first.
        ShotCompare::useProgramFont();
        QVERIFY(QFontDatabase().families().contains("Inter"));
    }

    // Exactly the listed sheets, in their folders, and nothing else.
    void bundleHoldsExactlyTheListedSheets()
    {
        QStringList expected;
        for (const Folder& f : sheetTable())
            for (const QString& n : f.sheets)
                expected << sheetPath(f.name, n);
        // The number notices a table that has grown or shrunk, the set a path that is listed
        // twice.
        QCOMPARE(expected.size(), 153);
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), 153);

        QStringList found;
        QDirIterator it(kQssRoot, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        // The directory iterator promises no order, so both lists are sorted before they are
        // compared. A missing and a surplus file both show up as a difference.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);

        QStringList baseNames;
        for (const QString& path : found)
            baseNames << QFileInfo(path).baseName();
        // Names must be unique even across folders: usableSheet searches by name alone, and the
        // test rows are named after the sheets.
        baseNames.removeDuplicates();
        QCOMPARE(baseNames.size(), 153);
    }

    void sheetText_data()
    {
        QTest::addColumn<QString>("path");
        for (const Folder& f : sheetTable())
            for (const QString& n : f.sheets)
                QTest::newRow(qPrintable(n)) << sheetPath(f.name, n);
    }

    // The text form the rest of the program relies on.
    void sheetText()
    {
        QFETCH(QString, path);
        // The checks start on the raw bytes, because line ends and zero bytes have to be seen
        // before the text is decoded.
        const QByteArray bytes = readAll(path);
        QVERIFY2(!bytes.isEmpty(), "empty or unreadable sheet");
        QVERIFY2(!bytes.contains('\0'), "a zero byte would cut the text short");

        // CRLF line ends only: no bare LF, no bare CR.
        QVERIFY(bytes.endsWith("\r\n"));
        // Checks both directions, so that each LF has a CR before it and each CR an LF after it.
        // The index tests keep the first and the last byte from reaching outside the array.
        for (int i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n')
                QVERIFY2(i > 0 && bytes[i - 1] == '\r', qPrintable(QString("bare LF at %1").arg(i)));
            if (bytes[i] == '\r')
                QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n', qPrintable(QString("bare CR at %1").arg(i)));
        }

        const QString text = QString::fromUtf8(bytes);
        const QString name = QFileInfo(path).baseName();
        const bool isTemplate = templates().contains(name);

        // Every font size in whole pixels, the form the window rescales; a
        // template may take its size from a placeholder instead.
        static const QRegularExpression anySize("font-size\\s*:[^;}]*[;}]?");
        // The search above is loose and finds any way of writing a size; these anchored patterns
        // then judge it. "font-size: 13px;" is found but fails because of its space, and so does a
        // size in another unit or without its semicolon.
        static const QRegularExpression pixelSize("^font-size:\\d+px;$");
        static const QRegularExpression placeholderSize("^font-size:%\\d;$");
        auto sizes = anySize.globalMatch(text);
        while (sizes.hasNext()) {
            const QString s = sizes.next().captured(0);
            const bool ok = pixelSize.match(s).hasMatch() || (isTemplate && placeholderSize.match(s).hasMatch());
            QVERIFY2(ok, qPrintable(s));
        }
        // The shorthand would hide sizes from the rescaling.
        QVERIFY2(!QRegularExpression("[{;]\\s*font\\s*:").match(text).hasMatch(), "font shorthand");

        // Templates carry their placeholders; no other sheet has any, so a
        // stray arg() cannot change it.
        static const QRegularExpression placeholder("%\\d");
        // A template must hold each of its placeholders, since QString::arg would otherwise have
        // nowhere to put a value.
        if (isTemplate) {
            for (const QString& p : templates().value(name))
                QVERIFY2(text.contains(p), qPrintable(p));
        } else {
            QVERIFY2(!placeholder.match(text).hasMatch(), "placeholder in a plain sheet");
        }

        // Only properties and pseudo-states Qt knows.
        QString bare = text;
        // Comments go first, or braces and colons within them would be read as rules. The lazy
        // match stops at the first end mark, so text between two comments survives, and the option
        // lets a comment span lines.
        bare.remove(QRegularExpression("/\\*.*?\\*/", QRegularExpression::DotMatchesEverythingOption));
        // Group 1 is the selector, group 2 the declarations. Neither may contain a brace, so just
        // innermost blocks match.
        static const QRegularExpression block("([^{}]*)\\{([^{}]*)\\}");
        auto blocks = block.globalMatch(bare);
        int count = 0;
        while (blocks.hasNext()) {
            const auto b = blocks.next();
            ++count;
            for (const QString& decl : b.captured(2).split(';', Qt::SkipEmptyParts)) {
                // What follows the last semicolon is usually a line end, which is no declaration.
                if (decl.trimmed().isEmpty())
                    continue;
                // Takes the text before the first colon, so border-image:url(:/res/img/...) gives
                // border-image in spite of the later colons.
                const QString property = decl.section(':', 0, 0).trimmed();
                QVERIFY2(knownProperties().contains(property), qPrintable(property));
            }
            // Matches one or two colons. In QSlider::handle:hover it finds ::handle, which is
            // skipped as a sub-control, and :hover, whose name is looked up.
            static const QRegularExpression pseudo(":{1,2}(!?[a-z-]+)");
            auto states = pseudo.globalMatch(b.captured(1));
            while (states.hasNext()) {
                const auto m = states.next();
                if (m.captured(0).startsWith("::"))
                    continue; // a sub-control
                QVERIFY2(knownPseudoStates().contains(m.captured(1)), qPrintable(m.captured(1)));
            }
        }
        QVERIFY2(count > 0, "no rule");
        // Each opening brace must belong to a matched block. In "A{ B{ }" there are two braces but
        // one match, so an unclosed or nested block fails here.
        QCOMPARE(bare.count('{'), count);

        // Pictures come from the bundle.
        static const QRegularExpression url("url\\(([^)]*)\\)");
        auto urls = url.globalMatch(text);
        while (urls.hasNext()) {
            // Three steps, each stricter: the path lies in the image folder, the file exists, and
            // Qt can decode it. The picture is looked for in the raw text, so one named within a
            // comment is checked too.
            const QString target = urls.next().captured(1);
            QVERIFY2(target.startsWith(":/res/img/K64_PC/"), qPrintable(target));
            QVERIFY2(QFile::exists(target), qPrintable(target));
            QVERIFY2(!QImage(target).isNull(), qPrintable(target));
        }
    }

    // Qt accepts every sheet: no parse error, no picture it cannot load.
    void sheetsApplyCleanly()
    {
        // One widget of each common kind, so that selectors in the sheets find something to apply
        // to.
        QWidget host;
        auto* grid = new QGridLayout(&host);
        grid->addWidget(new QPushButton("CH 1", &host), 0, 0);
        grid->addWidget(new QLabel("Gain", &host), 0, 1);
        grid->addWidget(new QLineEdit("-50.0", &host), 0, 2);
        grid->addWidget(new QSlider(Qt::Horizontal, &host), 1, 0);
        grid->addWidget(new QSlider(Qt::Vertical, &host), 1, 1);
        auto* combo = new QComboBox(&host);
        combo->addItems({" High Input", " Low Input"});
        grid->addWidget(combo, 1, 2);
        host.resize(300, 120);

        // The earlier handler is kept for two uses: collectWarnings forwards to it, and it is put
        // back after the loop.
        g_previousHandler = qInstallMessageHandler(collectWarnings);
        QStringList failures;
        for (const QString& name : allSheetNames()) {
            // Emptied for each sheet, so that a warning is booked under the sheet that caused it.
            g_warnings.clear();
            host.setStyleSheet(usableSheet(name));
            // The host is not shown, so the style has to be applied on request for problems to
            // surface within this round.
            host.ensurePolished();
            for (const QString& w : qAsConst(g_warnings))
                failures << name + ": " + w;
        }
        // Put back before the verification, which may leave the function. That is why failures are
        // gathered in the loop instead of ending it.
        qInstallMessageHandler(g_previousHandler);
        host.setStyleSheet(QString());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    // The pictures that pages name in their own style texts exist and load.
    void pageImagesExist()
    {
        // Loading the picture covers both cases at once: a missing file and one that cannot be
        // decoded give a null image.
        for (const QString& n : pageImages()) {
            const QString path = ":/res/img/K64_PC/" + n + ".png";
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
    }

    void switchedOnIsSeenAtAGlance_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        const QSize btn(66, 24), lamp(12, 12), mark(20, 20);
        // Adds " disabled" to the row name, so that the pair tested both enabled and disabled gets
        // two distinct names. The temporary string behind qPrintable lives until the end of the
        // statement, long enough for newRow to take the name.
        auto row = [&](const char* on, const char* off, QSize s, bool enabled = true) {
            QTest::newRow(enabled ? on : qPrintable(QString(on) + " disabled")) << QString(on) << QString(off) << s << enabled;
        };
        row("WidgetTitleBtn_ON", "WidgetTitleBtn_OFF", btn);
        row("WidgetTitleRoute_ON", "WidgetTitleRoute_OFF", btn);
        // Here the first sheet is the look while connected and stands for the on state.
        row("WidgetTitleConnect", "WidgetTitleDisconnect", btn);
        row("WidgetTitleChoose_ON", "WidgetTitleChoose_OFF", btn);
        row("WidgetBottomBtn_ON", "WidgetBottomBtn_OFF", QSize(135, 53));
        row("WidgetChannelButton_ON", "WidgetChannelButton_OFF", btn);
        row("WidgetChannelButtondB_ON", "WidgetChannelButtondB_OFF", QSize(32, 22));
        row("WidgetChannelLink_ON", "WidgetChannelLink_OFF", lamp);
        // The on look of the mute lamp has no suffix; just its off look has one.
        row("WidgetChannelMute", "WidgetChannelMute_OFF", lamp);
        row("WidgetChannelSwitchSolo_ON", "WidgetChannelSwitchSolo_OFF", mark);
        row("WidgetConnectButton_ON", "WidgetConnectButton_OFF", btn);
        row("WidgetConnectFunc_ON", "WidgetConnectFunc_OFF", btn);
        row("WidgetCarCircle_ON", "WidgetCarCircle_OFF", QSize(17, 17));
        row("WidgetCarDist_ON", "WidgetCarDist_OFF", QSize(22, 22));
        row("WidgetDelayCM_ON", "WidgetDelayCM_OFF", btn);
        row("WidgetDelayItem_ON", "WidgetDelayItem_OFF", btn);
        row("WidgetDelayPhase_ON", "WidgetDelayPhase_OFF", QSize(32, 20));
        row("WidgetDlgBridgeLink_ON", "WidgetDlgBridgeLink_OFF", mark);
        row("WidgetDlgM1_ON", "WidgetDlgM1_OFF", QSize(48, 36));
        row("WidgetDlgMode_ON", "WidgetDlgMode_OFF", btn);
        row("WidgetDlgNoise_ON", "WidgetDlgNoise_OFF", btn);
        row("WidgetMainValumeMute", "WidgetMainValumeMute_OFF", mark);
        row("WidgetNQGChBtn_ON", "WidgetNQGChBtn_OFF", btn);
        row("WidgetNQGFDot_ON", "WidgetNQGFDot_OFF", lamp);
        // The EQ-pass switch takes these two crossed: _OFF is its on look.
        row("WidgetNQGFEQPass_OFF", "WidgetNQGFEQPass_ON", QSize(37, 25));
        row("WidgetNQGFPass_ON", "WidgetNQGFPass_OFF", QSize(37, 25));
        row("WidgetPassBtn_ON", "WidgetPassBtn_OFF", btn);
        row("WidgetPassSlope_ON", "WidgetPassSlope_OFF", btn);
        row("PushButtonRouteItem_on", "PushButtonRouteItem_off", QSize(8, 8));
        // For the route cells ck1 is the on look and ck2 the off look, also in the
        // half-transparent pair below.
        row("WidgetRouteNewItemEdit_ck1", "WidgetRouteNewItemEdit_ck2", QSize(60, 28));
        row("WidgetRouteNewItemEdit_ck1_Tran50", "WidgetRouteNewItemEdit_ck2_Tran50", QSize(60, 28));
        row("WidgetRouteVolume_ON", "WidgetRouteVolume_OFF", btn);
        // Name buttons that a routing page keeps disabled still show their state.
        row("WidgetRouteVolume_ON", "WidgetRouteVolume_OFF", btn, false);
        row("WidgetTopButtonEQ_ON", "WidgetTopButtonEQ", QSize(18, 16));
        row("WidgetTopCurve_ON", "WidgetTopCurve_OFF", QSize(37, 36));
    }

    // A control that is on differs from its off state by its fill, not only by text.
    void switchedOnIsSeenAtAGlance()
    {
        QFETCH(QString, on);
        QFETCH(QString, off);
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        // Drawn without a caption, so text colour cannot contribute and the difference must come
        // from the fill.
        const QColor a = meanColour(renderButton(usableSheet(on), size, QString(), enabled));
        const QColor b = meanColour(renderButton(usableSheet(off), size, QString(), enabled));
        // The sum of the differences in red, green and blue, from 0 to 765. A change of 10 in each
        // channel gives 30 and just passes.
        const int distance = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        QVERIFY2(distance >= 30, qPrintable(QString("on %1 / off %2, distance %3")
                                                .arg(a.name(), b.name()).arg(distance)));
    }

    // The look of every shared sheet side by side, against its reference.
    void gallery()
    {
        SKIP_GALLERY_UNDER_SANITIZERS();
        QWidget page;
        page.setObjectName("page");
        page.setAttribute(Qt::WA_StyledBackground, true);
        // Both texts form one sheet on the page: the program's main sheet, then the window colour,
        // tied to the page by its id.
        page.setStyleSheet(usableSheet("WidgetMain") + "QWidget#page{background-color:#0C101B;}");
        auto* grid = new QGridLayout(&page);
        grid->setSpacing(8);
        int r = 0, c = 0;
        // Puts one sample with its sheet name above it into the next free grid cell. It takes a
        // widget without a parent and makes it part of the page, which deletes it in the end.
        // Order of the calls is order in the picture, so an insertion moves what follows.
        auto place = [&](QWidget* w, const QString& sheet, QSize s) {
            w->setStyleSheet(usableSheet(sheet));
            w->setFixedSize(s);
            auto* cell = new QWidget(&page);
            auto* v = new QVBoxLayout(cell);
            v->setContentsMargins(0, 0, 0, 0);
            auto* caption = new QLabel(sheet, cell);
            caption->setStyleSheet("QLabel{color:#8C95A3;font-size:9px;}");
            v->addWidget(caption);
            v->addWidget(w, 0, Qt::AlignLeft);
            v->addStretch();
            w->setParent(cell);
            grid->addWidget(cell, r, c);
            // Six cells make a row: the seventh sample starts at column 0 of the next one.
            if (++c == 6) {
                c = 0;
                ++r;
            }
        };
        auto button = [&](const QString& sheet, const QString& text, QSize s = QSize(98, 25)) {
            place(new QPushButton(text), sheet, s);
        };
        auto edit = [&](const QString& sheet, const QString& text, QSize s = QSize(70, 22)) {
            auto* e = new QLineEdit(text);
            e->setAlignment(Qt::AlignCenter);
            place(e, sheet, s);
        };
        auto label = [&](const QString& sheet, const QString& text, QSize s = QSize(110, 16)) {
            place(new QLabel(text), sheet, s);
        };
        auto slider = [&](const QString& sheet, Qt::Orientation o, QSize s) {
            auto* sl = new QSlider(o);
            sl->setRange(0, 100);
            // A value away from both ends lets the groove show on either side of the handle.
            sl->setValue(60);
            place(sl, sheet, s);
        };
        button("WidgetTitleBtn_ON", " High Input");
        button("WidgetTitleBtn_OFF", " Low Input");
        // Sheet and caption look crossed but are not: the sheet names the current state, the
        // caption what a click would do.
        button("WidgetTitleConnect", "Disconnect");
        button("WidgetTitleDisconnect", "Connect");
        button("WidgetTitleRoute_ON", "Routing", QSize(66, 22));
        button("WidgetTitleMenu", " Presets", QSize(100, 25));
        button("WidgetBottomBtn_ON", "EQ", QSize(135, 53));
        button("WidgetBottomBtn_OFF", "Delay", QSize(135, 53));
        button("WidgetChannelButton_ON", "   CH1", QSize(114, 36));
        button("WidgetChannelButton_OFF", "   CH2", QSize(114, 36));
        button("WidgetChannelButton_LINK", "   CH3", QSize(114, 36));
        button("WidgetNQGChBtn_ON", "CH1", QSize(60, 24));
        button("WidgetNQGChBtn_OFF", "CH2", QSize(60, 24));
        button("WidgetChannelButtondB_ON", "180°", QSize(32, 22));
        button("WidgetChannelButtondB_OFF", "0°", QSize(32, 22));
        button("WidgetDlgButton", "OK", QSize(84, 26));
        button("WidgetDlgM1_ON", "M1", QSize(48, 36));
        button("WidgetDlgM1_OFF", "M2", QSize(48, 36));
        button("WidgetNQGFPass_ON", "BYP", QSize(37, 25));
        button("WidgetNQGFReset", "RST", QSize(37, 25));
        button("WidgetTopCurve_OFF", "PEQ", QSize(37, 36));
        button("WidgetTopButtonEQ", "12", QSize(18, 16));
        button("WidgetTopButtonEQ_ON", "13", QSize(18, 16));
        button("WidgetRouteNewItemEdit_ck1", "ON", QSize(60, 28));
        button("WidgetRouteNewItemEdit_ck2", "", QSize(60, 28));
        button("WidgetRouteNewItemEdit_ck1_Tran50", "ON", QSize(60, 28));
        button("WidgetChannelLink_ON", "", QSize(11, 11));
        button("WidgetChannelMute", "", QSize(11, 11));
        button("WidgetChannelSwitchSolo_ON", "", QSize(20, 20));
        button("WidgetChannelSwitchSolo_OFF", "", QSize(20, 20));
        button("WidgetMainValumeMute", "", QSize(20, 20));
        button("WidgetMainValumeMute_OFF", "", QSize(20, 20));
        button("WidgetCarDist_ON", "", QSize(22, 22));
        button("WidgetDlgBridgeLink_ON", "", QSize(20, 20));
        button("WidgetDlgBridgeLink_OFF", "", QSize(20, 20));
        button("WidgetTitleClose", "", QSize(27, 22));
        button("WidgetPassPushButtonL", "", QSize(20, 20));
        // Its folder icon is set by the dialog, the sheet sizes it.
        auto* folderButton = new QPushButton;
        folderButton->setIcon(QIcon(":/res/img/K64_PC/folder.png"));
        place(folderButton, "WidgetDlgModeButton", QSize(88, 30));
        // The same sheet as the OK button above, so that the two show the enabled and the disabled
        // look.
        auto* disabled = new QPushButton("Disabled");
        disabled->setEnabled(false);
        place(disabled, "WidgetDlgButton", QSize(84, 26));
        edit("WidgetChannelLineEdit", "-3.5", QSize(42, 22));
        edit("WidgetDlgLineEdit", "1234", QSize(100, 20));
        edit("WidgetPassEdit", "20000", QSize(34, 18));
        edit("WidgetDelayEditChannel_Dimout", "0.00");
        edit("WidgetRouteLineEdit_ON", "100", QSize(77, 32));
        label("WidgetDlgTextWarn", "Keep the volume to minimum", QSize(170, 16));
        label("WidgetPassLabelText", "Slope:");
        label("WidgetDlgTitle", "  Tips");
        label("WidgetTitleLogo", "", QSize(78, 24));
        label("WidgetTitleLabel_ON", "", QSize(20, 20));
        slider("WidgetChannelSlider", Qt::Vertical, QSize(30, 84));
        slider("WidgetChannelSlider_ON", Qt::Vertical, QSize(30, 84));
        slider("WidgetPassSlider", Qt::Horizontal, QSize(110, 29));
        auto* combo = new QComboBox;
        combo->addItems({" Bluetooth", " USB"});
        place(combo, "QComboBoxUniversal", QSize(88, 22));
        auto* lit = new QPushButton("Phase 180°");
        place(lit, "WidgetDlgButton", QSize(144, 33));
        // Set after place, which gives the widget a sheet of its own and would overwrite this one.
        // The caption above the sample still names WidgetDlgButton.
        lit->setStyleSheet("QPushButton{border-image:url(:/res/img/K64_PC/Polarity_but_click2.png);color:#FFFFFF;font-size:13px;}");
        auto* car = new QLabel;
        place(car, "WidgetCarLabelCar", QSize(98, 196));
        auto* groove = new QSlider(Qt::Horizontal);
        place(groove, "WidgetPassSlider", QSize(176, 32));
        // Again after place. The selectors are written for QSlider here, because this text does
        // not pass through Mock.
        groove->setStyleSheet("QSlider::groove{border-image:url(:/res/img/K64_PC/scale.png);}"
                              "QSlider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}");
        // The page is not shown, so it takes the size its layout asks for before it is drawn.
        page.resize(page.sizeHint());
        DSP_COMPARE_SHOT(&page, "look_gallery");
    }

    // A dialog, a menu and every picture of the bundle, against the reference.
    void galleryOfDialogAndPictures()
    {
        SKIP_GALLERY_UNDER_SANITIZERS();
        QWidget sheet;
        sheet.setObjectName("sheet");
        sheet.setAttribute(Qt::WA_StyledBackground, true);
        sheet.setStyleSheet("QWidget#sheet{background-color:#0C101B;}");
        // A provisional height; the final one depends on how many rows the pictures need and is
        // set at the end.
        sheet.resize(1000, 900);

        // A message dialog as the dialogs build it: frame, title, message, two buttons.
        auto* dialog = new QDialog(&sheet, Qt::Widget);
        dialog->setStyleSheet(usableSheet("WidgetDlgMain"));
        dialog->setGeometry(10, 10, 315, 194);
        auto* title = new QLabel("  Tips", dialog);
        title->setStyleSheet(usableSheet("WidgetDlgResetLabel"));
        title->setGeometry(1, 1, 313, 37);
        auto* close = new QPushButton(dialog);
        close->setStyleSheet(usableSheet("WidgetDlgClose"));
        // Placed from the right edge: 315 - 48 = 267, and with 22 pixels of width the button ends
        // at 289.
        close->setGeometry(315 - 48, 9, 22, 22);
        auto* message = new QLabel("Reset all or current EQ", dialog);
        message->setAlignment(Qt::AlignCenter);
        message->setStyleSheet(usableSheet("WidgetDlgResetLabel"));
        message->setGeometry(0, 90, 315, 15);
        const QStringList texts = {"All", "Current", "Cancel"};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(texts[i], dialog);
            b->setStyleSheet(usableSheet("WidgetDlgButton"));
            // The buttons start at 28, 115 and 202. With a width of 84 they stand 3 pixels apart,
            // and the last ends at 286 of 315, which nearly centres the row.
            b->setGeometry(28 + 87 * i, 130, 84, 26);
        }
        // Controls without a sheet of their own take the dialog's defaults.
        auto* karaoke = new QDialog(&sheet, Qt::Widget);
        // The sheet is set on the dialog alone; the controls below receive it by inheritance from
        // their parent.
        karaoke->setStyleSheet(usableSheet("WidgetDlgMain"));
        karaoke->setGeometry(340, 10, 300, 194);
        auto* spin = new QDoubleSpinBox(karaoke);
        spin->setGeometry(20, 50, 90, 24);
        spin->setValue(12.5);
        auto* plain = new QPushButton("Echo", karaoke);
        plain->setGeometry(130, 50, 70, 26);
        auto* kslider = new QSlider(Qt::Horizontal, karaoke);
        kslider->setRange(0, 10);
        kslider->setValue(4);
        kslider->setGeometry(20, 100, 180, 24);
        auto* klabel = new QLabel("Reverb level", karaoke);
        klabel->setGeometry(20, 140, 120, 16);
        // Embedded rather than as windows, so that one grab shows them.
        for (QDialog* d : {dialog, karaoke}) {
            d->setWindowFlags(Qt::Widget);
            // Has to come after setWindowFlags, which can hide a widget when its flags change.
            d->setVisible(true);
        }

        // The title bar's menu.
        auto* menuButton = new QPushButton(" Options", &sheet);
        menuButton->setStyleSheet(usableSheet("WidgetTitleMenu"));
        menuButton->setGeometry(660, 10, 87, 25);
        // A menu is a window of its own and would be missing from a picture of the sheet. It is
        // therefore drawn by itself and shown as a pixmap in a label.
        QMenu menu;
        menu.setStyleSheet(usableSheet("WidgetTitleMenu"));
        menu.addAction("Bluetooth PIN");
        menu.addAction("Factory reset");
        menu.addSeparator();
        menu.addMenu("Language")->addAction("English");
        // The menu is not opened, so its size must be worked out before it is drawn and before the
        // label takes over its width and height.
        menu.adjustSize();
        auto* menuPicture = new QLabel(&sheet);
        menuPicture->setPixmap(menu.grab());
        menuPicture->setGeometry(660, 40, menu.width(), menu.height());

        // Every picture at its own size, scaled down when wider than a column.
        QDirIterator it(":/res/img/K64_PC", {"*.png"}, QDir::Files);
        QStringList pictures;
        while (it.hasNext())
            pictures << it.next();
        // Sorted, so the layout does not depend on the iterator's order. A new picture still moves
        // those after it and so changes the reference.
        pictures.sort();
        // The pictures start at 230, below the two dialogs, which end at 10 + 194 = 204.
        int x = 10, y = 230, rowHeight = 0;
        for (const QString& path : qAsConst(pictures)) {
            QPixmap pix(path);
            QVERIFY2(!pix.isNull(), qPrintable(path));
            // Width is limited first, then height, each with its proportions kept. A picture of
            // 480 by 400 becomes 240 by 200 and then 180 by 150. The second step can just shrink
            // it, so the width limit still holds.
            if (pix.width() > 240)
                pix = pix.scaledToWidth(240, Qt::SmoothTransformation);
            if (pix.height() > 150)
                pix = pix.scaledToHeight(150, Qt::SmoothTransformation);
            // At least 80 pixels are reserved, so a tiny icon still leaves room for its name.
            const int w = qMax(pix.width(), 80);
            if (x + w > 990) {
                x = 10;
                // A picture begins 13 pixels below its name, so adding 22 to the tallest one
                // leaves 9 pixels before the next row.
                y += rowHeight + 22;
                rowHeight = 0;
            }
            auto* name = new QLabel(QFileInfo(path).baseName(), &sheet);
            name->setStyleSheet("QLabel{color:#8C95A3;font-size:9px;}");
            name->setGeometry(x, y, w + 20, 12);
            auto* picture = new QLabel(&sheet);
            picture->setPixmap(pix);
            picture->setGeometry(x, y + 13, pix.width(), pix.height());
            x += w + 14;
            rowHeight = qMax(rowHeight, pix.height());
        }
        // The last row ends at y + 13 + rowHeight, which leaves 17 pixels below it.
        sheet.resize(1000, y + rowHeight + 30);
        DSP_COMPARE_SHOT(&sheet, "look_gallery_dialogs");
    }

    // The title bar and the delay page as the pages lay them out, mixing the
    // shared sheets with the pages' own literal styles; the title bar also at
    // 1.5 times the design size. Against the reference.
    void galleryOfPages()
    {
        SKIP_GALLERY_UNDER_SANITIZERS();
        QWidget sheet;
        sheet.setObjectName("sheet");
        sheet.setAttribute(Qt::WA_StyledBackground, true);
        sheet.setStyleSheet(usableSheet("WidgetMain") + "QWidget#sheet{background-color:#0C101B;}");
        sheet.resize(1800, 60 + 90 + 560);

        // Draws the same title bar at a given height and scale. Coordinates are design pixels of a
        // bar 1200 wide and 62 high. The Mock is gone when the lambda returns, but its widgets
        // belong to the bar and stay.
        auto titleBar = [&](int top, double scale) {
            auto* bar = new QWidget(&sheet);
            bar->setGeometry(0, top, qRound(1200 * scale), qRound(62 * scale));
            Mock m(bar, scale);
            m.add(new QLabel, 45, 30, 78, 24, usableSheet("WidgetTitleLogo"));
            m.add(new QPushButton("Connect"), 134, 29, 98, 28, usableSheet("WidgetTitleDisconnect"));
            // Added before the source buttons and so lies beneath them. Five buttons of 98 take
            // 490 of its 492 pixels.
            m.add(new QLabel, 255, 31, 492, 25, imgStyle("QLabel", "btn_background1"));
            const QStringList sources = {" High Input", " Low Input", " Optical", " USB", " Bluetooth"};
            for (int i = 0; i < 5; ++i)
                m.add(new QPushButton(sources[i]), 255 + 98 * i, 31, 98, 25,
                      usableSheet(i == 0 ? "WidgetTitleBtn_ON" : "WidgetTitleBtn_OFF"));
            m.add(new QPushButton("Preset: M1"), 959, 31, 100, 25, usableSheet("WidgetTitleMenu"));
            // Added after the preset button and so drawn on top of it: the arrow covers 1033 to
            // 1053, inside the button's 959 to 1059.
            m.add(new QLabel, 1033, 32, 20, 20, imgStyle("QLabel", "dropDown"));
            m.add(new QPushButton(" Options"), 1100, 31, 87, 25, usableSheet("WidgetTitleMenu"));
            m.add(new QLabel, 1160, 32, 20, 20, imgStyle("QLabel", "dropDown"));
            m.add(new QPushButton, 1101, 4, 27, 22, usableSheet("WidgetTitleSmall"));
            m.add(new QPushButton, 1131, 4, 27, 22, usableSheet("WidgetTitleBig"));
            m.add(new QPushButton, 1161, 4, 27, 22, usableSheet("WidgetTitleClose"));
        };
        titleBar(0, 1.0);

        auto* page = new QWidget(&sheet);
        page->setGeometry(5, 70, 1190, 550);
        Mock d(page, 1.0);
        // The background is a sibling of the controls, not their parent. Set on the page itself,
        // this QWidget rule would be inherited by each control and give them all the same picture.
        d.add(new QWidget, 0, 0, 1190, 550, "QWidget{border-image:url(:/res/img/K64_PC/delay_img.png);}")
            ->setAttribute(Qt::WA_StyledBackground, true);
        d.add(new QLabel(" "), 109, 35, 453, 453, imgStyle("QLabel", "car_img3"));
        auto* slider = d.add(new QSlider(Qt::Horizontal), 635, 80, 176, 32,
                             "Slider::groove{border-image:url(:/res/img/K64_PC/car_scale.png);}"
                             "Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}");
        slider->setValue(30);
        auto* top = d.add(new QLineEdit("0.00"), 815, 80, 115, 33, usableSheet("WidgetDelayCM_Edit"));
        top->setAlignment(Qt::AlignCenter);
        d.add(new QLabel("Delay group"), 1022, 120, 120, 26, usableSheet("WidgetDelayGroupLabel"));
        d.add(new QLabel(" "), 635, 120, 297, 25, imgStyle("QLabel", "btn_cm_background"));
        const QStringList units = {" cm", " ms", " in"};
        // The middle unit is the chosen one, so both looks of the unit buttons appear side by
        // side.
        for (int i = 0; i < 3; ++i)
            d.add(new QPushButton(units[i]), 635 + 99 * i, 120, 98, 25,
                  usableSheet(i == 1 ? "WidgetDelayCM_ON" : "WidgetDelayCM_OFF"));
        d.add(new QPushButton(" Phase 180°"), 785, 458, 144, 33,
              "QPushButton{border-image:url(:/res/img/K64_PC/Polarity_but_click2.png);color:rgba(255, 255, 255, 1);font-size:13px;}");
        const QStringList names = {"Front L High", "Front R High", "Front L Mid", "Front R Mid", "Front L Low",
                                   "Front R Low"};
        // Both position lists run parallel to names and are read with the same index, so the three
        // must keep the same length.
        const QList<QPoint> carButtons = {{185, 148}, {446, 148}, {170, 248}, {461, 248}, {185, 348}, {446, 348}};
        const QList<QPoint> carEdits = {{76, 156}, {524, 156}, {55, 256}, {545, 256}, {76, 356}, {524, 356}};
        for (int i = 0; i < names.size(); ++i) {
            // Rows are 50 pixels apart. The sixth starts at 155 + 250 = 405 and ends at 433, above
            // the phase button at 458.
            const int y = 50 * i;
            // Different rows carry different special states: row 0 is selected, row 2 has its
            // phase turned, row 3 is on solo and row 4 is muted. Each lit look thus appears next
            // to unlit ones.
            d.add(new QPushButton, 635, 155 + y, 296, 28,
                  imgStyle("QPushButton", i == 0 ? "select_but_click2" : "select_but2"));
            d.add(new QLabel(names[i]), 643, 155 + y, 170, 28, usableSheet("WidgetDelayLabelChannel"));
            auto* row = d.add(new QLineEdit(i == 0 ? "12.48" : "0"), 755, 156 + y, 70, 26,
                              "QLineEdit{background-color: transparent;border: 2px solid transparent;font-size:10px;}QLineEdit{color:#BFC0BF;}");
            row->setAlignment(Qt::AlignCenter);
            // These styles name the program's own class; Mock turns the selector into QPushButton
            // before it is applied.
            d.add(new QPushButton(i == 2 ? "  180°" : "  0°"), 832, 158 + y, 42, 20,
                  i == 2 ? "PushButtonSwitchText{background-color: transparent;color:rgba(102, 188, 70, 1);font-size:13px;}"
                         : "PushButtonSwitchText{background-color: transparent;color:rgba(255, 255, 255, 1);font-size:13px;}");
            d.add(new QPushButton, 880, 159 + y, 20, 20,
                  usableSheet(i == 3 ? "WidgetChannelSwitchSolo_ON" : "WidgetChannelSwitchSolo_OFF"));
            d.add(new QPushButton, 908, 164 + y, 10, 10, usableSheet(i == 4 ? "WidgetChannelMute" : "WidgetChannelMute_OFF"));
            d.add(new QPushButton, 955, 155 + y, 72, 28,
                  QString("QPushButton{font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/%1.png);}")
                      .arg(i < 2 ? "Link_Delay_but_click" : "Link_Delay_but"))
                ->setText(i < 2 ? "Front" : "Rear");
            d.add(new QPushButton, carButtons[i].x(), carButtons[i].y(), 46, 46,
                  QString("QPushButton{border:none;image:url(:/res/img/K64_PC/%1.png); }").arg(i == 0 ? "m_but_click_73px" : "m_but_73px"));
            auto* carEdit = d.add(new QLineEdit(i == 0 ? "12.48" : "0.00"), carEdits[i].x(), carEdits[i].y(), 77, 28,
                                  "QLineEdit{border-image:url(:/res/img/K64_PC/CH_but1.png);}QLineEdit{color:#BFC0BF;font-size:10px;}");
            carEdit->setAlignment(Qt::AlignCenter);
        }
        // Bottom-bar page switches over their strip, band gain rows, channel
        // buttons in their colours and a delay-group selector.
        auto* eq = new QWidget(&sheet);
        // Begins at 1200, to the right of the delay page, which ends at 5 + 1190 = 1195.
        eq->setGeometry(1200, 70, 600, 550);
        Mock e(eq, 1.0);
        e.add(new QLabel, 11, 8, 335, 29, imgStyle("QLabel", "btn_background3"));
        const QStringList pages = {"Equalizer", " Delays", " Route"};
        // The buttons are 135 wide but 110 apart, so neighbours overlap by 25 pixels and the later
        // one lies on top.
        for (int i = 0; i < 3; ++i)
            e.add(new QPushButton(pages[i]), 110 * i, 0, 135, 53,
                  usableSheet(i == 0 ? "WidgetBottomBtn_ON" : "WidgetBottomBtn_OFF"));
        for (int band = 0; band < 8; ++band) {
            const int x = 10 + 34 * band;
            auto* gain = e.add(new QLineEdit(band == 2 ? "-4.5" : "0.0"), x, 70, 26, 19,
                               "QLineEdit {background:transparent; font-size:10px; color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/chan_EQ_lineEdit.png); }");
            gain->setAlignment(Qt::AlignCenter);
            auto* s = e.add(new QSlider(Qt::Vertical), x, 93, 26, 125,
                            "Slider::groove{border-image:url(:/res/img/K64_PC/chan_EQ_scale.png);}"
                            "Slider::handle{image:url(:/res/img/K64_PC/EQ_slider_route2.png);}");
            // The slider counts in tenths: -45 is the -4.5 shown in the field above it. The range
            // must be set first, since a value outside the default range would be cut off.
            s->setRange(-120, 120);
            s->setValue(band == 2 ? -45 : 0);
            // Doubles from band to band: 20, 40, 80 and so on up to 20 * 128 = 2560.
            auto* f = e.add(new QLineEdit(QString::number(int(20 * std::pow(2.0, band)))), x - 4, 222, 34, 18,
                            usableSheet("WidgetNQGFLineEdit"));
            f->setAlignment(Qt::AlignCenter);
        }
        const QStringList colours = {"#245A10", "#DCAE4C", "#10A595", "#2E64E0", "#A32EE0", "#D22874"};
        for (int ch = 0; ch < 6; ++ch) {
            // Swaps the colour that usableSheet filled in. If that colour changed there, nothing
            // would be found here and the buttons would all keep the same one.
            const QString on = usableSheet("WidgetNQGChBtn_ON").replace("#2E64E0", colours[ch]);
            e.add(new QPushButton(QString("CH%1").arg(ch + 1)), 10 + 56 * ch, 260, 50, 24,
                  ch % 2 == 0 ? on : usableSheet("WidgetNQGChBtn_OFF"));
        }
        const QStringList groups = {"Twi", "Mid", "Woo", "Sub", "FF"};
        for (int i = 0; i < 5; ++i)
            e.add(new QPushButton(groups[i]), 10 + 30 * i, 300, 30, 36,
                  i == 1 ? "QPushButton{background-color: transparent;color:rgba(255, 255, 255, 1);font-size:10px;}"
                         : "QPushButton{background-color: transparent;color:#BFC0BF;font-size:10px;}");
        // Laid over the five group buttons, whose 5 * 30 pixels it covers exactly. As the topmost
        // widget it would take their clicks, so it is made transparent to the mouse.
        e.add(new QLabel, 10, 300, 150, 36, imgStyle("QLabel", "car_scale_lineEdit"))
            ->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (int i = 0; i < 6; ++i)
            e.add(new QPushButton(i == 0 ? "x" : QString::number(i)), 180 + 35 * i, 304, 30, 28,
                  QString("QPushButton{font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/%1.png);}")
                      .arg(i == 2 ? "Link_Delay_but_click" : "Link_Delay_but"));
        auto* volume = e.add(new QSlider(Qt::Vertical), 420, 100, 28, 124, usableSheet("WidgetMainValumeSlider"));
        // Set before the value, because -500 lies outside a slider's default range and would be
        // clipped to 0.
        volume->setRange(-600, 60);
        volume->setValue(-500);
        e.add(new QLabel("Master"), 390, 230, 94, 15, usableSheet("WidgetMainValumeLabelText"))->setAlignment(Qt::AlignCenter);
        e.add(new QPushButton, 426, 250, 20, 20, usableSheet("WidgetMainValumeMute_OFF"));
        // Starts below the delay page, which ends at 70 + 550 = 620. At 1.5 times the size the bar
        // is 1800 wide, the full width of the sheet.
        titleBar(630, 1.5);
        // The enlarged bar is 62 * 1.5 = 93 high and ends at 723, just inside the final height of
        // 725.
        sheet.resize(1800, 630 + 95);
        DSP_COMPARE_SHOT(&sheet, "look_gallery_pages");
    }
};

// Style sheets, pixmaps and widgets need a full application object, so the variant without a GUI
// would not do here.
QTEST_MAIN(TestStyleResources)
#include "test_styleresources.moc"
