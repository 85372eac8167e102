// The record file of an option command: the records of its record buffer
// followed by one end-marker record, 64 bytes each, no header. Reading
// refuses anything that is not whole records ending in an end marker, and
// a file that cannot be read, written or held leaves the buffer (and a good
// file on disk) as it was.
#pragma once

#include <filesystem>
#include <string_view>

#include "commands/optcmd/optcmd_stores.h"

namespace command::optcmd {

// The records of a record file's bytes (without its end marker), or -1
// when the bytes are not whole records ending in an end marker.
int RecordFileRecordCount(std::string_view bytes);

// 1 written; 0 for an empty buffer or a failure ("ファイルがオープンできません。"
// or "ファイルの書き込みエラーです。" with the path on the next line).
int WriteRecordFile(const std::filesystem::path& path, const RecordStore& buffer);
// 1 when the buffer now holds the file's records; 0 with the buffer
// unchanged when the file cannot be opened or is no record file
// ("ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました" and the path) or memory runs out.
int ReadRecordFile(const std::filesystem::path& path, RecordStore& buffer);
// The same, appending the file's records behind the buffer's.
int AppendRecordFile(const std::filesystem::path& path, RecordStore& buffer);

}  // namespace command::optcmd
