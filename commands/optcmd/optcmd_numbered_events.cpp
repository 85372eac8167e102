/*
 * Answers a plug-in's requests to read or write one value picked by number, as an integer, a
 * double or a string. Each handler takes the number from argument 0 and the value from argument 1,
 * looks first in a table of application settings where its kind has one, and otherwise picks a
 * branch for the drawing, the view or the running command. Lists and cameras don't fit one
 * argument, so they pass through the command's StringList and PointList, which one event fills and
 * later events read. A target that isn't bound is skipped and the event still answers done;
 * refusal is kept for values, texts and paths that can't be taken. NumberedValueEvents hands out
 * the table that ties event numbers to handlers.
 */
#include "commands/optcmd/optcmd_numbered_events.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>

#include "app/jump_command.h"
#include "app/orvane_app.h"
#include "command/command_frame.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_record_file.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/user_data_folder.h"
#include "text/font_list.h"
#include "text/style_record.h"
#include "fileio/native_drawing.h"
#include "view/navigation/navigation_target.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;

constexpr std::int32_t kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

// The result refers to the plug-in's own memory, so assigning to it delivers the answer. The cast
// is unchecked: the argument must be declared kI4 in kRows.
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
// A string argument's value points to a char pointer, not to the characters, hence the extra
// indirection compared with I4 and R8.
const char* Str(OrvOptCmdArg* args, int i) { return *static_cast<char**>(args[i].value); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
// Null while no document is bound, so every handler tests the result before using the drawing.
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? CommandOf(session).document() : nullptr;
}
// Null when there is no application object; the settings branches then read nothing and store
// nothing.
AppSettings* Settings() {
  COrvaneApp* app = TheApp();
  return app ? &app->settings : nullptr;
}
// The command's view as the view commands move it, or null when no view is
// bound.
view::navigation::NavigationTarget* ViewOf(OptionCommandSession& session) {
  return session.view_bound ? view::navigation::NavigationOf(CommandOf(session).view()) : nullptr;
}
// --- Integers.

struct IntegerSetting {
  std::int32_t number;
  int AppSettings::*field;
};
// One row makes a setting both readable and writable, since GetInteger and SetInteger both search
// here. The search comes before their other branches, so a number added here must not repeat one
// of the constants below, or that branch is never reached.
constexpr IntegerSetting kIntegerSettings[] = {
    {1011, &AppSettings::nUndoMax},         {1013, &AppSettings::nWheelRotate},
    {1014, &AppSettings::nWheelClick},      {1021, &AppSettings::bViewBackup},
    {1115, &AppSettings::CtrlBoxSize},      {1116, &AppSettings::PolylineBoxSize},
    {1118, &AppSettings::nDragLine},        {1119, &AppSettings::nDiv3DCircle},
    {1209, &AppSettings::nPrintPointType},  {1307, &AppSettings::AutoSaveTime},
    {1403, &AppSettings::TextStyleConvertType}, {1404, &AppSettings::TextStyleConvDialog},
    {1405, &AppSettings::RClickMenu},       {1406, &AppSettings::GCINEscapeBehavior},
    {1701, &AppSettings::nUse3d},           {1702, &AppSettings::nView3D},
    {1703, &AppSettings::nEdit3D},          {1704, &AppSettings::nView2D},
    {1705, &AppSettings::nEdit2D},          {1706, &AppSettings::nHideSurface},
    {1707, &AppSettings::bHSColor},         {1708, &AppSettings::bHSBackface},
    {1709, &AppSettings::bBspEdgeLine},     {1710, &AppSettings::bBspDispLine},
    {1711, &AppSettings::UseMaterial},      {1801, &AppSettings::bSnapLimitWorkPlane},
    {1802, &AppSettings::bDispSnapMarker},  {1803, &AppSettings::nMultiSnapMode},
    {1804, &AppSettings::bDispSnapName},    {1805, &AppSettings::nSnapMarkerSize},
    {6001, &AppSettings::Mode3D},           {6003, &AppSettings::bGrid3DDrawLine},
};
// Gives a pointer to member rather than an address, so the lookup works without a settings object.
// Null means the number is not in the table; a pointer to the first member of AppSettings still
// tests true.
int AppSettings::*IntegerField(std::int32_t number) {
  for (const IntegerSetting& s : kIntegerSettings)
    if (s.number == number) return s.field;
  return nullptr;
}

// Numbers handled by a branch of their own. Some work in one direction: kNoDialog, kRecordCount,
// kBlockCount and kStringCount can only be read, while kDebugOutput, kOpenDebugLog,
// kLockMainFrame, kClearStrings and kFontNames act only when written and read as 0.
constexpr std::int32_t kMaterial = 9, kNoDialog = 1022, kPrintsHeaderFooter = 1901, kFrameColour = 2102,
                       kRecordCount = 3001, kBlockCount = 3010, kAxisIcon = 6011, kClearStrings = 7001,
                       kStringCount = 7003, kFontNames = 1951, kDrafterApplied = 1952, kDrafterAppliedToo = 1953,
                       kFollowDrafter = 1954, kDebugOutput = 1902, kOpenDebugLog = 1903, kLockMainFrame = 4101,
                       kAxonometricKind = 4002, kWorkPlaneKind = 6002;

// 335: 0 first, then the value (a number without one leaves 0).
std::int32_t GetInteger(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t number = I4(args, 0);
  std::int32_t& value = I4(args, 1);
  value = 0;
  AppSettings* settings = Settings();
  COrvaneDoc* doc = DrawingOf(session);
  fileio::DrawingSettings* file = DrawingFileSettings(doc);
  COptCommand& command = CommandOf(session);
  if (int AppSettings::*field = IntegerField(number)) {
    if (settings) value = settings->*field;
  } else if (number == kMaterial) {
    if (doc) value = doc->current_attributes().material;
  } else if (number == kNoDialog) {
    value = command.no_dialog() ? 1 : 0;
  } else if (number == kPrintsHeaderFooter) {
    if (file) value = file->print_header_footer;
  } else if (number == kFrameColour) {
    if (file) value = file->frame_color;
  } else if (number == kRecordCount) {
    if (doc) value = doc->used_count();
  } else if (number == kBlockCount) {
    if (doc) value = doc->block_table().count();
  } else if (number == kAxisIcon) {
    if (file) value = file->axis_icon_shown;
  } else if (number == kStringCount) {
    value = command.StringList.count();
  } else if (number == kDrafterApplied || number == kDrafterAppliedToo) {
    // Two numbers share this one flag, so writing either changes what both read.
    value = command.DrafterApplied ? 1 : 0;
  } else if (number == kFollowDrafter) {
    value = command.FollowDrafter ? 1 : 0;
  } else if (number == kAxonometricKind) {
    if (view::navigation::NavigationTarget* view = ViewOf(session)) value = view->Transform().m_nAxonometricKind;
  } else if (number == kWorkPlaneKind) {
    if (view::navigation::NavigationTarget* view = ViewOf(session)) value = view->Transform().grid.kind;
  }
  return ORV_OPTCMD_DONE;
}

// Creates `path` empty (an existing file is emptied); false when it cannot.
bool CreateEmpty(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  return std::fclose(file) == 0;
}

// The debug log "debuglog.html": in the program's folder, or in the user's
// data folder when the program's folder is not writable (as installed
// programs' folders are not).
std::filesystem::path StartDebugLog() {
  const std::filesystem::path name = "debuglog.html";
  if (COrvaneApp* app = TheApp()) {
    const std::filesystem::path program = app->host().ProgramFilePath();
    // Creating the log is itself the test for a writable folder. It also empties a log left there
    // earlier, so each start begins with a blank file.
    if (!program.empty() && CreateEmpty(program.parent_path() / name)) return program.parent_path() / name;
  }
  const std::filesystem::path data = platform::UserDataFolder();
  if (data.empty()) return {};
  std::error_code error;
  // The error code keeps this call from throwing, and its value is not needed: if the folder can't
  // be made, CreateEmpty fails next and the empty path tells the caller that there is no log.
  std::filesystem::create_directories(data, error);
  return CreateEmpty(data / name) ? data / name : std::filesystem::path();
}

// The names of the fonts texts may use: the vector font first, then every
// listed face but the vertical "@" forms.
void ListFontNames(CommandStringList& list) {
  // Whatever strings the plug-in had collected are replaced. It then reads the count as integer
  // 7003 and the names as strings from 10000 on: 10000 is the vector font, 10001 the first listed
  // face that passes the filter.
  list.Clear();
  list.Append(std::string(text::kVectorFontFace));
  for (const text::FontListEntry& font : text::FontList())
    if (!font.face.empty() && font.face[0] != '@') list.Append(platform::Cp932ToUtf8(font.face));
}

// 336: a number without a value or action changes nothing.
std::int32_t SetInteger(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t number = I4(args, 0), value = I4(args, 1);
  AppSettings* settings = Settings();
  COrvaneDoc* doc = DrawingOf(session);
  fileio::DrawingSettings* file = DrawingFileSettings(doc);
  COptCommand& command = CommandOf(session);
  if (int AppSettings::*field = IntegerField(number)) {
    if (settings) settings->*field = value;
  } else if (number == kMaterial) {
    // The record keeps the material in one byte, so only the low eight bits survive: 300 is stored
    // as 44 and -1 as 255.
    if (doc) doc->current_attributes().material = static_cast<std::uint8_t>(value & 0xFF);
  } else if (number == kPrintsHeaderFooter) {
    if (file) file->print_header_footer = value;
  } else if (number == kFrameColour) {
    if (file) file->frame_color = value;
  } else if (number == kAxisIcon) {
    if (file) file->axis_icon_shown = value;
  } else if (number == kDebugOutput) {
    if (doc) {
      // Only exactly 1 turns output on, unlike the flags below, which take any non-zero value.
      // Turning it on starts a new empty log, and if none can be created the mode falls back to 0.
      // Turning it off leaves DebugLogPath alone, so kOpenDebugLog can still show the finished
      // log.
      command.DebugOutputMode = value == 1 ? 1 : 0;
      if (command.DebugOutputMode == 1) {
        command.DebugLogPath = StartDebugLog();
        if (command.DebugLogPath.empty()) command.DebugOutputMode = 0;
      }
    }
  } else if (number == kOpenDebugLog) {
    // The log the plug-in has written, shown by the desktop's opener.
    if (!command.DebugLogPath.empty()) app::TheJumpServices().OpenWithDesktop(command.DebugLogPath.string());
  } else if (number == kAxonometricKind) {
    if (view::navigation::NavigationTarget* view = ViewOf(session)) view->Transform().m_nAxonometricKind = value;
  } else if (number == kWorkPlaneKind) {
    if (view::navigation::NavigationTarget* view = ViewOf(session)) view->Transform().grid.kind = value;
  } else if (number == kLockMainFrame) {
    LockMainFrameForDialog(command, value != 0 ? 1 : 0);
  } else if (number == kFontNames) {
    ListFontNames(command.StringList);
  } else if (number == kClearStrings) {
    command.StringList.Clear();
  } else if (number == kDrafterApplied || number == kDrafterAppliedToo) {
    command.DrafterApplied = value != 0 ? 1 : 0;
  } else if (number == kFollowDrafter) {
    command.FollowDrafter = value != 0 ? 1 : 0;
  }
  return ORV_OPTCMD_DONE;
}

// --- Doubles.

struct DoubleSetting {
  std::int32_t number;
  double AppSettings::*field;
};
// Works as kIntegerSettings does, for GetDouble and SetDouble.
constexpr DoubleSetting kDoubleSettings[] = {
    {1012, &AppSettings::CtrlRAngle}, {1117, &AppSettings::FontHeightX},   {1120, &AppSettings::ZoomRatio},
    {1121, &AppSettings::PanRatio},   {1208, &AppSettings::PrintPointSize}, {6004, &AppSettings::Grid3DRatio},
};
double AppSettings::*DoubleField(std::int32_t number) {
  for (const DoubleSetting& s : kDoubleSettings)
    if (s.number == number) return s.field;
  return nullptr;
}
constexpr std::int32_t kOriginX = 2001, kOriginY = 2002, kCamera = 4001;

// The view's camera goes through the point list: the lens is the double
// itself, the first point holds the eye and the target, the second the
// head, pitch and bank (and three zeros).
void ReadCamera(const view::ViewTransform& t, double* lens, CommandPointList& points) {
  *lens = t.m_FocalLength;
  // The list is cleared first because WriteCamera takes the camera from points 0 and 1; a plug-in
  // can read the camera, change those points and write it back.
  points.Clear();
  points.Append({{t.m_EyeX, t.m_EyeY, t.m_EyeZ, t.m_TargetX, t.m_TargetY, t.m_TargetZ}});
  points.Append({{t.m_CameraExtra[0], t.m_CameraExtra[1], t.m_CameraExtra[2], 0, 0, 0}});
}
// Takes the camera from the lens and the list's first two points, then
// rebuilds the projection, fits the window to the drawing's 3D extent and
// repaints the view. Refused, the view unchanged, unless the list holds two
// points of numbers.
std::int32_t WriteCamera(view::navigation::NavigationTarget& view, double lens, const CommandPointList& points) {
  if (points.count() < 2) return ORV_OPTCMD_REFUSED;
  const CommandPoint &first = points.at(0), &second = points.at(1);
  // All nine numbers are checked before the first assignment, so a refusal can't leave a
  // half-changed camera. The last three values of the second point are ignored. The lens needs no
  // check here, as SetDouble has already refused one that isn't finite.
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(first.v[i]) || (i < 3 && !std::isfinite(second.v[i]))) return ORV_OPTCMD_REFUSED;
  view::ViewTransform& t = view.Transform();
  t.m_FocalLength = lens;
  t.m_EyeX = first.v[0], t.m_EyeY = first.v[1], t.m_EyeZ = first.v[2];
  t.m_TargetX = first.v[3], t.m_TargetY = first.v[4], t.m_TargetZ = first.v[5];
  t.m_CameraExtra = {second.v[0], second.v[1], second.v[2]};
  const view::Box3 extent = view.DrawingExtent();
  // The projection is built from the camera fields, so they must be stored before this; the fit
  // and the repaint then follow from the new projection.
  t.SetupProjection(extent);
  t.ZoomExtents3D(extent);
  view.InvalidateView();
  return ORV_OPTCMD_DONE;
}

// The value is zeroed first, so an unknown number or an unbound target reads as 0.0. Reading
// kCamera has a second effect: it overwrites the command's PointList, but only when a view is
// bound.
std::int32_t GetDouble(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t number = I4(args, 0);
  double& value = R8(args, 1);
  value = 0.0;
  AppSettings* settings = Settings();
  COrvaneDoc* doc = DrawingOf(session);
  if (double AppSettings::*field = DoubleField(number)) {
    if (settings) value = settings->*field;
  } else if ((number == kOriginX || number == kOriginY) && doc) {
    value = number == kOriginX ? doc->page_settings().origin_x : doc->page_settings().origin_y;
  } else if (number == kCamera) {
    if (view::navigation::NavigationTarget* view = ViewOf(session))
      ReadCamera(view->Transform(), &value, CommandOf(session).PointList);
  }
  return ORV_OPTCMD_DONE;
}
// Values that are not numbers are refused.
std::int32_t SetDouble(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t number = I4(args, 0);
  const double value = R8(args, 1);
  // Tested before the number is looked at, so infinity or NaN is refused even for a number that
  // has no meaning here.
  if (!std::isfinite(value)) return ORV_OPTCMD_REFUSED;
  AppSettings* settings = Settings();
  COrvaneDoc* doc = DrawingOf(session);
  if (double AppSettings::*field = DoubleField(number)) {
    if (settings) settings->*field = value;
  } else if ((number == kOriginX || number == kOriginY) && doc) {
    (number == kOriginX ? doc->page_settings().origin_x : doc->page_settings().origin_y) = value;
  } else if (number == kCamera) {
    if (view::navigation::NavigationTarget* view = ViewOf(session))
      return WriteCamera(*view, value, CommandOf(session).PointList);
  }
  return ORV_OPTCMD_DONE;
}

// --- Strings.

constexpr std::int32_t kTmpPath = 1308, kComment = 1501, kWriteRecordFile = 1511, kReadRecordFile = 1512,
                       kAppendRecordFile = 1513, kAddString = 7002, kStringSlots = 10000;
// "General"/"TmpPath" holds 259 bytes, the drawing's comment 255.
constexpr std::size_t kTmpPathBytes = 259, kCommentBytes = 255;

// A comment may fill its array with no closing NUL, so the length is bounded by the array's size.
std::string CommentOf(const fileio::DrawingSettings& file) {
  return std::string(file.comment.data(), strnlen(file.comment.data(), file.comment.size()));
}

// Unlike the integer and double readers, this one does not reset the answer: for an unknown
// number, a missing target or a slot past the end of the list, the argument keeps its string and
// the event answers done. Refused means that the new string could not be put into the argument.
std::int32_t GetString(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t number = I4(args, 0);
  COptCommand& command = CommandOf(session);
  AppSettings* settings = Settings();
  if (number == kTmpPath) {
    if (settings && !ReplaceString(args, 1, settings->TmpPath)) return ORV_OPTCMD_REFUSED;
  } else if (number == kComment) {
    if (fileio::DrawingSettings* file = DrawingFileSettings(DrawingOf(session)))
      if (!ReplaceString(args, 1, platform::Cp932ToUtf8(CommentOf(*file)))) return ORV_OPTCMD_REFUSED;
  } else if (number >= kStringSlots) {
    // Slots count from 0: number 10002 asks for slot 2 and is answered only if the list holds at
    // least three strings. The narrowing to int below is sound because the slot is already known
    // to be less than the count.
    const long long slot = static_cast<long long>(number) - kStringSlots;
    if (slot < command.StringList.count() && !ReplaceString(args, 1, command.StringList.at(static_cast<int>(slot))))
      return ORV_OPTCMD_REFUSED;
  }
  return ORV_OPTCMD_DONE;
}

// The plug-in's text in CP932 cut at a character boundary; false for text
// the code page cannot hold.
bool Cp932Cut(const char* utf8, std::size_t bytes, std::string* out) {
  // The limit counts CP932 bytes, not UTF-8 bytes or characters. With a limit of 255, a two-byte
  // character that would occupy bytes 255 and 256 is dropped whole, leaving 254 bytes.
  if (!platform::TryUtf8ToCp932(utf8, out)) return false;
  *out = std::string(platform::TruncateCp932(*out, bytes));
  return true;
}

// Each branch finishes its conversion before it stores anything, so a refused text or path leaves
// the old value in place. Unknown numbers are accepted and do nothing.
std::int32_t SetString(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t number = I4(args, 0);
  const char* utf8 = Str(args, 1);
  COptCommand& command = CommandOf(session);
  std::string cp932;
  switch (number) {
    case kTmpPath:
      // Settings hold UTF-8, yet the length limit applies to the CP932 form, so the text is
      // converted, cut and converted back.
      if (!Cp932Cut(utf8, kTmpPathBytes, &cp932)) return ORV_OPTCMD_REFUSED;
      if (AppSettings* settings = Settings()) settings->TmpPath = platform::Cp932ToUtf8(cp932);
      break;
    case kComment: {
      fileio::DrawingSettings* file = DrawingFileSettings(DrawingOf(session));
      if (!file) break;
      if (!Cp932Cut(utf8, kCommentBytes, &cp932)) return ORV_OPTCMD_REFUSED;
      // The whole array is cleared first so that no tail of a longer old comment remains after the
      // new one. The copy adds no NUL and relies on the array holding at least kCommentBytes.
      file->comment.fill(0);
      std::memcpy(file->comment.data(), cp932.data(), cp932.size());
      break;
    }
    case kWriteRecordFile:
    case kReadRecordFile:
    case kAppendRecordFile: {
      // Paths come in the stored form the program shows.
      const auto path = platform::DefaultPathMapper().ToLocal(utf8);
      if (!path) return ORV_OPTCMD_REFUSED;
      // All three record file numbers work on this one buffer of the command, so what one event
      // reads in, a later one can write or append elsewhere.
      RecordStore& buffer = command.CommandRecordBuffer;
      if (number == kWriteRecordFile) WriteRecordFile(*path, buffer);
      else if (number == kReadRecordFile) ReadRecordFile(*path, buffer);
      else AppendRecordFile(*path, buffer);
      break;
    }
    case kAddString:
      // The text is kept as UTF-8 without a cut. After a clear through integer 7001, two additions
      // are read back as strings 10000 and 10001.
      command.StringList.Append(utf8);
      break;
    default:
      break;
  }
  return ORV_OPTCMD_DONE;
}

// The listed types must agree with the accessors a handler uses: GetDouble reaches argument 1
// through R8, so its row says kR8. A mismatch would make the handler read or write memory of the
// wrong size.
constexpr EventRow kRows[] = {
    {335, kAllGenerations, "ORV_OPTCMD_EVENT_GET_NUMBERED_INTEGER", GetInteger, 2, {kI4, kI4}},
    {336, kAllGenerations, "ORV_OPTCMD_EVENT_SET_NUMBERED_INTEGER", SetInteger, 2, {kI4, kI4}},
    {337, kAllGenerations, "ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE", GetDouble, 2, {kI4, kR8}},
    {338, kAllGenerations, "ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE", SetDouble, 2, {kI4, kR8}},
    {339, kAllGenerations, "ORV_OPTCMD_EVENT_GET_NUMBERED_STRING", GetString, 2, {kI4, kStr}},
    {340, kAllGenerations, "ORV_OPTCMD_EVENT_SET_NUMBERED_STRING", SetString, 2, {kI4, kStr}},
};

}  // namespace

// The span refers to a constant table with static lifetime, so the caller may keep it.
std::span<const EventRow> NumberedValueEvents() { return kRows; }

// Calls belong in pairs, lock then unlock, because the command has a single SavedViewMode. Without
// an application object neither does anything.
void LockMainFrameForDialog(COptCommand& command, int lock) {
  COrvaneApp* app = TheApp();
  if (!app) return;
  if (lock) {
    // The current mode must be saved before it is replaced, or unlocking would bring back the
    // dialog's mode.
    command.SavedViewMode = app->view_mode();
    app->SetViewMode(kOptionDialogViewMode);
    return;
  }
  app->SetViewMode(command.SavedViewMode);
  // Refreshed after the mode is back, so the frame is painted in the restored mode.
  if (CommandFrame* frame = app->Frame()) frame->Refresh();
}

}  // namespace command::optcmd
