// The status every engine, reader and writer of the image editor returns.
//
// Only the low 16 bits carry the code: callers test the low word alone and
// pass the whole value on. ReportError tells the user what a status means.
#pragma once

#include <cstdint>
#include <string>

namespace imageeditor {

using Status = std::uint32_t;

enum StatusCode : std::uint32_t {
  kOk = 0,
  kCancelled = 100,         // Esc, or a parameter dialog cancelled
  kBadArgument = 101,       // missing handle, unsupported depth, nothing selected
  kOutOfMemory = 102,       // a block could not be allocated
  kUnknownFormat = 103,     // the file format is not recognised
  kMissingLibrary = 104,    // a library or its entry point is missing
  kCannotCreate = 200,      // the file cannot be created
  kCannotOpen = 201,        // the file cannot be opened
  kReadError = 202,         // the file ends before the expected data
  kWriteError = 203,        // write error
  kCannotDelete = 204,
  kCopyFailed = 205,
  kMoveFailed = 206,
  kWrongKind = 300,         // the file is not of the expected kind
  kNotAPalette = 312,      // a palette file that is not one
  kNotPcPaint = 315,
  kWordPerfectVector = 539,
  kMissingDataFile = 800,
  kNoDecoder = 1000,        // a listed format without a reader or writer here
  kDoneByDialog = 10000,    // never reported
  kChannelSizesDiffer = 65522,
};

inline std::uint16_t StatusCodeOf(Status status) { return static_cast<std::uint16_t>(status); }
inline bool Failed(Status status) { return StatusCodeOf(status) != 0; }

// The user's text for a status (by its low word).
std::string StatusText(Status status);

// Shows the status's text in a message box captioned with the program's
// title through platform::UserServices(); nothing for a status whose low
// word is 0.
void ReportError(Status status);
// The same for a status about one file: the file's path on the line
// before the text, so that a box among several opens says which file.
void ReportFileError(Status status, const std::string& path);

}  // namespace imageeditor
