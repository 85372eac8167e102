// The paste-special dialog "形式を選択して貼り付け": the kinds the
// clipboard offers, by name with their description; OK pastes the chosen
// one.
#pragma once

#include <vector>

#include "app/clipboard_commands.h"

class QDialog;
class QWidget;

// The dialog for `choices` (not shown); the list is "kinds" and each row
// holds its kind as user data.
QDialog* MakePasteSpecialDialog(const std::vector<PasteSpecialChoice>& choices, QWidget* parent);
// The kind chosen in a dialog made above, -1 when none is.
int ChosenPasteKind(const QDialog& dialog);
// Runs the dialog; the chosen kind, or -1 when cancelled.
int ChoosePasteKind(const std::vector<PasteSpecialChoice>& choices, QWidget* parent);
