// How each menu id starts its command (keyword, mode, start kind and the id
// recorded as the current command) and when its menu item is greyed.
// Headless: the main frame asks it when a menu opens and before a start.
#pragma once

#include <optional>
#include <string_view>

// When an item is enabled.
enum class MenuRule {
  kNone,          // no rule: the item stays enabled
  kAlways,        // always enabled
  kDrawing,       // an active drawing that is not being ray traced
  k2D,            // kDrawing, and 2D editing is available
  k3D,            // kDrawing, and 3D editing is available
  kObjectSelect,  // an active drawing view that shows the plan projection
  kShadow,        // the sun-shadow functions exist, and kDrawing
  kPaste,         // a drawing not being ray traced, and something to paste
  kNever,         // needs what this system cannot have (embedded objects)
};

// 'O' ordinary, needs a drawing; 'N' ordinary, works without one; 'C' as O
// without leaving embedded items; 'T' transparent (the running command is
// suspended under it); 'L' as O and needs the idle selection mode; 'V' as O
// and needs a view that is not the plan; 'R' as O and needs that the drawing
// is not being ray traced; '-' the id only has a greying rule.
struct CommandStart {
  int id;
  const char* keyword;  // empty: started elsewhere
  int mode;
  char kind;
  MenuRule rule;
  int recorded_id;  // 0: the id itself
};

const CommandStart* FindCommandStart(int id);

// What the greying rules look at.
struct MenuContext {
  bool has_drawing = false;      // active child window with a document
  bool ray_tracing = false;      // the active document is being ray traced
  bool has_drawing_view = false; // the active view is a drawing view
  int projection = 0;            // its projection kind (0 plan)
  int use_3d = 1;                // "3D"/"nUse3d"
  int mode_3d = 0;               // "3D"/"3D Mode"
  bool shadow_available = false;
  bool paste_available = false;  // the clipboard holds text or a record form
};

bool MenuRuleEnabled(MenuRule rule, const MenuContext& context);
// The enabled state of an id by its rule; nullopt when the id has none.
std::optional<bool> MenuItemEnabled(int id, const MenuContext& context);

// Whether an option-command item is enabled, by its record's nType: 0 and
// 2 are for 2D editing, 3 for 3D editing, 1 and any other value for both.
bool OptionCommandItemEnabled(int type, const MenuContext& context);

// Why a start is refused (kNone: it may go on).
enum class StartRefusal { kNone, kNoDrawing, kIdleDraws, kPlanView, kRayTracing };
struct StartContext {
  bool has_view = false, has_document = false;
  bool idle_select = false;  // "General"/"IdleSel" not 0
  int projection = 0;
  bool ray_tracing = false;
};
StartRefusal CheckCommandStart(const CommandStart& start, const StartContext& context);
