// A record file an option command reads into its record buffer: only whole
// 64-byte records ending in an end marker are taken, and the buffer then
// holds exactly the records before it.
#include <cstdlib>

#include "commands/optcmd/optcmd_record_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace command::optcmd;
  const std::string_view bytes = fuzz::BytesView(data, size);
  const int count = RecordFileRecordCount(bytes);
  if (count < 0) return 0;
  if ((static_cast<std::size_t>(count) + 1) * 64 != size) std::abort();
  RecordStore buffer;
  if (!buffer.Append(reinterpret_cast<const geometry::PrimitiveRecord*>(bytes.data()), count)) return 0;
  if (buffer.count() != count) std::abort();
  if (count > 0 && buffer.data()[count].type() != geometry::EMARK) std::abort();
  int walked = 0;
  buffer.ForEachPrimitive([&](const geometry::PrimitiveRecord*, int n) { walked += n; });
  if (walked != count) std::abort();
  return 0;
}
