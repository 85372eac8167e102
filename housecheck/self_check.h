// The questions of the house seismic self-check, the score that the chosen
// answers give and the verdict band that the score falls into.
//
// Each question group offers a few mutually exclusive choices, each with a
// factor; the score is the product of the six chosen factors.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace housecheck {

inline constexpr int kGroupCount = 6;

struct Choice {
  std::string_view button;  // name of the option button ("Option1")
  std::string_view text;    // the choice text; grid groups share it along a row
  int column;               // 0, or 1 for the right column of a grid group
  double factor;
};

struct QuestionGroup {
  std::string_view caption;        // frame caption
  std::string_view question;       // label in the frame (row header of a grid)
  std::string_view column_header;  // grid groups only: the header over the columns
  std::span<const Choice> choices;
  int initial_choice;              // the least favourable choice, selected at start
  int columns;                     // 1 for a list, 2 for a grid

  bool IsGrid() const { return columns > 1; }
};

// The six groups in order.
std::span<const QuestionGroup> QuestionGroups();

// The chosen choice index of each group; kNoChoice for a group without one.
inline constexpr int kNoChoice = -1;
using Selection = std::array<int, kGroupCount>;

Selection InitialSelection();

// The factor of one group's choice; 0 when no (valid) choice is made.
double GroupFactor(int group, int choice);

// group 1 x group 2 x ... x group 6, in that order, in double arithmetic.
double Score(const Selection& selection);

enum class Verdict { kVeryDangerous, kDangerous, kUneasy, kSafe };

struct VerdictBand {
  Verdict verdict;
  int beeps;                 // how often the beep sounds
  std::string_view title;    // title of the verdict form
  std::string_view message;  // the advice on the verdict form
};

// Bands by score: below 0.7, below 1.0, below 1.5, and 1.5 or more.
const VerdictBand& BandForScore(double score);
const VerdictBand& BandOf(Verdict verdict);

// The score as the result label shows it: the shortest decimal form with at
// most 15 significant digits, a leading zero, no trailing zeros (0.0672, 1,
// 2.25), with the given decimal separator.
std::string FormatScore(double score, std::string_view decimal_point = ".");

// What the clear button leaves in the result label: 17 blanks.
inline constexpr std::string_view kClearedResultText = "                 ";

}  // namespace housecheck
