// File-type filters as the dialogs keep them ("text|pattern|text|pattern||",
// the patterns separated by ";") turned into Qt's name filters.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

class QFileDialog;

namespace ui {

// One "text (patterns)" per entry. With `both_cases` every "*.ext" pattern
// also matches "*.EXT", so that the case-sensitive file list shows
// drawings whatever the case of their extension.
QStringList QtNameFilters(const std::string& filter, bool both_cases = false);
// The entries joined with ";;" (the form of QFileDialog's static calls).
QString QtFilter(const std::string& filter);

// Gives a file dialog's accept button `label` and keeps it there: the
// toolkit's own dialog renames the button "Open" whenever its selection is
// a folder (an empty name box selects the folder shown), where the program
// says what the button starts.
void KeepAcceptLabel(QFileDialog& dialog, const QString& label);

}  // namespace ui
