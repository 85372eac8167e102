/*
 * Runs a macro read from a file or the clipboard as a drawing command. Start loads the text,
 * SplitSections filters its lines, and ExecuteLines passes them one by one to ExecuteLine, which
 * moves a pen, sets attributes and collects records in figure_. $Store writes that figure to the
 * drawing, while $GCIN suspends the run so the user can place copies with the mouse. line_index_
 * stays on the $GCIN line meanwhile; OnPoint steps past it and calls ExecuteLines again. End
 * releases the buffers whether the run finishes or fails.
 */
#include "command/macro/macro_run.h"

#include <cmath>
#include <filesystem>
#include <new>

#include "command/command_app.h"
#include "command/command_view.h"
#include "command/input_variables.h"
#include "document/orvane_doc.h"
#include "platform/atomic_file.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/expression.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/text_services.h"

namespace command {

namespace {

using geometry::PrimitiveRecord;
namespace fields = geometry::fields;

constexpr int kPlacementPrompt = 45260;
constexpr double kPi = 3.14159265358979323846;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// fmod keeps the sign of its argument, so negative angles need the added turn: -30 gives 330, and
// 725 gives 5.
double Normalize360(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return degrees;
}

// An argument: an expression of the evaluator; a rejected one counts as 0.
double Argument(std::string_view token) {
  double value = 0.0;
  if (platform::EvaluateExpression(token, &value) != 0) return 0.0;
  return value;
}

long Round(double v) {
  // lround has no defined result for a value that long cannot hold, so such input becomes -1,
  // which the range checks on attribute and set numbers reject.
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return -1;
  return std::lround(v);  // half away from zero
}

// Turns a point about the origin by an angle, then moves it.
void Place(double& x, double& y, double cosa, double sina, double dx, double dy) {
  // Both results are computed before x and y are overwritten. The point (1, 0) turned by 90
  // degrees and moved by (10, 5) ends at (10, 6).
  const double rx = x * cosa - y * sina, ry = x * sina + y * cosa;
  x = rx + dx;
  y = ry + dy;
}

// Turns and moves the primitives this runner builds (lines, arcs, circles).
void PlaceRecords(PrimitiveRecord* records, int count, double degrees, double dx, double dy) {
  const double a = degrees * kPi / 180.0, cosa = std::cos(a), sina = std::sin(a);
  for (int i = 0; i < count;) {
    PrimitiveRecord* r = records + i;
    const int type = r->type();
    if (type == geometry::OBJ_LINE) {
      double x1 = Get(r, fields::line::x1), y1 = Get(r, fields::line::y1);
      double x2 = Get(r, fields::line::x2), y2 = Get(r, fields::line::y2);
      Place(x1, y1, cosa, sina, dx, dy);
      Place(x2, y2, cosa, sina, dx, dy);
      Set(r, fields::line::x1, x1);
      Set(r, fields::line::y1, y1);
      Set(r, fields::line::x2, x2);
      Set(r, fields::line::y2, y2);
    } else if ((type == geometry::OBJ_ARC || type == geometry::OBJ_CIRCLE) && i + 1 < count) {
      double x = Get(r, fields::circle::x), y = Get(r, fields::circle::y);
      Place(x, y, cosa, sina, dx, dy);
      Set(r, fields::circle::x, x);
      Set(r, fields::circle::y, y);
      if (type == geometry::OBJ_ARC) {
        // An arc's start and end angles turn with the figure; a circle needs only its centre
        // moved. A start at 350 degrees turned by 20 becomes 10.
        Set(r, fields::circle::sdeg, Normalize360(Get(r, fields::circle::sdeg) + degrees));
        Set(r, fields::circle::edeg, Normalize360(Get(r, fields::circle::edeg) + degrees));
      }
    }
    // A record without a usable count is stepped over singly, so the loop always advances.
    const int n = type < 64 && r->nrec() > 0 ? r->nrec() : 1;
    i += n;
  }
}

// The first value of an attribute kind that no live primitive uses, from a
// start; -1 when every value up to the limit is used.
long FirstUnused(const COrvaneDoc& document, char kind, long from, long limit) {
  std::vector<bool> used(static_cast<std::size_t>(limit) + 2, false);
  for (int i = 0; i < document.used_count(); ++i) {
    const PrimitiveRecord* r = document.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    long v = kind == 'L' ? r->layer() : kind == 'C' ? r->color() : kind == 'T' ? r->ltype()
             : kind == 'W' ? r->width() : kind == 'G' ? r->group() : r->svalue();
    if (v >= 0 && v <= limit) used[v] = true;
  }
  // With a start of 5 and the values 5 and 6 in use, the answer is 7. A negative start searches
  // from 0, and a start above the limit gives -1.
  for (long v = from < 0 ? 0 : from; v <= limit; ++v) {
    if (!used[v]) return v;
  }
  return -1;
}

// Adds whole primitives of `records` (`count` of them readable) to the
// drawing as one undo step, each drawn and marked created; a primitive that
// runs past the count is left out, and a full drawing beeps and stops.
void StoreFigure(document::COrvaneDoc* document, const PrimitiveRecord* records, int count) {
  document->BeginUndoStep();
  for (int i = 0; i < count;) {
    const PrimitiveRecord& head = records[i];
    const int span = head.type() < 64 && head.nrec() > 0 ? head.nrec() : 1;
    // The span comes from the record itself, so it is checked before AddPrimitive reads that many:
    // a span of 2 at index 4 of 5 records stops here.
    if (i + span > count) break;
    const int index = document->AddPrimitive(span, &records[i]);
    if (index < 0) {
      platform::ErrorBeep();
      break;
    }
    document->MarkPrimitiveCreated(index);
    document->DrawPrimitive(index, 1);
    i += span;
  }
  document->SetModifiedFlag(true);
}

}  // namespace

// Runs of separators count as one, so an argument cannot be left empty: "$Arc,5,,90" gives three
// tokens, not four. Blanks do not separate. Tokens past the limit are dropped. The tokens are
// views into `line`, which must outlive them.
std::vector<std::string_view> SplitMacroTokens(std::string_view line, int max_tokens) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size() && static_cast<int>(tokens.size()) < max_tokens) {
    while (i < line.size() && (line[i] == '\t' || line[i] == ',')) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != '\t' && line[i] != ',') ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

int CMacroRun::Start(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!view || !document) {
    End();
    return 0;
  }
  macro_view_ = view;
  macro_document_ = document;
  CommandApp* app = TheCommandApp();
  if (app) {
    // The current name is the default when the profile has no entry; End writes the name back.
    macro_file_ = app->CommandProfile().GetString("Macro", "MacroFile", macro_file_);
  }
  macro_file_ = std::string(TrimBlanks(macro_file_));
  std::string text;
  bool have = false;
  if (!macro_file_.empty()) {
    std::string error;
    have = platform::ReadWholeFile(std::filesystem::path(macro_file_), &text, &error);
  }
  if (!have) {
    // The clipboard's text is already in the program's code page.
    have = platform::ReadClipboardText(&text) && !text.empty();
  }
  if (!have) {
    End();
    return 0;
  }
  // On return the command may already have ended, or it may be waiting for a point in a placement
  // step.
  RunMacro(text, document);
  return 0;
}

int CMacroRun::End() {
  if (CommandApp* app = TheCommandApp()) {
    app->CommandProfile().WriteString("Macro", "MacroFile", macro_file_);
  }
  figure_.clear();
  figure_.shrink_to_fit();
  figure_capacity_ = 0;
  placement_.clear();
  code_lines_.clear();
  description_lines_.clear();
  placing_ = false;
  running_ = false;
  // The request points into placement_, which has just been cleared, so the pointer and count must
  // go too.
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  return CCommand::End();
}

void CMacroRun::SplitSections(std::string_view text) {
  code_lines_.clear();
  description_lines_.clear();
  int section = 0;  // 0 code, 1 description, 2 ignored
  std::size_t i = 0;
  // The bound includes text.size(), so a last line without a line break is still handled; text
  // that ends in a break yields one empty line, which is skipped.
  while (i <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      i = end + 2;
    } else {
      i = end + 1;
    }
    line = TrimBlanks(line);
    // Neither "/" nor "'" can be the second byte of a double-byte
    // character, so cutting at them never splits one.
    if (std::size_t c = line.find("//"); c != std::string_view::npos) line = line.substr(0, c);
    if (std::size_t c = line.find('\''); c != std::string_view::npos) line = line.substr(0, c);
    if (!line.empty() && line[0] == '[') {
      if (platform::EqualsCp932NoCase(TrimBlanks(line), "[CodeSection]")) {
        section = 0;
      } else if (platform::EqualsCp932NoCase(TrimBlanks(line), "[Description]")) {
        section = 1;
      } else {
        section = 2;
      }
      continue;
    }
    // A leading digit switches a line off or on: "0$Line,10,0" is skipped and "1$Line,10,0" runs
    // as "$Line,10,0". Lines before the first section header count as code.
    if (!line.empty() && line[0] == '0') continue;
    if (!line.empty() && line[0] == '1') line.remove_prefix(1);
    line = TrimBlanks(line);
    if (line.empty()) continue;
    if (section == 0) code_lines_.emplace_back(line);
    if (section == 1) description_lines_.emplace_back(line);
  }
}

int CMacroRun::RunMacro(std::string_view cp932_text, COrvaneDoc* document) {
  macro_text_ = std::string(cp932_text);
  SplitSections(macro_text_);
  figure_.clear();
  try {
    // A limit below one growth step is treated like a failed allocation: the command ends and the
    // caller gets 1.
    if (figure_limit < static_cast<std::size_t>(kGrowth)) throw std::bad_alloc();
    figure_.reserve(kGrowth);
    figure_capacity_ = kGrowth;
  } catch (const std::bad_alloc&) {
    End();
    return 1;
  }
  pen_x_ = pen_y_ = 0.0;
  line_index_ = 0;
  running_ = true;
  ExecuteLines(document);
  return 0;
}

// Called for the first line and again after each placement, so it must start from line_index_ and
// not from 0.
void CMacroRun::ExecuteLines(COrvaneDoc* document) {
  while (running_ && line_index_ < static_cast<int>(code_lines_.size())) {
    // Room for 32 more records is kept before each line. The longest text, 255 bytes, gets a
    // buffer of 255 / 48 + 6 = 11 records, well within that.
    if (figure_.size() + 32 > figure_capacity_) {
      const std::size_t wanted = figure_capacity_ + kGrowth;
      bool grown = wanted <= figure_limit;
      if (grown) {
        try {
          figure_.reserve(wanted);
          figure_capacity_ = wanted;
        } catch (const std::bad_alloc&) {
          grown = false;
        }
      }
      if (!grown) {
        // Nothing of a half-built figure reaches the drawing.
        figure_.clear();
        End();
        return;
      }
    }
    // The tokens of ExecuteLine are views into this copy, so it has to live until the call
    // returns.
    const std::string line = code_lines_[line_index_];
    const bool go_on = ExecuteLine(line, document);
    // The index is left on the line that paused the run; OnPoint advances it before resuming.
    if (!go_on) return;
    ++line_index_;
  }
  // Ending also clears figure_, so records that were neither stored nor placed by then are
  // dropped.
  if (running_) End();
}

void CMacroRun::Append(const PrimitiveRecord* records, int count) {
  figure_.insert(figure_.end(), records, records + count);
}

// Runs one line and returns false only when $GCIN starts a placement. Unknown keywords and lines
// with too few arguments match no branch and are passed over, and the macro goes on.
bool CMacroRun::ExecuteLine(const std::string& line, COrvaneDoc* document) {
  const std::vector<std::string_view> tokens = SplitMacroTokens(line, kMaxTokens);
  if (tokens.empty()) return true;
  const std::string_view keyword = TrimBlanks(tokens[0]);
  const int n = static_cast<int>(tokens.size());
  auto is = [&](std::string_view name) { return platform::EqualsCp932NoCase(keyword, name); };
  auto arg = [&](int i) { return Argument(tokens[i]); };
  if (!keyword.empty() && keyword[0] == '@' && line.find('=') != std::string::npos) {
    // The cast gives null when there is no application or it holds no variables; the line is then
    // skipped. A failed assignment does not stop the macro either.
    if (auto* host = dynamic_cast<VariableHost*>(TheCommandApp())) {
      double value = 0.0;
      ExecuteAssignment(*host, platform::Cp932ToUtf8(line), &value);
    }
    return true;
  }
  if (keyword.empty() || keyword[0] != '$') return true;
  // Lines, arcs and circles are built here and copied into figure_ by Append; the Make calls
  // return the number of records to copy.
  PrimitiveRecord records[2];
  if (is("$MoveD") && n >= 3) {
    pen_x_ = arg(1);
    pen_y_ = arg(2);
  } else if (is("$Move") && n >= 3) {
    pen_x_ += arg(1);
    pen_y_ += arg(2);
  } else if ((is("$LineD") || is("$Line")) && n >= 3) {
    double x = arg(1), y = arg(2);
    // $Line is relative to the pen and $LineD absolute: with the pen at (10, 5), "$Line,20,0" ends
    // at (30, 5), and the pen moves there.
    if (is("$Line")) x += pen_x_, y += pen_y_;
    Append(records, document->MakeLine(records, pen_x_, pen_y_, x, y, height_, thickness_));
    pen_x_ = x;
    pen_y_ = y;
  } else if (is("$Arc") && n >= 4) {
    // Arcs and circles are built at the pen position and leave the pen where it is.
    Append(records, document->MakeArc(records, pen_x_, pen_y_, arg(1), arg(2), arg(3), height_,
                                      thickness_));
  } else if (is("$Circle") && n >= 2) {
    Append(records, document->MakeCircle(records, pen_x_, pen_y_, arg(1), height_, thickness_));
  } else if (n >= 2 && (is("$Layer") || is("$Color") || is("$Group") || is("$Ltype") ||
                        is("$Lwidth") || is("$Segment"))) {
    const char kind = is("$Layer") ? 'L' : is("$Color") ? 'C' : is("$Group") ? 'G'
                      : is("$Ltype") ? 'T' : is("$Lwidth") ? 'W' : 'S';
    const long high = kind == 'L' ? 254 : kind == 'C' ? 251 : kind == 'G' ? 65534
                      : kind == 'T' ? 31 : kind == 'W' ? 15 : 14;
    const std::string_view token = tokens[1];
    long value;
    // "5*" asks for the first unused value from 5 upwards. The search reaches one past the highest
    // allowed value, so it can return high + 1, or -1 when nothing is free; the range check below
    // rejects both.
    if (token.find('*') != std::string_view::npos) {
      const std::size_t cut = token.find_first_of(" *");
      const std::string_view start = TrimBlanks(token.substr(0, cut));
      const long from = start.empty() ? 0 : Round(Argument(start));
      value = FirstUnused(*document, kind, from, high + 1);
    } else {
      value = Round(arg(1));
    }
    // A value out of range leaves the current attribute unchanged. The check also keeps the
    // narrowing casts below from cutting off bits.
    if (value < 1 || value > high) return true;
    document::CurrentAttributes& current = document->current_attributes();
    switch (kind) {
      case 'L': current.layer = static_cast<std::uint16_t>(value); break;
      case 'C': current.color = static_cast<std::uint8_t>(value); break;
      case 'G': current.group = static_cast<std::uint16_t>(value); break;
      case 'T': current.ltype = static_cast<std::uint8_t>(value); break;
      case 'W': current.width = static_cast<std::uint8_t>(value); break;
      default: current.svalue = static_cast<std::uint8_t>(value); break;
    }
  } else if (is("$Zlist") && n >= 2) {
    AttributeSetValues set;
    CommandApp* app = TheCommandApp();
    if (tokens[1].find('*') != std::string_view::npos || !app) return true;
    const long k = Round(arg(1));
    // Set numbers run from 1 to 255; a number outside that range or a set the application cannot
    // supply changes nothing. The group is taken over only if the set says so.
    if (k < 1 || k > 255 || !app->GetAttributeSet(static_cast<int>(k), &set)) return true;
    document::CurrentAttributes& current = document->current_attributes();
    current.layer = static_cast<std::uint16_t>(set.layer);
    current.color = static_cast<std::uint8_t>(set.color);
    current.ltype = static_cast<std::uint8_t>(set.ltype);
    current.width = static_cast<std::uint8_t>(set.width);
    if (set.use_group) current.group = static_cast<std::uint16_t>(set.group);
  } else if (is("$Text") && n >= 4) {
    // The token's text: after a double quote up to the next tab or quote,
    // else the whole token. "@" tokens name string variables, which the
    // expression library does not keep, so they stand for themselves.
    std::string_view token = tokens[1];
    if (!token.empty() && token[0] == '"') {
      token.remove_prefix(1);
      token = token.substr(0, token.find_first_of("\t\""));
    }
    const std::string text(platform::TruncateCp932(token, 255));
    // The angle and alignment go into the shared current text setting, not a copy, and remain
    // there after this line.
    document::CurrentTextSetting& setting = document::DocumentTextStyles().CurrentSetting();
    setting.angle = static_cast<double>(Round(arg(2)));
    setting.alignment = static_cast<int>(Round(arg(3)));
    std::vector<PrimitiveRecord> text_records(text.size() / 48 + 6);
    Append(text_records.data(),
           document->MakeText(text_records.data(), text, pen_x_, pen_y_, height_));
  } else if (is("$Height") && n >= 2) {
    height_ = arg(1);
  } else if (is("$Thick") && n >= 2) {
    thickness_ = arg(1);
  } else if (is("$Store")) {
    // An empty figure returns early, so no empty undo step is opened.
    if (figure_.empty()) return true;
    StoreFigure(document, figure_.data(), static_cast<int>(figure_.size()));
    figure_.clear();
  } else if (is("$GCIN") && n >= 2) {
    // Any argument that rounds to a nonzero number makes the placement repeat after each click.
    StartPlacement(Round(arg(1)) != 0 ? 1 : 0);
    return false;
  }
  return true;
}

void CMacroRun::StartPlacement(int repeat) {
  repeat_placement_ = repeat;
  placement_angle_ = 0.0;
  placing_ = true;
  // The placement must be built before BeginStep, which hands its records to the request.
  BuildPlacement(0.0, 0.0);
  BeginStep();
}

void CMacroRun::BuildPlacement(double x, double y) {
  // Each build starts again from the unturned figure_, so rounding errors do not add up over many
  // cursor moves. The user's angle and the angle of an active drafter are added together.
  placement_ = figure_;
  double angle = placement_angle_;
  if (macro_view_ && macro_view_->DrafterOn()) angle += macro_view_->DrafterAngle();
  angle = Normalize360(angle);
  PlaceRecords(placement_.data(), static_cast<int>(placement_.size()), angle, x, y);
  PrimitiveRecord end{};
  // The end marker makes placement_ one record longer than figure_; the drag image count and the
  // store both leave it out.
  end.set_type(geometry::EMARK);
  placement_.push_back(end);
}

void CMacroRun::BeginStep() {
  // The request is set up afresh for each step, so OnPoint has to use the world point before it
  // calls BeginStep.
  InitInputRequest(&request_);
  request_.input_kind = command::kKindPoint2D;
  request_.point_input = 1;
  request_.rubber_records = placement_.data();
  request_.rubber_count = static_cast<int>(figure_.size());
  request_.drag_image = 1;
  request_.drag_image_follow = 1;
  request_.prompt = PromptText(kPlacementPrompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CMacroRun::UpdateRubberBand() {
  if (request_.rubber_records && macro_view_ && macro_view_->Document()) {
    BuildPlacement(request_.world.x, request_.world.y);
    // Rebuilding can move the vector's storage, so the pointer is taken again. The count stays
    // valid because figure_ does not change during a placement.
    request_.rubber_records = placement_.data();
  }
}

// Ctrl with a left click turns the figure forward and with a right click or Escape back, then asks
// again. A plain left click stores a copy; a plain right click or Escape ends the placement
// without storing one.
void CMacroRun::OnPoint(CommandView* view) {
  const bool ctrl = (request_.flags & kFlagCtrl) != 0;
  const double step = TheCommandApp() ? TheCommandApp()->CtrlRAngle() : 45.0;
  if (request_.button == 2 || request_.key == kKeyEscape) {
    if (ctrl) {
      // From 0 with a step of 45 this gives 315.
      placement_angle_ = Normalize360(placement_angle_ - step);
      BuildPlacement(request_.world.x, request_.world.y);
      BeginStep();
      return;
    }
    // The macro continues with the line after $GCIN. figure_ still holds its records, so a later
    // $GCIN or $Store uses them again.
    placing_ = false;
    ++line_index_;
    ExecuteLines(macro_document_);
    return;
  }
  COrvaneDoc* document = view ? view->Document() : nullptr;
  if (request_.button == 1 && document) {
    if (ctrl) {
      placement_angle_ = Normalize360(placement_angle_ + step);
      BuildPlacement(request_.world.x, request_.world.y);
      BeginStep();
      return;
    }
    // Builds at the clicked point itself, since the last drag image may belong to an earlier
    // cursor position.
    BuildPlacement(request_.world.x, request_.world.y);
    // Without the end marker.
    StoreFigure(document, placement_.data(), static_cast<int>(placement_.size()) - 1);
    // A repeating placement keeps its angle for the next copy and goes on until a plain right
    // click or Escape.
    if (repeat_placement_) {
      BeginStep();
      return;
    }
    placing_ = false;
    ++line_index_;
    ExecuteLines(document);
    return;
  }
  // Other answers, such as a different key or a click in a view without a drawing, repeat the
  // step.
  BeginStep();
}

}  // namespace command
