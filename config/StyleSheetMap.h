#pragma once
// The process-wide store of style sheets: style name (the QSS file's base name)
// to sheet text. Filled once at start-up, GUI thread only.
#include <QMap>
#include <QString>

extern QMap<QString, QString> StyleSheetMap;

// Reads every sheet under ":/res/qss/K64_PC/" (its sub-folders first, then its
// own files, which win a clash of names).
void loadStyleSheets();
// The store as the last load left it, before any width rescaled it.
const QMap<QString, QString>& designStyleSheets();
void loadStyleSheetFolders(const QString& folder);

// The sheet with every rule narrowed to the widgets a selector suffix picks
// ("#name" for an object name, "[state=\"on\"]" for a dynamic property), so
// that one container's sheet can carry the looks of many children that then
// need no sheet of their own. The subject of each selector gains the suffix:
// "QLineEdit:focus" with "#row" becomes "QLineEdit#row:focus". Comments are
// dropped. Results are kept by text: a sheet is narrowed once per width.
QString scopedStyleSheet(const QString& sheet, const QString& suffix);
