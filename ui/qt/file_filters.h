// File-type filters as the dialogs keep them ("text|pattern|text|pattern||",
// the patterns separated by ";") turned into Qt's name filters.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

namespace ui {

// One "text (patterns)" per entry. With `both_cases` every "*.ext" pattern
// also matches "*.EXT", so that the case-sensitive file list shows
// drawings whatever the case of their extension.
QStringList QtNameFilters(const std::string& filter, bool both_cases = false);
// The entries joined with ";;" (the form of QFileDialog's static calls).
QString QtFilter(const std::string& filter);

}  // namespace ui
