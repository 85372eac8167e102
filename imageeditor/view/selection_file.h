// Selection files (".sel"): a selection rectangle and its 8-bit mask, the
// mask's packed image run-length coded. All numbers little-endian.
//
//   0  26  "TARQ Selection Mask File", a line feed and a zero byte
//  26   2  version 1
//  28  16  rectangle: left, top, right, bottom (signed 32-bit)
//  44   4  n, the bytes the packets expand to
//  48  ..  packets: 0x81-0xFF repeat the next byte (c - 128) times,
//          0x00-0x80 copy the next c bytes
//
// The n bytes are the mask's packed image (header, 256-entry table, rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"

namespace imageeditor {

constexpr std::size_t kSelectionHeaderSize = 48;

// The packets of a block.
std::string PackSelectionData(std::string_view data);

// The file's bytes for a rectangle and its mask.
std::string EncodeSelectionFile(const DibRect& rect, const HDIB& mask);

// Reads a selection file's bytes: 300 for another text or version; 202 when
// the data end early or the block is not an 8-bit mask with 256 table
// entries of the rectangle's size. The packets are never expanded beyond
// the mask's own bytes (a block's slack after them is not needed). On
// failure the outputs are empty.
Status DecodeSelectionFile(std::string_view bytes, DibRect* rect, HDIB* mask);

// 101 without a mask or rectangle, 200 when the file cannot be created, 203
// on a write error (an existing file is left as it was).
Status WriteSelectionFile(const std::string& path, const DibRect& rect, const HDIB& mask);
// 201 when the file cannot be opened, else as DecodeSelectionFile.
Status ReadSelectionFile(const std::string& path, DibRect* rect, HDIB* mask);

}  // namespace imageeditor
