// What the status bar's panes show and how its pickers read and list their
// values, without any window: the pane texts, the coordinate rounding, the
// coordinate pane's width rules, the picker list texts and preselection, and
// the parsing of the entry-scale and group entries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr int kStatusPaneCount = 17;
inline constexpr int kCoordinatePane = 6;

// Pane 2: the paper-size name and the orientation name ("A3横").
std::string PaperPaneText(int paper_index, int orientation);
// Panes 3 and 4: "1:" and the denominator with trailing zeros removed.
std::string ScalePaneText(double drawing_scale);
std::string EntryScalePaneText(double drawing_scale, double entry_factor);
// Pane 11: "%2d:%3.2f" with the width number and its value / 100.
std::string WidthPaneText(int width_number, unsigned width_value);

// Rounds `*value` to `digits` decimals (tens, hundreds… for a negative
// count) in place and returns its text: "12.346", "12.", "1200".
std::string FormatCoordinate(double* value, int digits);
// Pane 6: "x,y" or, in 3D editing, "x,y,z"; the values are rounded in place.
std::string CoordinatePaneText(double* x, double* y, double* z, int digits, bool mode_3d);

// The coordinate pane's width after the status bar is sized: the configured
// width when positive, else 0 when the message pane and the coordinate pane
// together are narrower than the wanted width + 50 pixels, else that width.
int CoordinatePaneWidthOnSize(int coord_width_setting, int wanted_width, int message_pane_width,
                              int coordinate_pane_width);
// The width after a menu switch: a collapsed pane stays collapsed.
int CoordinatePaneWidthOnUpdate(int coord_width_setting, int wanted_width,
                                int coordinate_pane_width);

// --- Pickers.
// "007:" and the layer's name.
std::string LayerPickerText(int layer, std::string_view name);
// "%3d : %5.2f" with the width number and its value / 100.
std::string WidthPickerText(int width_number, unsigned width_value);
// "%3d : " and the material's name.
std::string MaterialPickerText(int material, std::string_view name);
// "000%d:" cut to four characters, as the colour and line-type lists show it.
std::string NumberPrefix(int number);

// The denominators the entry-scale list offers, in order.
const std::vector<int>& EntryScaleDenominators();
// The list item preselected for the current denominator.
int EntryScalePreselection(double drawing_scale, double entry_factor);
// The factor chosen by list item `index`, or `current` when none is chosen.
double EntryScaleFactorForItem(int index, double drawing_scale, double current);
// The entry-scale entry's text: the denominator, trailing zeros removed but
// the point kept ("100.").
std::string EntryScaleEntryText(double drawing_scale, double entry_factor);
// The factor typed into the entry-scale entry; nullopt (leave the factor)
// unless the text reads as a number above 0.
std::optional<double> ParseEntryScaleEntry(std::string_view text, double drawing_scale);
// The group typed into the group entry: a number, or "*" and a start for the
// first free group from there; nullopt unless the result is 0-65535.
std::optional<int> ParseGroupEntry(std::string_view text,
                                   const std::function<int(int)>& first_free_group);

}  // namespace app
