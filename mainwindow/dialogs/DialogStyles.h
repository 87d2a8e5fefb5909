#pragma once
// Looks and sizes shared by the settings dialogs.
#include <QString>

class DialogReset;
class QWidget;

namespace DialogStyles {
// Sheet of the small settings dialogs: the dialog frame with its controls'
// defaults, labels in the text colour on the panel.
QString commonSheet();
// "QLabelUniversal" filled from a widget entry of the XML description. A
// colour that cannot be read on the dark panel (black or near it, or none)
// gives way to the text colour of the look.
QString labelStyle(const QString& xmlEntry);
// Colour of a label, kept when readable on the panel, else the text colour.
QString readableColour(const QString& colour);
// A one-pixel divider in the border colour.
QString dividerStyle();
// A design value, doubled in the large form.
inline int px(int value, bool large) { return large ? 2 * value : value; }
// Sizes and titles a settings dialog, gives it the common sheet, the title
// style and the close button of its form.
void setupFrame(DialogReset* dialog, const QString& title, int w, int h, bool large);
// Picks the text of a language: English (already translated), nothing for
// Chinese, Russian as written.
QString byLanguage(int language, const QString& english, const QString& russian);
}
