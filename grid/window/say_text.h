// Reading cell texts aloud: one recorded sound per byte of the CP932 text,
// listed in the read-aloud table "wav/saytext.dat" beside the program.
//
// The table file has lines "code=file": code a byte value 0..255 (decimal,
// read like atoi), file the sound's name up to the first blank; only the
// name and extension count and the sound is taken from the table's own
// folder, so a line never reaches a file elsewhere. Entry 0 is the sound of
// every byte without one.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace grid {

class SayTextTable {
 public:
  // Empties the table and fills it from the file; false when the file could
  // not be opened (the table stays empty).
  bool Load(const std::filesystem::path& table_file);
  const std::string& Entry(int byte) const { return entries_[static_cast<std::size_t>(byte & 0xFF)]; }
  bool empty() const;

 private:
  void LoadLine(const std::string& line, const std::filesystem::path& folder);
  std::array<std::string, 256> entries_;
};

// The program-wide table the read-aloud command refills on every run.
SayTextTable& TheSayTextTable();
bool LoadSayTextTable(const std::filesystem::path& table_file);

// Plays the text (CP932) one byte at a time through the platform's sound
// service, each sound to its end. `stop_requested` is asked before every
// byte (the Escape key down or pressed since the last ask); when it answers
// true, the playing sound is stopped and the rest of the text skipped.
void SayText(std::string_view cp932, const std::function<bool()>& stop_requested = {});

}  // namespace grid
