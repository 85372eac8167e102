/*
 * Runs the drawing settings sheet on a working copy of a drawing's settings. ReadDrawingSettings
 * fills that copy from the document and the host, the sheet's pages show and edit it, and
 * ApplyDrawingSettings writes it back. EnterPage moves values into controls and LeavePage moves
 * them out again, for the page on show only, so each page has to be left or confirmed before its
 * edits count. The host supplies what does not live in the document's records: comment, frame
 * colour and switch, colour dialog and repainting. The paper control rules sit in free functions
 * because another dialog shows the same controls.
 */
#include "document/dialogs/drawing_settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>

#include "document/dialogs/drawing_statistics.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "document/property_records.h"
#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/picture.h"

namespace document {
namespace {

using ui::ControlDecl;
using ui::ControlKind;

// Tab captions are consecutive message ids, so the four pages use 40320 to 40323 in page order.
constexpr int kFirstTabText = 40320;
// Has to agree with the cases in page() and with the index bound in PageModel.
constexpr int kPageCount = 4;
// Used twice: as the length limit of the comment field and as the cut made when the settings are
// applied.
constexpr std::size_t kCommentBytes = 255;

// Every number shown on the pages goes through this one format. LeavePage compares two scale
// fields as text, which works for untouched fields because equal values were written in equal
// form.
std::string Number(double value) { return geometry::FormatDoubleString(value, geometry::kDecimalsTrim); }

std::vector<std::string> Denominators() {
  return {"1",   "2",   "3",   "4",    "5",    "10",   "20",   "30",   "40",   "50",
          "100", "200", "300", "400",  "500",  "1000", "2000", "3000", "4000", "5000"};
}

// The position in this list is the paper size index itself: entry 0 is the free size and entries 1
// to kPaperSizeCount follow the paper table, so nothing may be inserted or sorted here.
std::vector<std::string> PaperNames() {
  std::vector<std::string> papers{"自由"};
  for (int i = 1; i <= kPaperSizeCount; ++i) papers.emplace_back(PaperSizeAt(i)->name);
  return papers;
}

// Button 1 is the OK that the pages press from code when an action has to close the sheet.
const ui::DialogTemplate kSheetTemplate{
    kDrawingSettingsSheet,
    "図面設定",
    {
        ControlDecl{ControlKind::Picture, kSheetTabs, "", "the pages of the sheet", 0, 60, 24},
        ControlDecl{ControlKind::Button, 1, "OK", "apply and close", ui::kControlDefault},
        ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", "close without applying"},
        ControlDecl{ControlKind::Button, kSheetUpdate, "更新(&U)", "apply and keep the sheet open"},
    }};

// Has to stay above kPaperTemplate, which copies it during static initialization; within one
// source file that runs in order of definition. PaperControls() hands out this same list.
const std::vector<ControlDecl> kPaperControls{
        ControlDecl{ControlKind::Label, -1, "図面の縮尺(&Z) 1/", ""},
        ControlDecl{ControlKind::EditCombo, kScaleCombo, "", "drawing scale denominator", 0, 10},
        ControlDecl{ControlKind::Label, -1, "記入縮尺(&S) 1/", ""},
        ControlDecl{ControlKind::EditCombo, kAnnotationCombo, "", "annotation scale denominator", 0,
                    10},
        ControlDecl{ControlKind::GroupBegin, -1, "レイアウトの設定", ""},
        ControlDecl{ControlKind::Label, -1, "用紙(&P)", ""},
        ControlDecl{ControlKind::ComboBox, 162, "", "paper size", 0, 10},
        ControlDecl{ControlKind::Label, -1, "用紙の大きさ：", ""},
        ControlDecl{ControlKind::Label, -1, "&X:", ""},
        ControlDecl{ControlKind::Edit, 130, "", "paper width in millimetres", 0, 8},
        ControlDecl{ControlKind::Label, -1, "&Y:", ""},
        ControlDecl{ControlKind::Edit, 163, "", "paper height in millimetres", ui::kControlSameRow,
                    8},
        ControlDecl{ControlKind::Label, -1, "用紙の方向：", ""},
        ControlDecl{ControlKind::Picture, kPaperOrientationIcon, "", "orientation", 0, 4, 2},
        ControlDecl{ControlKind::Radio, 125, "横(&H)", "landscape", ui::kControlSameRow},
        ControlDecl{ControlKind::Radio, 126, "縦(&V)", "portrait", ui::kControlSameRow},
        ControlDecl{ControlKind::GroupEnd, -1, "", ""},
};

const ui::DialogTemplate kPaperTemplate{kPaperPage, "用紙", kPaperControls};

const ui::DialogTemplate kOriginFrameTemplate{
    kOriginFramePage,
    "原点と枠",
    {
        ControlDecl{ControlKind::Label, -1, "&X:", ""},
        ControlDecl{ControlKind::Edit, kSheetOriginX, "", "origin x", ui::kControlSameRow, 12},
        ControlDecl{ControlKind::Label, -1, "&Y:", ""},
        ControlDecl{ControlKind::Edit, kSheetOriginY, "", "origin y", ui::kControlSameRow, 12},
        ControlDecl{ControlKind::Button, kSheetPickOrigin, "図面(&Z)", "pick the origin in the drawing"},
        ControlDecl{ControlKind::Button, kSheetResetOrigin, "ﾘｾｯﾄ(&R)", "origin to 0, 0",
                    ui::kControlSameRow},
        ControlDecl{ControlKind::CheckBox, kSheetShowOrigin, "原点表示(&D)", "show the origin mark"},
        ControlDecl{ControlKind::CheckBox, kSheetShowFrame, "用紙枠を表示(&Y)", "show the paper frame"},
        ControlDecl{ControlKind::Picture, kSheetFrameColor, "", "colour of the paper frame",
                    ui::kControlSameRow, 6, 1},
        ControlDecl{ControlKind::Button, kSheetMoveFrame, "用紙枠の移動(&M)",
                    "move the paper frame by two points"},
        ControlDecl{ControlKind::CheckBox, kSheetUseDrawingColor, "図面定義の用紙枠色を使う(&T)",
                    "draw the frame in this drawing's colour"},
    }};

// Control ids need to be unique only within a page: kStatusCapacity here and kSheetUseDrawingColor
// on the origin page are both 1514. Code must therefore address a control through its own page
// model.
const ui::DialogTemplate kStatusTemplate{
    kStatusPage,
    "ｽﾃｲﾀｽとｺﾒﾝﾄ",
    {
        ControlDecl{ControlKind::Label, -1, "現在のﾃﾞｰﾀ数：", ""},
        ControlDecl{ControlKind::Label, kStatusLive, "", "live records", ui::kControlSameRow, 10},
        ControlDecl{ControlKind::Label, -1, "保存されるﾃﾞｰﾀ数：", ""},
        ControlDecl{ControlKind::Label, kStatusSaved, "", "records a save writes", ui::kControlSameRow,
                    10},
        ControlDecl{ControlKind::Label, -1, "UNDOのﾃﾞｰﾀ数：", ""},
        ControlDecl{ControlKind::Label, kStatusUndo, "", "records in the undo buffer",
                    ui::kControlSameRow, 10},
        ControlDecl{ControlKind::Label, -1, "確保されたﾃﾞｰﾀ数：", ""},
        ControlDecl{ControlKind::Label, kStatusCapacity, "", "records held without growing",
                    ui::kControlSameRow, 10},
        ControlDecl{ControlKind::Label, -1, "作成日時：", ""},
        ControlDecl{ControlKind::Label, kStatusCreated, "", "", ui::kControlSameRow, 30},
        ControlDecl{ControlKind::Label, -1, "更新日時：", ""},
        ControlDecl{ControlKind::Label, kStatusModified, "", "", ui::kControlSameRow, 30},
        ControlDecl{ControlKind::Label, -1, "ﾌｧｲﾙｻｲｽﾞ：", ""},
        ControlDecl{ControlKind::Label, kStatusSize, "", "", ui::kControlSameRow, 30},
        ControlDecl{ControlKind::Label, -1, "ﾌｧｲﾙ名：", ""},
        ControlDecl{ControlKind::Label, kStatusFileName, "", "", ui::kControlSameRow, 30},
        ControlDecl{ControlKind::Label, -1, "ﾊﾟｽ：", ""},
        ControlDecl{ControlKind::Label, kStatusFolder, "", "", ui::kControlSameRow, 40},
        ControlDecl{ControlKind::Label, -1, "ｺﾒﾝﾄ(&M)：", ""},
        ControlDecl{ControlKind::MultiEdit, kStatusComment, "", "comment of the drawing", 0, 40, 4,
                    static_cast<int>(kCommentBytes)},
    }};

// The built-in host: file settings in memory; no file dialog is shown, so
// no other drawing is ever chosen to be read.
class MemoryHost : public DrawingSettingsHost {
 public:
  bool ChooseDrawingFile(const std::string&, const std::string&, std::string*) override { return false; }
  bool ReadDrawingProperties(const std::string&, PropertySetItemArray*) override { return false; }
  // The document argument is ignored, so one set of file settings serves whichever drawing asks.
  DrawingFileSettings FileSettings(const COrvaneDoc&) override { return settings_; }
  // Copies field by field so that a caller's path never gets into the stored settings.
  void SetFileSettings(COrvaneDoc&, const DrawingFileSettings& s) override {
    settings_.comment = s.comment;
    settings_.frame_color = s.frame_color;
    settings_.frame_shown = s.frame_shown;
  }
  int UseDrawingFrameColor() override { return use_; }
  void SetUseDrawingFrameColor(int use) override { use_ = use; }
  // Reports a cancelled dialog, which leaves the frame colour as it was.
  bool ChooseColor(int, int*) override { return false; }

 private:
  DrawingFileSettings settings_;
  int use_ = 0;
};

// Not owned. An installed host has to stay alive until it is replaced or reset to null.
DrawingSettingsHost* g_host = nullptr;

std::string TimeText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[128];
  // strftime returns 0 when the text does not fit and the buffer is then unspecified, so an empty
  // string is returned instead of reading it.
  return std::strftime(text, sizeof text, "%c", &local) ? std::string(text) : std::string();
}

}  // namespace

const std::vector<const ui::DialogTemplate*>& DrawingSettingsTemplates() {
  static const std::vector<const ui::DialogTemplate*> templates{&kSheetTemplate, &kPaperTemplate,
                                                                &kOriginFrameTemplate, &kStatusTemplate};
  return templates;
}

void DrawingSettingsHost::UpdateAllViews(COrvaneDoc&) { DocumentApplication().RepaintMainFrame(); }
void DrawingSettingsHost::RepaintMainFrame() { DocumentApplication().RepaintMainFrame(); }

// Affects later calls of GetDrawingSettingsHost only; a sheet keeps the host pointer it was given.
void SetDrawingSettingsHost(DrawingSettingsHost* host) { g_host = host; }

DrawingSettingsHost& GetDrawingSettingsHost() {
  // Created on first use and kept until the program ends, so its settings survive a period in
  // which another host is installed.
  static MemoryHost memory;
  return g_host ? *g_host : memory;
}

// Takes a snapshot: later changes to the document do not reach the returned values. The drawing
// scale has to be nonzero, since the lower edge is derived by dividing by it.
DrawingSettingsValues ReadDrawingSettings(const COrvaneDoc& doc, DrawingSettingsHost& host) {
  const PageSettings& p = doc.page_settings();
  DrawingSettingsValues v;
  v.drawing_scale = p.drawing_scale;
  v.paper_size_index = p.paper_size_index;
  v.orientation = p.paper_orientation;
  v.paper_width = p.paper_width;
  v.paper_height = p.paper_height;
  v.paper_origin_x = p.paper_origin_x;
  v.paper_origin_y = p.paper_origin_y;
  // Paper height is in millimetres on the sheet and becomes drawing units when divided by the
  // scale. With origin y 21000, height 210 and scale 0.01 the lower edge is 21000 - 21000 = 0.
  // LeavePage uses it to hold that edge in place when height or scale changes.
  v.paper_lower_edge = p.paper_origin_y - p.paper_height / p.drawing_scale;
  v.annotation_ratio = p.annotation_ratio;
  v.annotation_factor = doc.text_values().annotation_factor;
  v.length_unit_factor = p.length_unit_factor;
  const DrawingFileSettings file = host.FileSettings(doc);
  v.frame_color = file.frame_color;
  v.frame_shown = file.frame_shown;
  v.use_drawing_frame_color = host.UseDrawingFrameColor();
  v.origin_x = p.origin_x;
  v.origin_y = p.origin_y;
  v.origin_mark = p.origin_mark;
  // The host keeps CP932 and the controls work in UTF-8; ApplyDrawingSettings converts back.
  v.comment = platform::Cp932ToUtf8(file.comment);
  return v;
}

// The order matters: all values go into the document and the host first, then the paper frame is
// rebuilt from the document, and only then are the views updated, so they draw the new frame.
void ApplyDrawingSettings(COrvaneDoc& doc, DrawingSettingsHost& host,
                          const DrawingSettingsValues& v) {
  PageSettings& p = doc.page_settings();
  p.drawing_scale = v.drawing_scale;
  p.paper_size_index = v.paper_size_index;
  p.paper_orientation = v.orientation;
  p.paper_width = v.paper_width;
  p.paper_height = v.paper_height;
  p.paper_origin_x = v.paper_origin_x;
  p.paper_origin_y = v.paper_origin_y;
  p.annotation_ratio = v.annotation_ratio;
  doc.text_values().annotation_factor = v.annotation_factor;
  // The same factor is held in the text values and in the page settings. Both are written
  // together; ReadDrawingSettings takes it from the text values.
  p.unit_ratio = v.annotation_factor;
  p.origin_x = v.origin_x;
  p.origin_y = v.origin_y;
  p.origin_mark = v.origin_mark;
  // Starts from the host's current settings so that the fields the sheet does not edit, such as
  // the path, are passed back unchanged.
  DrawingFileSettings file = host.FileSettings(doc);
  file.frame_color = v.frame_color;
  file.frame_shown = v.frame_shown;
  // OK and "更新(&U)" keep the same length of comment: the 255 bytes the
  // drawing's field holds.
  file.comment = std::string(platform::TruncateCp932(platform::Utf8ToCp932(v.comment), kCommentBytes));
  host.SetFileSettings(doc, file);
  host.SetUseDrawingFrameColor(v.use_drawing_frame_color);
  UpdatePaperFrame(doc);
  host.UpdateAllViews(doc);
  doc.SetModifiedFlag();
  host.RepaintMainFrame();
}

// Not a pure query: it compacts the document before counting, so anything that relies on record
// positions should not be carried across this call. Texts that cannot be determined stay empty.
DrawingStatusTexts CollectDrawingStatus(COrvaneDoc& doc, const std::string& path) {
  doc.Compact();
  const DrawingStatistics s = CollectDrawingStatistics(doc);
  DrawingStatusTexts t;
  t.live = std::to_string(s.live_records);
  t.saved = std::to_string(s.saved_records);
  t.undo = std::to_string(s.undo_records);
  t.capacity = std::to_string(s.capacity);
  // A drawing without a file still gets its four record counts.
  if (path.empty()) return t;
  const std::filesystem::path file(path);
  t.file_name = file.filename().string();
  t.folder = file.parent_path().string();
  struct statx facts {};
  // On failure, for example when the file has been removed, name and folder remain filled because
  // they come from the path alone, while dates and size stay empty. STATX_BTIME is only a request;
  // the returned mask tells whether a birth time was delivered.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &facts) != 0) return t;
  // Where the file system keeps no birth time the last change stands in.
  const std::time_t created = (facts.stx_mask & STATX_BTIME) ? facts.stx_btime.tv_sec
                                                              : facts.stx_ctime.tv_sec;
  t.created = TimeText(created);
  t.modified = TimeText(facts.stx_mtime.tv_sec);
  t.size = FormatFileSizeText(facts.stx_size);
  return t;
}

// ----- The paper controls

const std::vector<ControlDecl>& PaperControls() { return kPaperControls; }

namespace {

// A sheet of paper, its upper right corner folded, with lines of writing:
// lying (landscape) or standing (portrait) in a 32 x 32 picture.
ui::Picture PaperPicture(bool landscape) {
  ui::Picture picture(32, 32, ui::kWhite);
  const ui::Rgb ink = ui::MakeRgb(0, 0, 0), writing = ui::MakeRgb(0, 0, 128);
  // The two shapes are the same sheet with its axes swapped: lying it spans x 2 to 29 and y 7 to
  // 24, standing x 7 to 24 and y 2 to 29.
  const int left = landscape ? 2 : 7, right = landscape ? 29 : 24;
  const int top = landscape ? 7 : 2, bottom = landscape ? 24 : 29;
  constexpr int kFold = 6;
  picture.Line(left, top, right - kFold, top, ink);
  picture.Line(right - kFold, top, right, top + kFold, ink);
  picture.Line(right, top + kFold, right, bottom, ink);
  picture.Line(right, bottom, left, bottom, ink);
  picture.Line(left, bottom, left, top, ink);
  // Together with the diagonal drawn above, these two lines close the triangle of the folded
  // corner.
  picture.Line(right - kFold, top, right - kFold, top + kFold, ink);
  picture.Line(right - kFold, top + kFold, right, top + kFold, ink);
  // Writing starts 3 pixels below the fold and stops short of the bottom edge. Lying, that gives
  // lines at y 16 and 19; standing, six lines from y 11 to 26.
  for (int y = top + kFold + 3; y < bottom - 2; y += 3) picture.Line(left + 3, y, right - 4, y, writing);
  return picture;
}

}  // namespace

void RegisterPaperOrientationPictures() {
  // Registers a function that draws the picture rather than a finished picture. The ids are the
  // numbers that the orientation control receives as text.
  ui::RegisterPicture(kLandscapePicture, [] { return PaperPicture(true); });
  ui::RegisterPicture(kPortraitPicture, [] { return PaperPicture(false); });
}

void ShowPaperOrientation(ui::DialogModel& d, int paper_size_index, int orientation) {
  const bool table_size = paper_size_index > 0;
  d.SetEnabled(125, table_size);
  d.SetEnabled(126, table_size);
  d.SetVisible(kPaperOrientationIcon, table_size);
  // The picture is set even while hidden. Choosing a table size later only makes the control
  // visible and does not choose a picture again, so the text must already match the orientation.
  d.SetText(kPaperOrientationIcon, std::to_string(orientation == 0 ? kLandscapePicture : kPortraitPicture));
}

void ApplyPaperControlRule(ui::DialogModel& d, int id) {
  constexpr int kList = 162, kWidth = 130, kHeight = 163, kLandscape = 125, kPortrait = 126;
  // Leaves both fields as they are when the table has no dimensions for the index, so a size that
  // was typed in is not overwritten.
  auto fill_sizes = [&](int index, int orientation) {
    double width = 0, height = 0;
    if (!PaperDimensions(index, orientation, &width, &height)) return;
    d.SetText(kWidth, Number(width));
    d.SetText(kHeight, Number(height));
  };
  auto show_orientation = [&](bool table_size) {
    d.SetEnabled(kLandscape, table_size);
    d.SetEnabled(kPortrait, table_size);
    d.SetVisible(kPaperOrientationIcon, table_size);
  };
  // Read before anything is changed, so choosing another paper keeps the present orientation. The
  // radio button branch goes by the id of the button instead.
  const int orientation = d.Checked(kPortrait) ? 1 : 0;
  if (id == kList) {
    const int index = d.Selection(kList);
    show_orientation(index > 0);
    // Choosing the free size only hides the orientation controls; width and height keep the last
    // numbers as a starting point for typing.
    if (index > 0) {
      fill_sizes(index, orientation);
      d.SetChecked(kLandscape, orientation == 0);
      d.SetChecked(kPortrait, orientation == 1);
    }
  } else if (id == kLandscape || id == kPortrait) {
    const int chosen = id == kPortrait ? 1 : 0;
    d.SetChecked(kLandscape, chosen == 0);
    d.SetChecked(kPortrait, chosen == 1);
    d.SetText(kPaperOrientationIcon, std::to_string(chosen == 0 ? kLandscapePicture : kPortraitPicture));
    fill_sizes(d.Selection(kList), chosen);
  } else if (id == kWidth || id == kHeight) {
    // A typed size no longer belongs to a table entry, even if its numbers happen to match one,
    // and orientation has no meaning for it.
    d.SetSelection(kList, 0);
    show_orientation(false);
  } else if (id == kScaleCombo) {
    // Each change of the drawing scale overwrites the annotation scale, so a different annotation
    // scale has to be entered afterwards. Equal texts make LeavePage store a ratio of exactly 1.
    d.SetText(kAnnotationCombo, d.Text(kScaleCombo));
  }
}

// ----- The sheet

class DrawingSettingsSheet::Page : public ui::DialogModel {
 public:
  Page(const ui::DialogTemplate& t, DrawingSettingsSheet* sheet) : ui::DialogModel(t), sheet_(sheet) {}

  // Set while the program fills the controls: their change notifications
  // are not the user's.
  bool filling = false;

  // The number the user typed into the field; one that is no finite number
  // is refused with its message and the field asked for again.
  bool ReadNumber(int id, double* value) { return ExchangeDouble(true, id, value); }

 protected:
  void OnControlChanged(int id) override {
    // Also stops recursion: the rule itself sets texts that notify this method again. Without the
    // flag, filling in the width of a chosen paper would count as typing and switch the list back
    // to the free size.
    if (filling || template_id() != kPaperPage) return;
    filling = true;
    ApplyPaperControlRule(*this, id);
    filling = false;
  }
  void OnCommand(int id) override {
    switch (id) {
      // A refused field keeps the sheet open: its next OK is a plain one.
      case kSheetPickOrigin:
        // The page does not run the pick itself. It raises the flag and presses OK, so the values
        // are read and the sheet closes, leaving the flag for the command to act on. The flag has
        // to be set before the press.
        sheet_->pick_origin = true;
        sheet_->PressButton(1);
        if (sheet_->window_exists()) sheet_->pick_origin = false;
        break;
      case kSheetMoveFrame:
        sheet_->move_paper = true;
        sheet_->PressButton(1);
        if (sheet_->window_exists()) sheet_->move_paper = false;
        break;
      case kSheetResetOrigin:
        // Changes the fields only; the working values follow when the page is left or applied.
        SetText(kSheetOriginX, "0");
        SetText(kSheetOriginY, "0");
        break;
      case kSheetFrameColor: {
        int chosen = 0;
        if (sheet_->host && sheet_->host->ChooseColor(sheet_->values_->frame_color, &chosen)) {
          // The colour goes straight into the working values because LeavePage does not read it
          // from the control. The text is set only to show it.
          sheet_->values_->frame_color = chosen;
          SetText(kSheetFrameColor, std::to_string(chosen));
        }
        break;
      }
      default:
        break;
    }
  }

 private:
  // Not owned; the sheet owns its pages and therefore outlives them.
  DrawingSettingsSheet* sheet_;
};

// The three pointers are kept, not copied, and are used without null checks, so their targets have
// to outlive the sheet. Accepted edits appear in them directly.
DrawingSettingsSheet::DrawingSettingsSheet(DrawingSettingsValues* values,
                                           PropertySetItemArray* properties,
                                           std::string* property_list_text)
    : ui::CCommandDialog(kSheetTemplate),
      values_(values),
      properties_(properties),
      list_text_(property_list_text),
      paper_page_(std::make_unique<Page>(kPaperTemplate, this)),
      origin_page_(std::make_unique<Page>(kOriginFrameTemplate, this)),
      status_page_(std::make_unique<Page>(kStatusTemplate, this)),
      property_page_(std::make_unique<PropertyListPage>()) {
  place_at_cursor = 0;  // its top-left corner at the cursor
  // The index is ignored because LeavePage asks the switcher for the current page. The switcher
  // therefore has to call this while the old page is still current.
  pages_.leave = [this](int) { return LeavePage(); };
  pages_.enter = [this](int index) { EnterPage(index); };
}

// Defined here because destroying the page pointers needs the complete Page class, which the
// header only declares.
DrawingSettingsSheet::~DrawingSettingsSheet() = default;

// An index other than 0, 1 or 2 yields the property page; PageModel checks the range before
// calling.
ui::DialogModel& DrawingSettingsSheet::page(int index) {
  switch (index) {
    case 0:
      return *paper_page_;
    case 1:
      return *origin_page_;
    case 2:
      return *status_page_;
    default:
      return *property_page_;
  }
}

void DrawingSettingsSheet::OnInitDialog() {
  // Cleared at each showing, so a request from an earlier showing is not carried out again.
  pick_origin = move_paper = false;
  std::vector<std::string> tabs;
  for (int i = 0; i < kPageCount; ++i) tabs.emplace_back(platform::MessageText(kFirstTabText + i));
  pages_.SetTabs(tabs);
  paper_page_->Open();
  paper_page_->SetItems(kScaleCombo, Denominators());
  paper_page_->SetItems(kAnnotationCombo, Denominators());
  paper_page_->SetItems(162, PaperNames());
  origin_page_->Open();
  status_page_->Open();
  status_page_->SetText(kStatusLive, status.live);
  status_page_->SetText(kStatusSaved, status.saved);
  status_page_->SetText(kStatusUndo, status.undo);
  status_page_->SetText(kStatusCapacity, status.capacity);
  status_page_->SetText(kStatusCreated, status.created);
  status_page_->SetText(kStatusModified, status.modified);
  status_page_->SetText(kStatusSize, status.size);
  status_page_->SetText(kStatusFileName, status.file_name);
  status_page_->SetText(kStatusFolder, status.folder);
  property_page_->SetPropertySet(*properties_);
  property_page_->SetOfferedNames(offered_names);
  property_page_->SetImportSource(host);
  property_page_->Open();
  // Fills the pages before any is shown, so those the user has not visited also hold the working
  // values. The property page has no branch in EnterPage; it was loaded above.
  for (int i = 0; i < kPageCount; ++i) EnterPage(i);
  // The stored page number may be out of range, so it is clamped: 7 opens page 3 and -1 opens page
  // 0.
  pages_.Show(std::clamp(platform::AppProfile().GetInt("General", "PropertyDPage", 0), 0,
                         kPageCount - 1));
}

void DrawingSettingsSheet::EnterPage(int index) {
  const DrawingSettingsValues& v = *values_;
  // Marks the pages as being filled until the method ends, by whichever path. The destructor
  // clears the flag rather than restoring its earlier value, so such fillings must not be nested.
  struct Filling {
    Page& page;
    explicit Filling(Page& p) : page(p) { page.filling = true; }
    ~Filling() { page.filling = false; }
  } paper(*paper_page_), origin(*origin_page_), status_fill(*status_page_);
  if (index == 0) {
    ui::DialogModel& d = *paper_page_;
    d.SetText(kScaleCombo, Number(1.0 / v.drawing_scale));
    // The ratio is relative to the drawing scale, so the denominator shown combines both: scale
    // 0.01 with ratio 2 gives 1 / 0.02 = 50.
    d.SetText(kAnnotationCombo, Number(1.0 / (v.annotation_ratio * v.drawing_scale)));
    d.SetSelection(162, v.paper_size_index);
    // The stored size is the starting value, and a paper found in the table replaces it with the
    // table's dimensions for this orientation.
    double width = v.paper_width, height = v.paper_height;
    PaperDimensions(v.paper_size_index, v.orientation, &width, &height);
    d.SetText(130, Number(width));
    d.SetText(163, Number(height));
    d.SetChecked(125, v.orientation == 0);
    d.SetChecked(126, v.orientation == 1);
    ShowPaperOrientation(d, v.paper_size_index, v.orientation);
  } else if (index == 1) {
    ui::DialogModel& d = *origin_page_;
    d.SetText(kSheetOriginX, Number(v.origin_x));
    d.SetText(kSheetOriginY, Number(v.origin_y));
    d.SetChecked(kSheetShowOrigin, v.origin_mark != 0);
    d.SetChecked(kSheetShowFrame, v.frame_shown != 0);
    d.SetText(kSheetFrameColor, std::to_string(v.frame_color));
    d.SetChecked(kSheetUseDrawingColor, v.use_drawing_frame_color != 0);
  } else if (index == 2) {
    status_page_->SetText(kStatusComment, v.comment);
  }
}

// Fields are read and checked before the first working value is written, so a refused page leaves
// the values as they were. Only the current page is read.
bool DrawingSettingsSheet::LeavePage() {
  DrawingSettingsValues& v = *values_;
  const int current = pages_.current();
  if (current == 0) {
    Page& d = *paper_page_;
    ScaleSetValues typed;
    typed.scale_text = d.Text(kScaleCombo);
    typed.annotation_text = d.Text(kAnnotationCombo);
    double width = 0, height = 0;
    if (!d.ReadNumber(130, &width) || !d.ReadNumber(163, &height)) return false;
    typed.paper_width = width;
    typed.paper_height = height;
    // A denominator that is not a positive number would invert or break
    // the paper, one near the largest number make it infinite: the page
    // stays with the beep.
    if (CheckScaleSetValues(typed) != 0) {
      platform::ErrorBeep();
      return false;
    }
    const double scale_denominator = platform::ParseDouble(typed.scale_text);
    v.drawing_scale = 1.0 / scale_denominator;
    // A combo box without a selection may report a negative index; it is treated as the free size.
    v.paper_size_index = std::max(0, d.Selection(162));
    v.orientation = d.Checked(126) ? 1 : 0;
    v.paper_width = width;
    v.paper_height = height;
    // Keeps the lower edge of the paper in place, so the sheet grows upwards. With lower edge 0
    // and scale 0.01, changing the height from 210 to 297 moves origin y from 21000 to 29700. When
    // the setting is nonzero, the origin stays and the lower edge moves.
    if (paper_origin_upper_left == 0)
      v.paper_origin_y = v.paper_height / v.drawing_scale + v.paper_lower_edge;
    // The inverse of what EnterPage shows: 50 typed at scale 0.01 gives 1 / (50 * 0.01) = 2.
    // Identical texts skip the division, so the ratio is exactly 1 without rounding error.
    v.annotation_ratio =
        typed.scale_text == typed.annotation_text
            ? 1.0
            : 1.0 / (platform::ParseDouble(typed.annotation_text) * v.drawing_scale);
    // Depends on the ratio just computed, so it has to follow it.
    v.annotation_factor = v.annotation_ratio / v.length_unit_factor;
  } else if (current == 1) {
    Page& d = *origin_page_;
    double x = 0, y = 0;
    if (!d.ReadNumber(kSheetOriginX, &x) || !d.ReadNumber(kSheetOriginY, &y)) return false;
    v.origin_x = x;
    v.origin_y = y;
    v.origin_mark = d.Checked(kSheetShowOrigin) ? 1 : 0;
    v.frame_shown = d.Checked(kSheetShowFrame) ? 1 : 0;
    v.use_drawing_frame_color = d.Checked(kSheetUseDrawingColor) ? 1 : 0;
  } else if (current == 2) {
    v.comment = status_page_->Text(kStatusComment);
  } else {
    *properties_ = property_page_->Items();
    *list_text_ = property_page_->ListText();
  }
  return true;
}

// Loading needs nothing here because OnInitDialog fills the pages. On saving, only the page on
// show is still unread; the others were read when they were left.
bool DrawingSettingsSheet::ExchangeData(bool save) { return !save || LeavePage(); }

void DrawingSettingsSheet::OnControlChanged(int id) {
  // The page is kept at once, so that however the sheet closes it opens
  // here next time.
  if (id == kSheetTabs && pages_.OnTabChanged()) StorePage();
}

void DrawingSettingsSheet::OnCommand(int id) {
  if (id != kSheetUpdate) return;
  // A refused page stops the update before the property list is copied or the drawing is touched.
  if (!LeavePage()) return;
  // The property list is applied too, whichever page is on show.
  *properties_ = property_page_->Items();
  *list_text_ = property_page_->ListText();
  // Called last, when the working values and the property list are both up to date. The callback
  // is optional.
  if (on_update) on_update();
}

void DrawingSettingsSheet::StorePage() {
  platform::AppProfile().WriteInt("General", "PropertyDPage", pages_.current());
}

void DrawingSettingsSheet::OnOK() {
  // Stored ahead of the base class call, so the page is remembered even if the OK is then refused.
  StorePage();
  ui::CCommandDialog::OnOK();
}

void DrawingSettingsSheet::OnCancel() {
  StorePage();
  ui::CCommandDialog::OnCancel();
}

}  // namespace document
