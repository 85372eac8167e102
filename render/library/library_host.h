// The light or material library window as an editor keeps it: opened
// beside the editor, closed by it or by itself, and, when it closes for a
// pick in the drawing, reopened afterwards on the folder, file, record and
// tab it had. `Library` is CLightLibraryDlg or CMaterialLibraryDlg.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/command_dialog.h"
#include "ui/dialog_pump.h"

namespace render::library {

template <class Library, class Record>
class LibraryHost {
 public:
  Library* library() const { return library_.get(); }
  bool open() const { return library_ != nullptr; }

  // Opens the library in `mode` for `owner` (nothing while it is open):
  // `setup` runs before its window opens; `reset_record` makes the default
  // record when no place was kept.
  template <class Owner>
  void Open(int mode, Owner* owner, const std::function<void(Library&)>& setup,
            const std::function<void(Record*)>& reset_record) {
    if (library_) return;
    retired_.reset();
    library_ = std::make_unique<Library>();
    library_->mode = mode;
    library_->owner = owner;
    library_->tab = saved_tab;
    if (setup) setup(*library_);
    library_->Open();
    view_ = ui::MakeDialogView(*library_);
    if (!saved_folder.empty()) library_->ResetAndSelect(saved_folder, saved_file);
    // After a pick the library comes back with its record, the picked
    // value in it, whether or not a folder was selected; otherwise with a
    // default record.
    if (!kept_ && reset_record) reset_record(&saved_record);
    kept_ = false;
    library_->record = library_->saved = saved_record;
    library_->ShowRecord();
    saved_folder.clear();
    saved_file.clear();
    if (view_) view_->Show(true);
  }

  // Destroys the window; true when it had a pick pending, whose place,
  // record and tab are then kept for the next Open. The caller takes the
  // pick flags before.
  bool Close() {
    if (!library_) return false;
    saved_folder.clear();
    saved_file.clear();
    const bool pick = library_->PickPending();
    kept_ = pick;
    if (pick) {
      saved_folder = library_->files.folder().string();
      if (library_->selected_file >= 0 && library_->selected_file < library_->files.size())
        saved_file = library_->files.items()[library_->selected_file].name;
      saved_record = library_->record;
      saved_tab = library_->tab;
    }
    library_->DestroyWindow();
    view_.reset();
    // A library that closed itself is let go only once its own handler is
    // done.
    retired_ = std::move(library_);
    return pick;
  }

  Record saved_record{};
  std::string saved_folder, saved_file;
  int saved_tab = 0;

 private:
  std::unique_ptr<Library> library_;
  std::unique_ptr<ui::DialogView> view_;
  std::unique_ptr<Library> retired_;
  bool kept_ = false;  // the last Close kept the library's place for a pick
};

}  // namespace render::library
