#include "render/library/record_import.h"

#include <cstdint>
#include <cstring>

#include "platform/user_services.h"
#include "render/files/render_file.h"

namespace render::library {

namespace {

void PutInt32(std::string* out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>((u >> shift) & 0xFF));
}

std::int32_t GetInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

template <class Record>
constexpr int InvalidNumberMessage();
template <>
constexpr int InvalidNumberMessage<LightRecord>() { return 48361; }
template <>
constexpr int InvalidNumberMessage<MaterialRecord>() { return 48461; }

void ResetTable(LightRecord* lights) { InitTables(lights, 256, nullptr, 0); }
void ResetTable(MaterialRecord* materials) { InitTables(nullptr, 0, materials, 256); }
RenderTableSet TablesOf(LightRecord* lights) { return {lights, nullptr, nullptr, nullptr}; }
RenderTableSet TablesOf(MaterialRecord* materials) { return {nullptr, materials, nullptr, nullptr}; }

}  // namespace

std::string MakeSelectionBlock(const std::vector<int>& positions) {
  std::string block;
  PutInt32(&block, static_cast<std::int32_t>(positions.size()));
  for (int p : positions) PutInt32(&block, p);
  return block;
}

std::optional<std::vector<int>> ReadSelectionBlock(std::string_view block) {
  if (block.size() < 4) return std::nullopt;
  const std::int32_t n = GetInt32(block, 0);
  // The count is checked against the bytes before anything is read.
  if (n < 0 || n > kImportItems || block.size() != 4 + 4 * static_cast<std::size_t>(n)) return std::nullopt;
  std::vector<int> positions;
  positions.reserve(n);
  for (int i = 0; i < n; ++i) {
    const std::int32_t p = GetInt32(block, 4 + 4 * static_cast<std::size_t>(i));
    if (p < 0 || p >= kImportItems || (!positions.empty() && p <= positions.back())) return std::nullopt;
    positions.push_back(p);
  }
  return positions;
}

template <class Record>
RecordImport<Record>::RecordImport() {
  ResetTable(source);
}

template <class Record>
void RecordImport<Record>::Import(const std::vector<int>& positions, int anchor) {
  if (anchor < 0) anchor = 0;
  steps_.resize(current_);  // a new step drops the redo branch
  steps_.emplace_back();
  current_ = static_cast<int>(steps_.size());
  std::vector<Entry>& step = steps_.back();
  bool warn = true;
  for (int e : positions) {
    const int to = anchor + 1 + (e - positions.front());
    if (to >= 1 && to <= kImportItems && e >= 0 && e + 1 <= kImportItems) {
      step.push_back({to, target[to], source[e + 1]});
      target[to] = source[e + 1];
      if (target_changed) target_changed(to);
    } else if (warn) {
      platform::ShowMessage(InvalidNumberMessage<Record>(), platform::kMbOk);
      warn = false;
    }
  }
}

template <class Record>
void RecordImport<Record>::Undo() {
  if (!CanUndo()) return;
  const std::vector<Entry>& step = steps_[--current_];
  // Last entry first, so a record written twice in one step gets its
  // first "before" back.
  for (auto it = step.rbegin(); it != step.rend(); ++it) {
    target[it->index] = it->before;
    if (target_changed) target_changed(it->index);
  }
}

template <class Record>
void RecordImport<Record>::Redo() {
  if (!CanRedo()) return;
  for (const Entry& entry : steps_[current_]) {
    target[entry.index] = entry.after;
    if (target_changed) target_changed(entry.index);
  }
  ++current_;
}

template <class Record>
void RecordImport<Record>::ReadSource(const std::filesystem::path& drawing) {
  // The reader resets the table first, so a missing or damaged file
  // leaves default records.
  ReadRenderFile(TablesOf(source), drawing);
}

template <class Record>
void RecordImport<Record>::SetSource(const Record* table) {
  std::memcpy(static_cast<void*>(source), table, sizeof(source));
}

template class RecordImport<LightRecord>;
template class RecordImport<MaterialRecord>;

}  // namespace render::library
