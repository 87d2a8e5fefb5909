#pragma once
// The process-wide store of style sheets: style name (the QSS file's base name)
// to sheet text. Filled once at start-up, GUI thread only.
#include <QMap>
#include <QString>

extern QMap<QString, QString> StyleSheetMap;

// Reads every sheet under ":/res/qss/K64_PC/" (its sub-folders first, then its
// own files, which win a clash of names).
void loadStyleSheets();
void loadStyleSheetFolders(const QString& folder);
