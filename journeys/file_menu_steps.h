// Saving under a name through the file menu, and reading a saved file
// with a Python peer, for the journeys of files and their formats.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"

namespace journeys {

// 名前をつけて保存: the file type (the start of its text in the list)
// chosen with the keys, the whole path typed and Return; a format's write
// sheet, which opens while Return is handled, is answered with OK (its
// title kept in `write_sheet_title` when given). Fails unless every dialog
// closed and the drawing stands for the file.
void SaveAsThroughTheMenu(Journey& journey, const std::filesystem::path& file, const QString& type,
                          bool write_sheet, QString* write_sheet_title = nullptr);
// The same with the write sheet worked by `on_sheet` before its OK.
void SaveAsThroughTheMenu(Journey& journey, const std::filesystem::path& file, const QString& type,
                          const std::function<void(QWidget* sheet)>& on_sheet);

// The numbers a Python script run by /usr/bin/python3 prints (separated by
// blanks or lines), the arguments after it; a failure naming its error
// output when it does not end well within a minute.
// 名前をつけて保存 as a plain native drawing (.MPX) of that name in the
// journey's folder, the drawing staying open; the file as the independent
// reader reads it (a failure when it does not read).
IndependentDrawing SavedAsPlainDrawing(Journey& journey, const char* name);

std::vector<double> NumbersPrintedBy(const char* script, const QStringList& arguments);

// The answer to a message box: its text kept in `told`, then its OK (a
// failure when the dialog is no message or has no OK).
std::function<void(QWidget*)> KeepMessage(QString* told);

}  // namespace journeys
