/*
 * Splits each style sheet once into fixed text and font-size slots, then fills the slots for
 * whatever window width is asked for. recordBase() does the splitting, or takes over the result of
 * an earlier preload(), and has to come before apply(), which writes the filled sheets back into
 * the store. Sheets outside scaledNames() are only laid out anew and keep their sizes. Finished
 * results are cached by width, which works because the base does not change after it is recorded.
 */
#include "mainwindow/StyleSheetScaler.h"
#include <QStringList>
#include <cmath>
#include <memory>

namespace {
std::unique_ptr<StyleSheetScaler>& preloaded()
{
    // One slot is shared by the whole process. The language guards only its creation, so preload()
    // and recordBase() must not run at the same time.
    static std::unique_ptr<StyleSheetScaler> scaler;
    return scaler;
}
}  // namespace

const QSet<QString>& StyleSheetScaler::scaledNames()
{
    // Names are matched exactly, case included, against the keys of the store. A sheet missing
    // here is still rewritten, but its font sizes stay fixed.
    static const QSet<QString> names = {
        "WidgetTitleConnect", "WidgetTitleDisconnect", "WidgetTitleLabel", "Combox",
        "WidgetTitleButton", "WidgetTitleRoute_ON", "WidgetTitleRoute_OFF", "WidgetTitleMenu",
        "WidgetMainWs2", "WidgetMainWs2_ON", "WidgetTopCurve_ON", "WidgetTopCurve_OFF",
        "WidgetNQGFPass_ON", "WidgetNQGFPass_OFF", "WidgetNQGFReset", "WidgetNQGFLabel",
        "LabelText", "WidgetNQGFSlider", "WidgetNQGFLineEdit", "WidgetNQGFSlider_ON",
        "WidgetChannelLineEdit", "QComboBoxUniversal", "WidgetCarLabelText",
        "WidgetChannelButtondB_ON", "WidgetChannelButtondB_OFF", "WidgetChannelButton_ON",
        "WidgetChannelButton_OFF", "WidgetChannelButton_LINK", "WidgetChannelLabelText2",
        "WidgetChannelButton", "WidgetPassLabelText", "WidgetPassSlider", "WidgetPassLineEdit",
        "WidgetPassSlider_ON", "WidgetMainValumeLabelText", "WidgetMainValumeLineEdit",
        "WidgetChannelLabelText", "WidgetRouteReset", "WidgetDelayCarEdit", "WidgetDelayCM_Edit",
        "WidgetDelayCM_OFF", "WidgetDelayCM_ON", "WidgetDelayEditChannel", "WidgetDelayGroupLabel",
        "WidgetDelayItem_OFF", "WidgetDelayItem_ON", "WidgetDelayLabelChannel",
        "WidgetDelayPhase_OFF", "WidgetDelayPhase_ON", "WidgetDelayEditChannel_Dimout",
        "WidgetDelayLabelChannel_Dimout", "WidgetRouteNew_TopHi", "WidgetRouteNewLabelChannel",
        "WidgetRouteNewSliderEdit", "WidgetRouteNewVolumeEdit", "WidgetRouteVolume_OFF",
        "WidgetRouteVolume_ON", "WidgetRouteNewItemEdit_ck1", "WidgetRouteNewItemEdit_ck1_Tran50",
        "WidgetRouteNewItemEdit_ck2", "WidgetRouteNewItemEdit_ck2_Tran50", "WidgetBottomBtn_OFF",
        "WidgetBottomBtn_ON", "WidgetTitleBtn_ON", "WidgetTitleBtn_OFF", "WidgetMainValumeEdit",
        "WidgetPassEdit", "WidgetPassBtn_ON", "WidgetPassBtn_OFF", "WidgetNQGFLineEditGain",
        "WidgetNQGFEQPass_ON", "WidgetNQGFEQPass_OFF", "WidgetNQGFLineEditGainChannel",
        "WidgetNQGFTextEdit", "WidgetNQGChBtn_ON", "WidgetNQGChBtn_OFF", "WidgetNQGBridgeBtn",
        "WidgetDlgButton", "WidgetDlgResetLabel", "WidgetDlgTitle", "WidgetDlgClose",
        "WidgetTitleBtn_6_20_36V", "WidgetDlgNoise_ON", "WidgetDlgNoise_OFF", "WidgetDlgTextWarn",
        "WidgetDlgLineEdit", "WidgetDlgModeButton", "WidgetDlgM1_ON", "WidgetDlgM1_OFF",
        "WidgetDlgPowerEdit", "WidgetRouteNewBtnCH_X_Y", "WidgetRouteLineEdit_OFF", "WidgetRouteLineEdit_ON",
    };
    return names;
}

void StyleSheetScaler::recordBase(const QMap<QString, QString>& store)
{
    if (m_recorded)
        return;
    std::unique_ptr<StyleSheetScaler>& ready = preloaded();
    // The preloaded scaler is used only if its base equals this store text for text. If they
    // differ it stays where it is and the store is split here.
    if (ready && ready->base() == store) {
        *this = std::move(*ready);
        ready.reset();
        return;
    }
    m_recorded = true;
    m_base = store;
    // Sheets that are not scaled read the same at every width.
    const QSet<QString>& names = scaledNames();
    for (auto it = m_base.cbegin(); it != m_base.cend(); ++it) {
        if (names.contains(it.key()))
            m_scaled.insert(it.key(), sized(it.value(), true));
        else
            m_unscaled.insert(it.key(), rewrite(it.value(), 1.0, false));
    }
}

void StyleSheetScaler::preload(const QMap<QString, QString>& store)
{
    auto scaler = std::make_unique<StyleSheetScaler>();
    scaler->recordBase(store);
    preloaded() = std::move(scaler);
}

void StyleSheetScaler::apply(QMap<QString, QString>* store, int width)
{
    if (!m_recorded || !store || width < 1)
        return;
    // The base is fixed once recorded, so a result per width stays valid.
    auto cached = m_results.find(width);
    if (cached == m_results.end()) {
        // A width of 1800 gives 1800 / 1200 = 1.5, which turns a 15px font into 22px, as 22.5 is
        // truncated.
        const double ratio = double(width) / kBaseWidth;
        QMap<QString, QString> result = m_unscaled;
        for (auto it = m_scaled.cbegin(); it != m_scaled.cend(); ++it)
            result.insert(it.key(), it.value().filled(ratio));
        // A fifth width empties the whole cache instead of evicting one entry. This has to happen
        // before the insert, since clearing afterwards would invalidate the iterator used below.
        if (m_results.size() >= kCachedWidths)
            m_results.clear();
        cached = m_results.insert(width, result);
    }
    const QMap<QString, QString>& result = cached.value();
    // Names the store gained since the base was taken keep their texts.
    for (auto it = result.cbegin(); it != result.cend(); ++it)
        store->insert(it.key(), it.value());
}

QString StyleSheetScaler::rewrite(const QString& text, double ratio, bool scaled)
{
    return sized(text, scaled).filled(ratio);
}

QString StyleSheetScaler::Sized::filled(double ratio) const
{
    // Pieces and sizes alternate, starting and ending with a piece. sized() always adds a last
    // piece, so there is a first one even in a sheet without slots.
    QString out = pieces.constFirst();
    for (int i = 0; i < sizes.size(); ++i) {
        out += QString::number(int(std::trunc(ratio * sizes[i])));
        out += pieces[i + 1];
    }
    return out;
}

StyleSheetScaler::Sized StyleSheetScaler::sized(const QString& text, bool scaled)
{
    static const QString kFontSize = QStringLiteral("font-size:");
    QString flat = text;
    // Old line breaks go first, so the only ones left are those added below. "A{font-size:15px;}"
    // then splits into "A", "{", "font-size:15px;", an empty line, "}" and another empty line.
    flat.remove(QLatin1Char('\r'));
    flat.remove(QLatin1Char('\n'));
    flat.replace(QLatin1String("{"), QLatin1String("\r\n{\r\n"));
    flat.replace(QLatin1String("}"), QLatin1String("\r\n}\r\n"));
    flat.replace(QLatin1String(";"), QLatin1String(";\r\n"));
    const QStringList lines = flat.split(QStringLiteral("\r\n"));
    Sized result;
    QString out;
    out.reserve(flat.size() + 16);
    for (const QString& line : lines) {
        // The match needs the colon right after the name, so "font-size :15px;" passes through
        // unchanged.
        if (!line.contains(kFontSize)) {
            out += line;
            out += QLatin1String("\r\n");
            continue;
        }
        QString compact = line;
        compact.remove(QLatin1Char(' '));
        compact.remove(QLatin1Char('\t'));
        // Anything in front of the property on the same line is cut off, which matters only where
        // the compact text is used.
        compact = compact.mid(compact.indexOf(kFontSize));
        QString value = compact.mid(kFontSize.size());
        // The closing "px;" is required. "font-size:12pt;", "font-size:1.5px;" and a last
        // declaration without its semicolon all keep their original line.
        bool whole = value.endsWith(QLatin1String("px;"));
        value.chop(whole ? 3 : 0);
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!whole || !ok) {
            // Not whole pixels: a size of 0 would hide the text.
            out += line;
        } else if (scaled) {
            out += kFontSize;
            // The piece ends right after the colon, and the next one starts with "px;", leaving
            // just the number to be filled in.
            result.pieces << out;
            result.sizes << n;
            out = QStringLiteral("px;");
        } else {
            out += compact;
        }
        out += QLatin1String("\r\n");
    }
    // The tail after the last slot keeps pieces one longer than sizes, as filled() needs.
    result.pieces << out;
    return result;
}
