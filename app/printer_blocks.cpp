/*
 * Builds the two byte blocks that describe a printer in the Win32 DEVMODE and DEVNAMES layouts,
 * and reads the device name, paper and orientation back from such blocks. Numbers go in low byte
 * first, one byte at a time, so neither host byte order nor struct padding matters. The readers
 * check sizes, offsets and field bits first, and answer an empty name, 0 or false when a value is
 * absent.
 */
#include "app/printer_blocks.h"

#include <cstdint>
#include <vector>

#include "platform/cp932.h"

namespace {

constexpr std::size_t kDevModeSize = 156, kNameBytes = 32;
constexpr std::uint32_t kFieldOrientation = 0x1, kFieldPaperSize = 0x2, kFieldScale = 0x10,
                        kFieldCopies = 0x100;

void PutWord(std::vector<std::uint8_t>* block, std::size_t at, unsigned value) {
  (*block)[at] = static_cast<std::uint8_t>(value & 0xFF);
  (*block)[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutDword(std::vector<std::uint8_t>* block, std::size_t at, std::uint32_t value) {
  PutWord(block, at, value & 0xFFFF);
  PutWord(block, at + 2, value >> 16);
}

unsigned Word(const std::vector<std::uint8_t>& block, std::size_t at) {
  return block[at] | (block[at + 1] << 8);
}

}  // namespace

PrinterBlocks MakePrinterBlocks(std::string_view cp932_name, int paper_id, bool landscape) {
  PrinterBlocks blocks;
  std::vector<std::uint8_t>& mode = blocks.dev_mode;
  mode.assign(kDevModeSize, 0);
  // The device mode's name field holds 31 bytes and its terminator; a long
  // name is cut at a character boundary (the names block keeps it whole).
  const std::string_view short_name = platform::TruncateCp932(cp932_name, kNameBytes - 1);
  for (std::size_t i = 0; i < short_name.size(); ++i)
    mode[i] = static_cast<std::uint8_t>(short_name[i]);
  PutWord(&mode, 32, 0x0401);  // version of the layout
  PutWord(&mode, 36, kDevModeSize);
  // These bits tell the readers which values count: paper 9 gives 0x113, no paper 0x111, and
  // PrinterPaperId then answers 0.
  std::uint32_t fields = kFieldOrientation | kFieldScale | kFieldCopies;
  if (paper_id > 0) fields |= kFieldPaperSize;
  PutDword(&mode, 40, fields);
  PutWord(&mode, 44, landscape ? 2 : 1);
  PutWord(&mode, 46, paper_id > 0 ? static_cast<unsigned>(paper_id) : 0);
  PutWord(&mode, 52, 100);  // scale in per cent
  PutWord(&mode, 54, 1);    // copies

  std::vector<std::uint8_t>& names = blocks.dev_names;
  names.assign(8, 0);
  const std::string_view strings[3] = {"winspool", cp932_name, ""};
  for (int i = 0; i < 3; ++i) {
    // The offset is the block's size before the string is appended: 8 for the first, 17 for the
    // device name, and 23 for the empty last one after a 5-byte name.
    PutWord(&names, 2 * i, static_cast<unsigned>(names.size()));
    names.insert(names.end(), strings[i].begin(), strings[i].end());
    names.push_back(0);
  }
  PutWord(&names, 6, 1);  // the system's default printer
  return blocks;
}

std::string PrinterDeviceName(const PrinterBlocks& blocks) {
  const std::vector<std::uint8_t>& names = blocks.dev_names;
  if (names.size() < 8) return {};
  const std::size_t offset = Word(names, 2);
  // An offset below 8 would point into the header's own four words.
  if (offset < 8 || offset >= names.size()) return {};
  std::string name;
  for (std::size_t i = offset; i < names.size() && names[i] != 0; ++i)
    name += static_cast<char>(names[i]);
  return name;
}

namespace {

bool HasField(const std::vector<std::uint8_t>& mode, std::uint32_t field) {
  // 48 bytes also cover the words at 44 and 46, so callers read those without a further size
  // check.
  if (mode.size() < 48) return false;
  return ((Word(mode, 40) | (Word(mode, 42) << 16)) & field) != 0;
}

}  // namespace

int PrinterPaperId(const PrinterBlocks& blocks) {
  return HasField(blocks.dev_mode, kFieldPaperSize) ? static_cast<int>(Word(blocks.dev_mode, 46)) : 0;
}

bool PrinterLandscape(const PrinterBlocks& blocks) {
  return HasField(blocks.dev_mode, kFieldOrientation) && Word(blocks.dev_mode, 44) == 2;
}
