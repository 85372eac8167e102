// The folder chooser: a file dialog that picks a folder, with the OK button
// "選択" and the current folder shown below the list.
#pragma once

#include <QtCore/QString>

class QWidget;

namespace imageeditor {

// The folder of a chosen path as the chooser returns it: the root stays
// "/", every other folder loses its trailing separator.
QString ChosenFolder(const QString& path);

// The folder shown below the list: its beginning followed by "..." when it
// is longer than `max_characters` (at least 3 characters are kept).
QString ElidedFolder(const QString& folder, int max_characters);

// Runs the chooser starting at `start` (the home folder when that is no
// folder); empty when cancelled.
QString ChooseFolder(QWidget* parent, const QString& title, const QString& start);

}  // namespace imageeditor
