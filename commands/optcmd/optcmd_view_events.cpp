/*
 * Answers a plug-in's events about the view of a running option command: its display state, grid,
 * drafter, projection and entity picking. The table at the end ties an event number to a handler
 * and to the kinds of its arguments, which the handler reads and writes in place through the
 * argument pointers. Handlers first find the view through the session and answer "nothing bound"
 * without touching an argument when there is none. Grid changes work on a copy of the display
 * state that is then handed back to the view.
 */
#include "commands/optcmd/optcmd_view_events.h"

#include <cstdint>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_session.h"

namespace command::optcmd {

namespace {

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8;

// These accessors cast without a check, so the index and type used in a handler must agree with
// the kinds listed in its row of kRows. They return references because the same slots carry both
// inputs and answers.
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
// A filter value the search takes as 16 bits: the low half, sign-extended.
int Low16(OrvOptCmdArg* args, int i) { return static_cast<std::int16_t>(I4(args, i)); }

// The owner is looked at only once view_bound is set. Callers must still test the result, since it
// is null for an unbound view and whatever view() returns otherwise.
CommandView* ViewOf(OptionCommandSession& session) {
  return session.view_bound ? static_cast<COptCommand*>(session.owner)->view() : nullptr;
}

// The view and its display state, or "nothing bound" with every output as
// the plug-in passed it.
#define ORV_DISPLAY_OR_UNBOUND                                 \
  CommandView* view = ViewOf(session);                         \
  CommandView::Display display;                                \
  if (!view || !view->GetDisplay(&display)) return ORV_OPTCMD_NOTHING_BOUND

// The number of values comes from the array's own size, so a Display field of four doubles fills
// arguments 0 to 3. The event's row must therefore list as many R8 arguments as the field has
// elements.
template <int kCount>
void Put(OrvOptCmdArg* args, const double (&values)[kCount]) {
  for (int i = 0; i < kCount; ++i) R8(args, i) = values[i];
}

// 168, 169, 171-174, 176: values of the display state as they stand.
template <auto kField>
std::int32_t GetDisplayValues(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Declares view and display in this handler and returns from it when either cannot be had, so it
  // has to stand before the first write to an argument.
  ORV_DISPLAY_OR_UNBOUND;
  Put(args, display.*kField);
  return ORV_OPTCMD_DONE;
}
// 170: the view keeps no value after its client rectangle that anything
// sets; the plug-in gets 0.
std::int32_t GetClientRectTail(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DISPLAY_OR_UNBOUND;
  R8(args, 0) = 0.0;
  return ORV_OPTCMD_DONE;
}

// 175 and 177: the grid's pitch and origin, set on the view alone.
template <double (CommandView::Display::*kField)[2]>
std::int32_t SetGridPair(OptionCommandSession& session, OrvOptCmdArg* args) {
  // The full state is read first because SetGrid takes a whole Display: the pair is replaced in
  // the copy and the other values go back as they were read.
  ORV_DISPLAY_OR_UNBOUND;
  (display.*kField)[0] = R8(args, 0), (display.*kField)[1] = R8(args, 1);
  view->SetGrid(display);
  return ORV_OPTCMD_DONE;
}

// 178 answers the setting "General"/"GridColor"; 179 sets it and the view's
// grid colour.
std::int32_t GetGridColour(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DISPLAY_OR_UNBOUND;
  // The view is required even though the answer comes from the settings, so without a bound view
  // the event answers "nothing bound" here too.
  AppSettings* app_settings = TheAppSettings();
  if (!app_settings) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 0) = static_cast<std::int32_t>(app_settings->GridColor);
  return ORV_OPTCMD_DONE;
}
std::int32_t SetGridColour(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DISPLAY_OR_UNBOUND;
  display.grid_colour = static_cast<std::uint32_t>(I4(args, 0));
  view->SetGrid(display);
  // The view already has the new colour at this point; without application settings the event
  // still succeeds and only the stored setting is left alone.
  if (AppSettings* app_settings = TheAppSettings()) app_settings->GridColor = display.grid_colour;
  return ORV_OPTCMD_DONE;
}
std::int32_t GetGridShown(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DISPLAY_OR_UNBOUND;
  I2(args, 0) = static_cast<std::int16_t>(display.grid_shown);
  return ORV_OPTCMD_DONE;
}
// Any value is stored as given (-1 shows the grid as 1 does).
std::int32_t SetGridShown(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DISPLAY_OR_UNBOUND;
  display.grid_shown = I2(args, 0);
  view->SetGrid(display);
  return ORV_OPTCMD_DONE;
}

#undef ORV_DISPLAY_OR_UNBOUND

#define ORV_VIEW_OR_UNBOUND            \
  CommandView* view = ViewOf(session); \
  if (!view) return ORV_OPTCMD_NOTHING_BOUND

// 183: only a change of the on state reaches the drafter.
std::int32_t SwitchDrafter(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  const int on = I2(args, 0);
  // Both sides are compared as on or off, so passing -1 or 2 while the drafter is on returns here
  // and SetDrafter is not called.
  if ((on != 0) == view->DrafterOn()) return ORV_OPTCMD_DONE;
  // SetDrafter takes angle, mode and state together, so the current angle and mode are passed back
  // to keep them.
  view->SetDrafter(view->DrafterAngle(), view->DrafterMode(), on);
  return ORV_OPTCMD_DONE;
}
// 187: always through the drafter, which redraws.
std::int32_t SetDrafterAngle(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  // Mode and on state are handed back as they are, so setting an angle while the drafter is off
  // leaves it off.
  view->SetDrafter(R8(args, 0), view->DrafterMode(), view->DrafterOn() ? 1 : 0);
  return ORV_OPTCMD_DONE;
}
std::int32_t SetProjection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  view->SetProjectionKind(I4(args, 0));
  return ORV_OPTCMD_DONE;
}

// 195 and 316 (x, y, state, lock, tolerance flag, start index; 316's last
// I2 is not read) and 196 and 317 (the scan's first argument before the
// point; 317 adds its expansion mask, 196 passes 0). The answer goes to the
// last argument: an index or -1.
CommandPicks* PicksOf(OptionCommandSession& session) {
  // Null covers both a missing view and a view that gives no picks; the pick handlers answer
  // "nothing bound" for either.
  CommandView* view = ViewOf(session);
  return view ? view->Picks() : nullptr;
}
// kAnswer is the index of the answer slot: 6 for event 195, and 7 for 316, whose unread I2 sits at
// index 6. The inputs at 0 to 5 are the same for both.
template <int kAnswer>
std::int32_t PickAll(OptionCommandSession& session, OrvOptCmdArg* args) {
  CommandPicks* picks = PicksOf(session);
  if (!picks) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, kAnswer) = picks->PickEntityAll({R8(args, 0), R8(args, 1)}, Low16(args, 2), Low16(args, 3),
                                           I2(args, 4), I4(args, 5));
  return ORV_OPTCMD_DONE;
}
template <bool kWithExpansion>
std::int32_t ScanNearest(OptionCommandSession& session, OrvOptCmdArg* args) {
  CommandPicks* picks = PicksOf(session);
  if (!picks) return ORV_OPTCMD_NOTHING_BOUND;
  // Going through 16 unsigned bits keeps the sign from spreading: an argument of -1 becomes
  // 0xFFFF, not 0xFFFFFFFF.
  const std::uint32_t expansion = kWithExpansion ? static_cast<std::uint16_t>(I2(args, 7)) : 0;
  // The mask at index 7 pushes the answer of 317 to index 8; 196 has no mask and answers at 7.
  I4(args, kWithExpansion ? 8 : 7) =
      picks->ScanNearestEntity(static_cast<std::uint32_t>(I4(args, 0)), {R8(args, 1), R8(args, 2)},
                               Low16(args, 3), Low16(args, 4), I2(args, 5), I4(args, 6), expansion);
  return ORV_OPTCMD_DONE;
}

#undef ORV_VIEW_OR_UNBOUND

using D = CommandView::Display;

// A row holds the event number, the generations it applies to, its name, its handler, the argument
// count and the argument kinds. When a handler's argument order changes, the count, the kinds and
// the template index of the answer have to change with it.
constexpr EventRow kRows[] = {
    {168, kAllGenerations, "ORV_OPTCMD_EVENT_GET_VIEW_WINDOW", GetDisplayValues<&D::window>, 4, {kR8, kR8, kR8, kR8}},
    {169, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CLIENT_RECT", GetDisplayValues<&D::client>, 4, {kR8, kR8, kR8, kR8}},
    {170, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CLIENT_RECT_TAIL", GetClientRectTail, 1, {kR8}},
    {171, kAllGenerations, "ORV_OPTCMD_EVENT_GET_VIEW_SCALE", GetDisplayValues<&D::scale>, 2, {kR8, kR8}},
    {172, kAllGenerations, "ORV_OPTCMD_EVENT_GET_VIEW_INVERSE_SCALE", GetDisplayValues<&D::inverse_scale>, 2, {kR8, kR8}},
    {173, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PAPER_WINDOW", GetDisplayValues<&D::paper>, 4, {kR8, kR8, kR8, kR8}},
    {174, kAllGenerations, "ORV_OPTCMD_EVENT_GET_GRID_PITCH", GetDisplayValues<&D::grid_pitch>, 2, {kR8, kR8}},
    {175, kAllGenerations, "ORV_OPTCMD_EVENT_SET_GRID_PITCH", SetGridPair<&D::grid_pitch>, 2, {kR8, kR8}},
    {176, kAllGenerations, "ORV_OPTCMD_EVENT_GET_GRID_ORIGIN", GetDisplayValues<&D::grid_origin>, 2, {kR8, kR8}},
    {177, kAllGenerations, "ORV_OPTCMD_EVENT_SET_GRID_ORIGIN", SetGridPair<&D::grid_origin>, 2, {kR8, kR8}},
    {178, kAllGenerations, "ORV_OPTCMD_EVENT_GET_GRID_COLOUR", GetGridColour, 1, {kI4}},
    {179, kAllGenerations, "ORV_OPTCMD_EVENT_SET_GRID_COLOUR", SetGridColour, 1, {kI4}},
    {180, kAllGenerations, "ORV_OPTCMD_EVENT_IS_GRID_SHOWN", GetGridShown, 1, {kI2}},
    {181, kAllGenerations, "ORV_OPTCMD_EVENT_SHOW_GRID", SetGridShown, 1, {kI2}},
    {183, kAllGenerations, "ORV_OPTCMD_EVENT_SWITCH_DRAFTER", SwitchDrafter, 1, {kI2}},
    {187, kAllGenerations, "ORV_OPTCMD_EVENT_SET_DRAFTER_ANGLE", SetDrafterAngle, 1, {kR8}},
    {189, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PROJECTION", SetProjection, 1, {kI4}},
    {195, kAllGenerations, "ORV_OPTCMD_EVENT_PICK_ENTITY_ALL", PickAll<6>, 7, {kR8, kR8, kI4, kI4, kI2, kI4, kI4}},
    {196, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_NEAREST_ENTITY", ScanNearest<false>, 8,
     {kI4, kR8, kR8, kI4, kI4, kI2, kI4, kI4}},
    {316, kAllGenerations, "ORV_OPTCMD_EVENT_PICK_ENTITY_IN_VIEW", PickAll<7>, 8,
     {kR8, kR8, kI4, kI4, kI2, kI4, kI2, kI4}},
    {317, kAllGenerations, "ORV_OPTCMD_EVENT_SCAN_NEAREST_ENTITY", ScanNearest<true>, 9,
     {kI4, kR8, kR8, kI4, kI4, kI2, kI4, kI2, kI4}},
};

}  // namespace

// The span refers to the constant table above, which lives as long as the program, so a caller may
// keep it.
std::span<const EventRow> ViewEvents() { return kRows; }

}  // namespace command::optcmd
