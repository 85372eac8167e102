#include "commands/draw/custom_hatch_command.h"

#include <algorithm>
#include <cctype>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

constexpr int kEscape = 27;
constexpr int kPatternMessage = 46511;
constexpr const char* kFileNameKey = "FileName";

bool Cancels(const command::InputRequest& r) { return r.button == 2 || r.key == kEscape; }

}  // namespace

bool LoadHatchPatternFile(const std::filesystem::path& path, HatchPattern* pattern) {
  pattern->records.clear();
  COrvaneApp* app = TheApp();
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  bool read = false;
  // DWG and DXF patterns wait for their readers.
  if (app && !path.empty() && ext != ".DWG" && ext != ".DXF") {
    fileio::DrawingDocuments& documents = app->drawing_documents();
    // A drawing the user has open is not read a second time.
    if (!documents.IsDocumentOpen(path)) {
      fileio::OpenedDrawing* hidden = documents.OpenDocumentByPath(path, false, false, false, 0);
      if (hidden && hidden->doc) {
        read = ReadHatchPattern(*hidden->doc, pattern);
        documents.CloseDrawing(hidden->doc.get());
      }
    }
  }
  if (!read) platform::ShowMessage(kPatternMessage, platform::kMbOk);
  return read;
}

CCusHatch::CCusHatch() : dialog_(std::make_unique<CCusHatchDlg>()) {}
CCusHatch::~CCusHatch() = default;

std::vector<SettingBinding> CCusHatch::Settings() {
  CustomHatchOptions& o = values_;
  return {{"RotateChk", &o.rotate_on, 0},     {"PlotChk", &o.plot, 0},
          {"BasePointChk", &o.base_point_on, 0}, {"GroupChk", &o.group_on, 0},
          {"ActiveChk", &o.active_on, 0},     {"FreeMode", &free_mode_, 0},
          {"GroupCont", &o.group_advance, 0}, {"GroupNo", &o.group, 1},
          {"Group", &filter_[4], 0},          {"GroupInc", &step_group_, 1},
          {"Rotate", &o.rotate, 0.0},         {"Color", &filter_[1], 0},
          {"Height", &filter_[5], 0},         {"Width", &filter_[3], 0},
          {"Thickness", &filter_[6], 0},      {"Layer", &filter_[0], 0},
          {"LType", &filter_[2], 0},          {"Err", &o.err, 0.004},
          {"LeftChk", &o.left_on, 0},         {"RightChk", &o.right_on, 0},
          {"UnderChk", &o.under_on, 0},       {"UpperChk", &o.upper_on, 0},
          {"SizeYChk", &o.size_y_on, 0},      {"SizeXChk", &o.size_x_on, 0},
          {"OrginChk", &o.origin_on, 0},      {"Left", &o.left, 10.0},
          {"Right", &o.right, 10.0},          {"Under", &o.under, 10.0},
          {"Upper", &o.upper, 10.0},          {"SizeX", &o.size_x, 100.0},
          {"SizeY", &o.size_y, 100.0},        {"LeftInc", &step_left_, 1.0},
          {"RightInc", &step_right_, 1.0},    {"UnderInc", &step_under_, 1.0},
          {"UpperInc", &step_upper_, 1.0},    {"RotateInc", &step_rotate_, 1.0},
          {"SizeYInc", &step_size_y_, 1.0},   {"SizeXInc", &step_size_x_, 1.0}};
}

bool CCusHatch::HasSelection() const { return doc_ && doc_->CountSelected() > 0; }

void CCusHatch::ReleaseSelection() { draw::ReleaseSelection(doc_); }

void CCusHatch::ResetSteps() {
  end_after_fill_ = KeepSelectionOn() ? 1 : 0;
  step_ = end_after_fill_ ? 3 : 2;
}

bool CCusHatch::ReadPattern() {
  // The path is kept whole, however long.
  if (!file_name_.empty() && LoadHatchPatternFile(file_name_, &pattern_)) return true;
  file_name_.clear();
  pattern_.records.clear();
  platform::ShowMessage(kMessageNoPattern, platform::kMbOk);
  return false;
}

int CCusHatch::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  if (COrvaneApp* app = TheApp()) file_name_ = app->profile().GetString(kSection, kFileNameKey, file_name_);
  view_ = view;
  doc_ = document;
  if (no_dialog() && ReadPattern()) {
    ResetSteps();
    GoOnWithSelection();
    return 0;
  }
  RequestOptionDialog();
  return 0;
}

int CCusHatch::End() {
  ReleaseSelection();
  return command::CCommand::End();
}

int CCusHatch::ShowOptionDialog() {
  CCusHatchDlg& d = *dialog_;
  d.values = values_;
  d.file_name = file_name_;
  d.doc = doc_;
  const std::filesystem::path remembered =
      TheApp() ? std::filesystem::path(TheApp()->profile().GetString(kSection, "ProgramDir", "")) : "";
  d.folder = remembered.empty() ? ui::ProgramFolder() / "Hatching" : remembered;
  ShowCommandDialog(*this, d);
  return 0;
}

bool CCusHatch::CheckValues() {
  const CustomHatchOptions& o = values_;
  int message = 0;
  if (o.group_on && (o.group < 0 || o.group > kMaxGroup)) message = kMessageGroup;
  else if ((o.left_on && !(o.left >= 0)) || (o.right_on && !(o.right >= 0)) ||
           (o.upper_on && !(o.upper >= 0)) || (o.under_on && !(o.under >= 0)))
    message = kMessageNotNegative;
  else if ((o.size_x_on && !(o.size_x > 0)) || (o.size_y_on && !(o.size_y > 0)))
    message = kMessagePositive;
  if (message == 0) return true;
  platform::ShowMessage(message, platform::kMbOk);
  return false;
}

int CCusHatch::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  if (dialog_->doc) doc_ = dialog_->doc;
  file_name_ = dialog_->file_name;
  if (!ReadPattern()) {
    RequestOptionDialog();
    return 0;
  }
  values_ = dialog_->values;
  if (!CheckValues()) {
    RequestOptionDialog();
    return 0;
  }
  SaveSettings(kSection, Settings());
  if (COrvaneApp* app = TheApp()) app->profile().WriteString(kSection, kFileNameKey, file_name_);
  ResetSteps();
  if (!HasSelection())
    RequestSelection();
  else
    GoOnWithSelection();
  return 0;
}

void CCusHatch::GoOnWithSelection() {
  if (!HasSelection()) {
    RequestSelection();
    return;
  }
  if (values_.base_point_on) {
    BeginStep();
    return;
  }
  FillAndGoOn();
}

void CCusHatch::FillAndGoOn() {
  Fill();
  ReleaseSelection();
  if (end_after_fill_)
    End();
  else
    RequestSelection();
}

bool CCusHatch::Fill() {
  if (!doc_) return false;
  const int group_before = values_.group;
  const CustomHatchResult result = FillCustomHatch(*doc_, view_, 0, 0, pattern_, values_);
  if (values_.group != group_before) {
    const SettingBinding group[] = {{"GroupNo", &values_.group, 1}};
    SaveSettings(kSection, group);
  }
  if (view_) view_->InvalidateView();
  switch (result) {
    case CustomHatchResult::kDone:
      return true;
    case CustomHatchResult::kArcInRegion:
      platform::ShowMessage(kCustomHatchArcMessage, platform::kMbOk);
      return false;
    case CustomHatchResult::kFull:
      ShowPrompt(platform::MessageText(kMessageFull));  // the fill has sounded the beep
      return false;
    default:
      platform::ErrorBeep();
      return false;
  }
}

int CCusHatch::OnSelectionDone(int result, command::CommandView* view) {
  AnswerSelection(*this, result, view, &view_, &doc_, [this] { GoOnWithSelection(); });
  return 0;
}

void CCusHatch::BeginStep() {
  StepRow row;
  row.snap = 1;
  row.prompt = kPromptBasePoint;
  row.only_this_document = true;
  PostStep(*this, &request_, row, doc_);
}

void CCusHatch::OnPoint(command::CommandView* view) {
  if (Cancels(request_)) {
    ReleaseSelection();
    if (no_dialog())
      End();
    else
      RequestOptionDialog();
    return;
  }
  if (!view || request_.button != 1 || !view->Document()) {
    BeginStep();
    return;
  }
  if (step_ == 2 && view->Document() != doc_) {
    BeginStep();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  values_.base_x = request_.world.x;
  values_.base_y = request_.world.y;
  FillAndGoOn();
}

// While a selection is held the drawing's undo and redo would change what
// it points at: they are refused.
int CCusHatch::OnUndo(int) {
  if (!HasSelection()) return 0;
  platform::ErrorBeep();
  return 1;
}

int CCusHatch::OnRedo(int) {
  if (!HasSelection()) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
