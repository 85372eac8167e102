// The one lookup of page templates for the tab dialogs of the program.
//
// Every library declares its dialog templates as data (a function that
// lists them); a tab dialog finds the templates of its pages by id here,
// whichever library declared them. A library makes its list known once
// (DeclareDialogTemplates is idempotent), usually when its first dialog is
// made; the templates of this library are always known.
#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace ui {

using DialogTemplateList = const std::vector<const DialogTemplate*>& (*)();

// Makes a library's templates known to LoadDialogTemplate. Declaring the
// same list again changes nothing.
void DeclareDialogTemplates(DialogTemplateList list);

// The template with this id among the declared ones: the same object for
// the same id, for as long as the program runs (the caller neither changes
// nor frees it); null for an id that names no declared template.
const DialogTemplate* LoadDialogTemplate(int template_id);

// The templates of all `ids`, in order; empty when any is missing, so that
// a tab dialog that lacks a page is refused as a whole instead of showing
// an empty page.
std::vector<const DialogTemplate*> LoadDialogTemplates(const std::vector<int>& ids);

}  // namespace ui
