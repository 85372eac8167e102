// The macro runner (keyword MACRORUN): runs a small text program that draws
// lines, arcs and circles with a pen, sets the drawing's current attributes,
// assigns variables, stores what it drew into the drawing, or lets the user
// place the drawn figure with the mouse.
//
// Macro text is in the program's code page (CP932): lines end with CR, LF or
// CR LF; "//" and "'" start comments; "[CodeSection]" and "[Description]"
// start sections; a line beginning with "0" is skipped and one beginning
// with "1" loses that character; a code line is split at tabs and commas
// into at most 128 tokens, the first being the keyword.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"
#include "geometry/primitive_record.h"

namespace command {

class CMacroRun : public CCommand {
 public:
  static constexpr int kMaxTokens = 128;
  static constexpr int kGrowth = 1024;

  const char* GetRuntimeClass() const override { return "CMacroRun"; }
  int Start(CommandView* view, COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // Runs a macro text on a drawing; 1 when the figure buffer could not be
  // had (the command has ended), else 0.
  int RunMacro(std::string_view cp932_text, COrvaneDoc* document);

  // The most figure records the buffer may hold (memory in the real
  // program; tests lower it to see a failed growth).
  std::size_t figure_limit = static_cast<std::size_t>(1) << 26;

  const std::string& macro_file() const { return macro_file_; }
  const std::vector<std::string>& code_lines() const { return code_lines_; }
  const std::vector<std::string>& description_lines() const { return description_lines_; }
  int figure_count() const { return static_cast<int>(figure_.size()); }
  double pen_x() const { return pen_x_; }
  double pen_y() const { return pen_y_; }
  double placement_angle() const { return placement_angle_; }
  bool placing() const { return placing_; }
  InputRequest& request() { return request_; }

 private:
  void SplitSections(std::string_view text);
  void ExecuteLines(COrvaneDoc* document);
  // False when the line stops execution (placement, or the command ended).
  bool ExecuteLine(const std::string& line, COrvaneDoc* document);
  void Append(const geometry::PrimitiveRecord* records, int count);
  void BuildPlacement(double x, double y);
  void StartPlacement(int repeat);

  std::string macro_file_;
  std::string macro_text_;
  std::vector<std::string> code_lines_, description_lines_;
  int line_index_ = 0;
  double pen_x_ = 0.0, pen_y_ = 0.0;
  double height_ = 0.0, thickness_ = 0.0;
  std::vector<geometry::PrimitiveRecord> figure_;
  std::size_t figure_capacity_ = 0;
  CommandView* macro_view_ = nullptr;
  COrvaneDoc* macro_document_ = nullptr;
  InputRequest request_;
  std::vector<geometry::PrimitiveRecord> placement_;
  int repeat_placement_ = 0;
  double placement_angle_ = 0.0;
  bool placing_ = false;
  bool running_ = false;
};

// Splits a macro line at tabs and commas (runs of them count as one) into at
// most `max_tokens` tokens.
std::vector<std::string_view> SplitMacroTokens(std::string_view line, int max_tokens);

}  // namespace command
