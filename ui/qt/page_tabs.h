// The pages of a paged dialog (ui/page_switcher.h) in a tab widget: each
// page is the widget of its own model; a change the dialog refuses puts
// the tab back where it was.
#pragma once

class QWidget;

namespace ui {

class DialogModel;
class PagedDialog;

// `dialog` is the model that holds the tab control; its pages must exist.
QWidget* MakePageTabs(DialogModel& dialog, PagedDialog& paged, QWidget* parent);

}  // namespace ui
