#include "commands/optcmd/optcmd_dialog_events.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "app/style_dialog_host.h"
#include "commands/optcmd/attribute_pick_dialogs.h"
#include "commands/layer/attribute_boxes.h"
#include "commands/layer/attribute_list.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "text/text_style.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "text/dialogs/text_size_dialog.h"

namespace command::optcmd {

namespace {

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
const char* Str(OrvOptCmdArg* args, int i) { return *static_cast<char**>(args[i].value); }

document::COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? static_cast<COptCommand*>(session.owner)->document() : nullptr;
}

// 230, 232, 233: (x, y, answer); 231: (x, y, extended when 1, custom
// colour, answer). The answer is the chosen number or -1.
template <AttributePick kKind>
std::int32_t PickAttribute(OptionCommandSession& session, OrvOptCmdArg* args) {
  document::COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const bool colour = kKind == AttributePick::kColour;
  AttributePickDialog dialog(kKind, *doc, I4(args, 0), I4(args, 1), colour && I4(args, 2) == 1,
                             colour ? static_cast<std::uint32_t>(I4(args, 3)) : 0u);
  I4(args, colour ? 4 : 2) = RunAttributePick(dialog);
  return ORV_OPTCMD_DONE;
}

// 234: the attribute list, modal, on a copy of the application's sets.
// The chosen set gives its layer, colour, line type, width, the values at
// 44 and 48 (group and the further integer), the two further doubles, the
// further index, 0 for what follows the record (nothing past the chosen
// record is read), its name and its number; nothing chosen gives -1
// everywhere and an empty name.
std::int32_t ChooseAttributeSet(OptionCommandSession& session, OrvOptCmdArg* args) {
  document::COrvaneDoc* doc = DrawingOf(session);
  const AppSettings* app_settings = TheAppSettings();
  if (!doc || !app_settings) return ORV_OPTCMD_NOTHING_BOUND;
  commands::layer::CAttribListDlg dialog;
  dialog.list.chosen_row = -1;
  dialog.list.row_count = commands::layer::kAttributeSetCount;
  std::copy(app_settings->AttribSets.begin(), app_settings->AttribSets.end(),
            dialog.list.table.begin());
  dialog.list.colors = commands::layer::AttributeBoxTables::FromDocument(*doc).colors;
  dialog.list.Rebuild();
  const commands::layer::AttributeSetRecord* set = dialog.DoModal() == 1 ? dialog.ChosenRecord() : nullptr;
  if (!set) {
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9}) I4(args, i) = -1;
    R8(args, 6) = R8(args, 7) = -1.0;
    I2(args, 11) = -1;
    return ReplaceString(args, 10, std::string()) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
  }
  if (!ReplaceString(args, 10, set->name)) return ORV_OPTCMD_REFUSED;
  I4(args, 0) = set->layer, I4(args, 1) = set->color, I4(args, 2) = set->line_type, I4(args, 3) = set->width;
  I4(args, 4) = set->group, I4(args, 5) = set->further_int;
  R8(args, 6) = set->further_real1, R8(args, 7) = set->further_real2;
  I4(args, 8) = set->further_index, I4(args, 9) = 0;
  I2(args, 11) = static_cast<std::int16_t>(dialog.list.chosen_row);
  return ORV_OPTCMD_DONE;
}

// 236: (result I2, five doubles, 21 small values, face name, ok I4). The
// text size dialog, with the style choice and without picks, starts from
// the default text style with the plug-in's values over it; OK gives the
// style's values back and the chosen style's number, else only the I4
// changes (0).
constexpr int kStyleDoubles = 32, kStyleSmallValues = 72, kStyleFace = 93;
constexpr int kSmallValues = 21, kFirstSignedSmallValue = 89;
constexpr std::size_t kFaceBytes = 34;  // the field holds 35 bytes with its zero

std::int32_t EditTextSize(OptionCommandSession&, OrvOptCmdArg* args) {
  constexpr int kFaceArg = 27, kOkArg = 28;
  std::string face;
  if (!platform::TryUtf8ToCp932(Str(args, kFaceArg), &face)) return ORV_OPTCMD_REFUSED;
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  document::TextStyle style{};
  app->GetDefaultTextStyle(&style);
  for (int i = 0; i < 5; ++i) geometry::le::Store<double>(style.bytes + kStyleDoubles + 8 * i, R8(args, 1 + i));
  for (int i = 0; i < kSmallValues; ++i)
    style.bytes[kStyleSmallValues + i] = static_cast<std::uint8_t>(I2(args, 6 + i) & 0xFF);
  face = std::string(platform::TruncateCp932(face, kFaceBytes));
  std::memset(style.bytes + kStyleFace, 0, kFaceBytes + 1);
  std::memcpy(style.bytes + kStyleFace, face.data(), face.size());

  AppStyleDialogHost host;
  text::CTextSizeDlg dialog(host);
  dialog.Options = text::TSD_STYLE_CHOICE | text::TSD_HIDE_PICKS | text::TSD_NO_FROM_DRAWING;
  dialog.Style = style;
  if (dialog.DoModal() != 1) {
    I4(args, kOkArg) = 0;
    return ORV_OPTCMD_DONE;
  }
  style = dialog.Style;
  const std::int16_t result = static_cast<std::int16_t>(dialog.StyleIndex);
  const char* face_field = reinterpret_cast<const char*>(style.bytes + kStyleFace);
  const std::string edited_face(face_field, strnlen(face_field, kFaceBytes + 1));
  if (!ReplaceString(args, kFaceArg, platform::Cp932ToUtf8(platform::TruncateCp932(edited_face, kFaceBytes))))
    return ORV_OPTCMD_REFUSED;
  for (int i = 0; i < 5; ++i) R8(args, 1 + i) = geometry::le::Load<double>(style.bytes + kStyleDoubles + 8 * i);
  for (int i = 0; i < kSmallValues; ++i) {
    const std::uint8_t byte = style.bytes[kStyleSmallValues + i];
    I2(args, 6 + i) = kStyleSmallValues + i >= kFirstSignedSmallValue ? static_cast<std::int8_t>(byte) : byte;
  }
  I2(args, 0) = result;
  I4(args, kOkArg) = 1;
  return ORV_OPTCMD_DONE;
}

constexpr EventRow kRows[] = {
    {230, kAllGenerations, "ORV_OPTCMD_EVENT_PICK_LAYER", PickAttribute<AttributePick::kLayer>, 3, {kI4, kI4, kI4}},
    {231, kAllGenerations, "ORV_OPTCMD_EVENT_PICK_COLOUR", PickAttribute<AttributePick::kColour>, 5,
     {kI4, kI4, kI4, kI4, kI4}},
    {232, kAllGenerations, "ORV_OPTCMD_EVENT_PICK_LINE_TYPE", PickAttribute<AttributePick::kLineType>, 3,
     {kI4, kI4, kI4}},
    {233, kAllGenerations, "ORV_OPTCMD_EVENT_PICK_WIDTH", PickAttribute<AttributePick::kWidth>, 3, {kI4, kI4, kI4}},
    {234, kAllGenerations, "ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET", ChooseAttributeSet, 12,
     {kI4, kI4, kI4, kI4, kI4, kI4, kR8, kR8, kI4, kI4, kStr, kI2}},
    {236, kAllGenerations, "ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE", EditTextSize, 29,
     {kI2, kR8, kR8, kR8, kR8, kR8, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2,
      kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kStr, kI4}},
};

}  // namespace

std::span<const EventRow> DialogEvents() { return kRows; }

}  // namespace command::optcmd
