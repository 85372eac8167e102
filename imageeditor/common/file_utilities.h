// Small file and path services of the image editor: name and extension
// positions, path roots, listed names, volume facts, file times, name case,
// and copying or moving a file over an existing one after asking.
//
// Paths are POSIX paths: '/' separates components and a path's root is
// its leading '/'. There are no short (8.3) names: a component's long and
// short name are both the name the folder lists.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "imageeditor/engine_status.h"

namespace imageeditor {

constexpr std::uint32_t kNoExtension = 0xFFFF;

// Index of the character after the last '/'; 0 when there is none.
std::uint32_t GetFileNameOffset(std::string_view path);
// Index of the character after the last '.' of the file-name part;
// kNoExtension when the name has no dot (a '/' is met first) or the path is
// empty.
std::uint32_t GetExtensionOffset(std::string_view path);
// 1 for a path that begins with '/', -1 otherwise.
int GetPathRootLength(std::string_view path);

// The path with every component after the root as the folder lists it: 0,
// or 1 when the path has no root or a component does not exist. Components
// are matched exactly first, then without regard to ASCII case (names that
// came from a system without case).
int GetLongPathNameOf(const std::string& path, std::string* result);
// The same: this system keeps no second, shorter name of a file.
int GetShortPathNameOf(const std::string& path, std::string* result);

// The program's folder with `name` appended.
std::string GetModuleDirPath(std::string_view name);

// The volume label of the file system holding `path` (empty when it has
// none or the path has no root). The program with a screen installs where
// labels come from; without one every label is empty.
std::string GetVolumeLabelOfPath(const std::string& path);
void SetVolumeLabelSource(std::function<std::string(const std::string& path)> source);
// The longest file-name component the file system allows; 0 when the path
// has no root or cannot be asked.
long GetVolumeMaxComponentLength(const std::string& path);

enum DriveType : int {
  kDriveUnknown = 0,
  kDriveNoRoot = 1,
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};
DriveType GetPathDriveType(const std::string& path);

// Last modification, seconds since 1970; 0 for a file that does not exist.
std::int64_t GetFileModifyTime(const std::string& path);
// "Jan  5, 2024 - 09:03:07" in local time: always 23 characters, English
// month names whatever the locale.
std::string FormatFileTime(std::time_t time);

// "PHOTO.JPG" -> "Photo.jpg"; a name not wholly in capitals stays.
std::string NormalizeFileNameCase(std::string_view name);

// The first name (in byte order) in `folder` that matches the shell
// pattern: exact matches before matches without regard to case. 0 and the
// name, or 1 when none does.
int FindFirstFileName(const std::string& folder, const std::string& pattern, std::string* name);

// The name `folder` lists for `name`: the same name, else the first (in
// byte order) equal to it without regard to ASCII case. 0, or 1 when none.
int FindListedName(const std::string& folder, const std::string& name, std::string* listed);

// Copies (or moves) `source` to `target`. When the target exists the user
// is asked (question icon, Yes and No) with `question`, a line break and the
// target's name under `caption`: No gives 100 and touches nothing. The new
// file is made beside the target and renamed over it, so a failure keeps
// the old target: 204 when the target cannot be replaced (a folder), 205
// when the copy fails, 206 when the move fails.
Status CopyFileWithPrompt(const std::string& source, const std::string& target,
                          const std::string& question, const std::string& caption);
Status MoveFileWithPrompt(const std::string& source, const std::string& target,
                          const std::string& question, const std::string& caption);

}  // namespace imageeditor
