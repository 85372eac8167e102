/*
 * Keeps named values in a tree of keys addressed by backslash-separated paths, and carries that
 * tree to and from a line-based text file. Reads walk the tree without creating anything, while
 * writes create the keys they need and then go through Changed, which marks the store modified and
 * calls the listener. Loading and merging share one parser that skips bad lines and notes them,
 * and Save uses those notes to decide whether to copy the old file aside first. Profile is a thin
 * layer that turns a section and an entry into a key path and a value name below one application
 * key.
 */
#include "platform/settings_store.h"

#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/numbers.h"

namespace platform {

namespace {

// Only ASCII letters are folded, whatever the locale: "View" equals "VIEW", while bytes above 0x7F
// must match exactly. Folding never changes a length, so names of different sizes can be refused
// at once.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i];
    char cb = b[i];
    if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 'a' + 'A');
    if (ca != cb) return false;
  }
  return true;
}

// Hashing and comparing names as SameName does, for lookups by any string
// form of a name.
struct NameHash {
  using is_transparent = void;
  // Must fold exactly the letters SameName folds: two names that compare equal but hash
  // differently would not find each other in the table.
  std::size_t operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      // Without the cast, a byte above 0x7F would be sign-extended where char is signed and
      // disturb the upper bits of the hash.
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
  }
};
struct SameNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
};

}  // namespace

// One node of the tree. `values` and `places` describe the same entries and must change together,
// through Add or by a Reindex after any other change.
struct SettingsStore::Key {
  std::string name;
  // In the order they were created; no two names the same (SameName).
  std::vector<std::pair<std::string, SettingValue>> values;
  // Held by pointer so that a Key stays at its address while its parent gains children; MergeText
  // keeps such an address from line to line.
  std::vector<std::unique_ptr<Key>> children;
  // Each value's place in `values` by its name: the program's tables are
  // read and written value by value into keys of hundreds of values, where
  // a scan for each one cost the square of their number.
  std::unordered_map<std::string, std::size_t, NameHash, SameNameEqual> places;

  // Null when there is no such value. The pointer holds only until `values` next grows or loses an
  // entry.
  SettingValue* Find(std::string_view value_name) {
    const auto found = places.find(value_name);
    return found == places.end() ? nullptr : &values[found->second].second;
  }
  const SettingValue* Find(std::string_view value_name) const {
    return const_cast<Key*>(this)->Find(value_name);
  }
  // The name must not be there yet: emplace would keep the old place while `values` gained a
  // second entry. The place is noted first, because the next statement moves the name away.
  void Add(std::string value_name, SettingValue value) {
    places.emplace(value_name, values.size());
    values.emplace_back(std::move(value_name), std::move(value));
  }
  // After `values` was changed other than by Add.
  void Reindex() {
    // Erasing entry 1 of three moves entry 2 to place 1, so the places behind the erased one are
    // all out of date; the table is simply rebuilt.
    places.clear();
    for (std::size_t i = 0; i < values.size(); ++i) places.emplace(values[i].first, i);
  }
};

namespace {

using Key = SettingsStore::Key;

// Empty parts are dropped: "\A\\B\" gives A and B, and an empty path gives no parts, which the
// callers take as the root. The parts are views into `path`, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Null when no child has the name. A const key still hands out a changeable child, since constness
// does not pass through the owning pointer.
Key* FindChild(const Key& key, std::string_view name) {
  for (const auto& child : key.children)
    if (SameName(child->name, name)) return child.get();
  return nullptr;
}

const Key* FindKey(const Key& root, std::string_view path) {
  const Key* key = &root;
  for (std::string_view part : SplitPath(path)) {
    key = FindChild(*key, part);
    if (!key) return nullptr;
  }
  return key;
}

// Finds the key as FindKey does but creates what is missing: with only "A" present, "A\B\C" adds B
// and C. Existing keys keep the spelling they were created with. It does not call Changed; that is
// left to the callers.
Key* MakeKey(Key& root, std::string_view path) {
  Key* key = &root;
  for (std::string_view part : SplitPath(path)) {
    Key* child = FindChild(*key, part);
    if (!child) {
      key->children.push_back(std::make_unique<Key>());
      child = key->children.back().get();
      child->name = std::string(part);
    }
    key = child;
  }
  return key;
}

std::unique_ptr<Key> CopyTree(const Key& source) {
  auto copy = std::make_unique<Key>();
  copy->name = source.name;
  copy->values = source.values;
  // Places are indexes and not pointers, so they hold for the copied values as well.
  copy->places = source.places;
  for (const auto& child : source.children) copy->children.push_back(CopyTree(*child));
  return copy;
}

// --- Text form ---------------------------------------------------------

void AppendQuoted(std::string* out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  out->push_back('"');
  for (char c : text) {
    // Unsigned, because a negative char shifted right would give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out->append("\\\\"); break;
      case '"': out->append("\\\""); break;
      // MergeText cuts the text into lines before it looks at quotes, so a raw line break inside a
      // value would split it in two.
      case '\n': out->append("\\n"); break;
      case '\r': out->append("\\r"); break;
      case '\t': out->append("\\t"); break;
      default:
        // The other control bytes are written as two hex digits, 0x1B as \x1B. Bytes from 0x80 up,
        // such as those of UTF-8 text, go out as they are.
        if (byte < 0x20 || byte == 0x7F) {
          out->append("\\x");
          out->push_back(kHex[byte >> 4]);
          out->push_back(kHex[byte & 15]);
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at *pos; leaves *pos behind the closing quote.
bool ReadQuoted(std::string_view line, std::size_t* pos, std::string* text) {
  // *pos moves only on success; after a failure *text may hold the part read so far.
  if (*pos >= line.size() || line[*pos] != '"') return false;
  text->clear();
  for (std::size_t i = *pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      text->push_back(c);
      continue;
    }
    if (++i >= line.size()) return false;
    switch (line[i]) {
      case '\\': text->push_back('\\'); break;
      case '"': text->push_back('"'); break;
      case 'n': text->push_back('\n'); break;
      case 'r': text->push_back('\r'); break;
      case 't': text->push_back('\t'); break;
      case 'x': {
        // Here i stands on the x, and both digits behind it must lie within the line. \x1B gives 1
        // * 16 + 11 = 27.
        if (i + 2 >= line.size()) return false;
        const int high = HexDigit(line[i + 1]);
        const int low = HexDigit(line[i + 2]);
        if (high < 0 || low < 0) return false;
        text->push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

// The prefix tells the type. A string that itself begins with "dword:" is not mistaken for a
// number, because strings start with a quote. *value is set only when the whole text was
// understood.
bool ReadValue(std::string_view text, SettingValue* value) {
  if (text.substr(0, 6) == "dword:") {
    const std::string_view digits = text.substr(6);
    // Eight hex digits are the most that fit in 32 bits, so the sum below cannot overflow. Shorter
    // forms are taken too: "dword:1f" is 31.
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t number = 0;
    for (char c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) return false;
      number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    *value = SettingValue::OfNumber(number);
    return true;
  }
  if (text.substr(0, 4) == "hex:") {
    std::vector<std::uint8_t> bytes;
    std::string_view rest = text.substr(4);
    while (!rest.empty()) {
      if (rest.size() < 2) return false;
      const int high = HexDigit(rest[0]);
      const int low = HexDigit(rest[1]);
      if (high < 0 || low < 0) return false;
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
      rest.remove_prefix(2);
      if (!rest.empty()) {
        if (rest[0] != ',') return false;
        rest.remove_prefix(1);
      }
    }
    *value = SettingValue::OfBinary(std::move(bytes));
    return true;
  }
  std::size_t pos = 0;
  std::string string_value;
  // Anything behind the closing quote makes the value bad.
  if (!ReadQuoted(text, &pos, &string_value) || pos != text.size()) return false;
  *value = SettingValue::OfString(string_value);
  return true;
}

// Writes a key before its children, each under its full path. The root is called with an empty
// path and gets no header, so the paths of its children start with their own names.
void WriteTree(const Key& key, const std::string& path, std::string* out) {
  static const char kHex[] = "0123456789abcdef";
  if (!path.empty()) {
    // The header is written for a key without values too, so that an empty key is still there
    // after loading.
    out->append("\n[").append(path).append("]\n");
    for (const auto& [name, value] : key.values) {
      // The value with the empty name is written as a bare @, which MergeText turns back into an
      // empty name.
      if (name.empty()) {
        out->push_back('@');
      } else {
        AppendQuoted(out, name);
      }
      out->push_back('=');
      switch (value.type) {
        case SettingType::Number:
          // Padded to eight digits: 31 becomes dword:0000001f.
          out->append(FormatC("dword:%08x", static_cast<unsigned>(value.number)));
          break;
        case SettingType::String: AppendQuoted(out, value.text); break;
        case SettingType::Binary:
          out->append("hex:");
          // The bytes 1 and 255 become hex:01,ff; no bytes at all leave just "hex:", which
          // ReadValue reads as an empty list.
          for (std::size_t i = 0; i < value.bytes.size(); ++i) {
            if (i) out->push_back(',');
            out->push_back(kHex[value.bytes[i] >> 4]);
            out->push_back(kHex[value.bytes[i] & 15]);
          }
          break;
      }
      out->push_back('\n');
    }
  }
  for (const auto& child : key.children)
    WriteTree(*child, path.empty() ? child->name : path + "\\" + child->name, out);
}

}  // namespace

// --- SettingValue --------------------------------------------------------

SettingValue SettingValue::OfNumber(std::uint32_t value) {
  // Only the field that belongs to `type` is filled in; readers must look at the type first.
  SettingValue result;
  result.type = SettingType::Number;
  result.number = value;
  return result;
}

SettingValue SettingValue::OfString(std::string_view value) {
  SettingValue result;
  result.type = SettingType::String;
  result.text = std::string(value);
  return result;
}

SettingValue SettingValue::OfBinary(std::vector<std::uint8_t> value) {
  SettingValue result;
  result.type = SettingType::Binary;
  result.bytes = std::move(value);
  return result;
}

// Values of different types are never equal, so the number 1 and the text "1" differ, and only the
// field the type selects is compared.
bool SettingValue::operator==(const SettingValue& other) const {
  if (type != other.type) return false;
  switch (type) {
    case SettingType::Number: return number == other.number;
    case SettingType::String: return text == other.text;
    case SettingType::Binary: return bytes == other.bytes;
  }
  return false;
}

// --- SettingsStore ----------------------------------------------------------

SettingsStore::SettingsStore() : root_(std::make_unique<Key>()) {}

SettingsStore::SettingsStore(std::filesystem::path file)
    : root_(std::make_unique<Key>()), file_(std::move(file)) {
  std::error_code ignored;
  // A file that does not exist yet is no problem to report: the store starts empty and Save
  // creates the file.
  if (file_.empty() || !std::filesystem::exists(file_, ignored)) return;
  std::string text;
  std::string error;
  if (!ReadWholeFile(file_, &text, &error)) {
    load_problems_.push_back(error);
    return;
  }
  MergeText(text, &load_problems_);
  // MergeText marks the store as changed, but what has just been read from the file needs no
  // saving.
  modified_ = false;
}

SettingsStore::~SettingsStore() = default;

// Hands out a copy, so later changes to the store do not reach it. A missing key and a missing
// value look the same to the caller.
std::optional<SettingValue> SettingsStore::GetValue(std::string_view key,
                                                    std::string_view name) const {
  const Key* found = FindKey(*root_, key);
  if (!found) return std::nullopt;
  if (const SettingValue* value = found->Find(name)) return *value;
  return std::nullopt;
}

void SettingsStore::SetValue(std::string_view key, std::string_view name,
                             const SettingValue& value) {
  Key* target = MakeKey(*root_, key);
  if (SettingValue* stored = target->Find(name)) {
    // Writing the value already stored is no change: the listener is not called and no save
    // follows from it.
    if (*stored == value) return;
    *stored = value;
    Changed();
    return;
  }
  target->Add(std::string(name), value);
  Changed();
}

void SettingsStore::Changed() {
  // Set before the callback: a listener that saves at once clears the flag, and setting it
  // afterwards would mark the saved store as modified again.
  modified_ = true;
  if (on_change_) on_change_();
}

// Returns false when the key or the value is not there. The key itself stays, even when its last
// value goes.
bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  Key* target = const_cast<Key*>(FindKey(*root_, key));
  if (!target) return false;
  for (auto it = target->values.begin(); it != target->values.end(); ++it) {
    if (SameName(it->first, name)) {
      target->values.erase(it);
      // Before Changed, since the listener may read the store and needs places that match the
      // values.
      target->Reindex();
      Changed();
      return true;
    }
  }
  return false;
}

std::uint32_t SettingsStore::GetNumber(std::string_view key, std::string_view name,
                                       std::uint32_t default_value) const {
  const auto value = GetValue(key, name);
  // Types are not converted: a stored string "12" asked for as a number gives the default.
  return value && value->type == SettingType::Number ? value->number : default_value;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view name,
                                     std::string_view default_value) const {
  const auto value = GetValue(key, name);
  return value && value->type == SettingType::String ? value->text
                                                     : std::string(default_value);
}

std::optional<std::vector<std::uint8_t>> SettingsStore::GetBinary(std::string_view key,
                                                                  std::string_view name) const {
  const auto value = GetValue(key, name);
  // Null means missing or of another type; a stored value of no bytes comes back as an empty
  // vector instead.
  if (!value || value->type != SettingType::Binary) return std::nullopt;
  return value->bytes;
}

bool SettingsStore::KeyExists(std::string_view key) const {
  return FindKey(*root_, key) != nullptr;
}

void SettingsStore::CreateKey(std::string_view key) {
  // Creating a key that exists must not count as a change, and MakeKey alone would not tell.
  if (!KeyExists(key)) {
    MakeKey(*root_, key);
    Changed();
  }
}

// Direct children only, in the order they were created; a missing key gives an empty list, just
// like a key without children.
std::vector<std::string> SettingsStore::SubKeyNames(std::string_view key) const {
  std::vector<std::string> names;
  if (const Key* found = FindKey(*root_, key))
    for (const auto& child : found->children) names.push_back(child->name);
  return names;
}

std::vector<std::string> SettingsStore::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  if (const Key* found = FindKey(*root_, key))
    for (const auto& value : found->values) names.push_back(value.first);
  return names;
}

bool SettingsStore::DeleteKeyTree(std::string_view key) {
  const auto parts = SplitPath(key);
  if (parts.empty()) return false;  // the root itself is never deleted
  Key* parent = root_.get();
  // Walks to the parent of the last part: for "A\B\C" it stops at B, from which C is then erased
  // together with everything below it.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = FindChild(*parent, parts[i]);
    if (!parent) return false;
  }
  for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
    if (SameName((*it)->name, parts.back())) {
      parent->children.erase(it);
      Changed();
      return true;
    }
  }
  return false;
}

void SettingsStore::ReplaceKeyTree(std::string_view key, const SettingsStore& source,
                                   std::string_view source_key) {
  const Key* from = FindKey(*source.root_, source_key);
  // Copied before the target is touched, so the two keys may lie in the same store, even one
  // inside the other. A missing source gives an empty key, which empties the target.
  std::unique_ptr<Key> copy = from ? CopyTree(*from) : std::make_unique<Key>();
  Key* target = MakeKey(*root_, key);
  // The target takes over the contents but keeps its own name.
  target->values = std::move(copy->values);
  target->places = std::move(copy->places);
  target->children = std::move(copy->children);
  Changed();
}

std::string SettingsStore::ToText() const {
  // The leading semicolon makes MergeText skip this line as a comment.
  std::string text = "; settings store, version 1\n";
  WriteTree(*root_, std::string(), &text);
  return text;
}

// Adds to what the store holds: values named in the text replace those of the same name, and the
// rest stay. A bad line is noted with its number, if `problems` is given, and reading goes on with
// the next one.
void SettingsStore::MergeText(std::string_view text, std::vector<std::string>* problems) {
  Key* current = nullptr;
  bool merged = false;
  std::size_t line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    auto problem = [&](const char* what) {
      if (problems)
        problems->push_back("line " + std::to_string(line_number) + ": " + what);
    };
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) {
        problem("bad key line");
        // Values below an unreadable key line must not land in the key before it; each is reported
        // as outside a key until a good key line follows.
        current = nullptr;
        continue;
      }
      current = MakeKey(*root_, line.substr(1, line.size() - 2));
      merged = true;
      continue;
    }
    if (!current) {
      problem("value outside a key");
      continue;
    }
    std::string name;
    std::size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (!ReadQuoted(line, &pos, &name)) {
      problem("bad value name");
      continue;
    }
    SettingValue value;
    if (pos >= line.size() || line[pos] != '=' || !ReadValue(line.substr(pos + 1), &value)) {
      problem("bad value");
      continue;
    }
    // A name that occurs twice under a key ends up with the later value, in the place of the
    // first.
    if (SettingValue* stored = current->Find(name))
      *stored = std::move(value);
    else
      current->Add(std::move(name), std::move(value));
    merged = true;
  }
  // Called once for the whole text, so the listener never sees a merge half done.
  if (merged) Changed();
}

bool SettingsStore::Save(std::string* error) {
  // A store without a file lives in memory only; saving it just clears the flag.
  if (file_.empty()) {
    modified_ = false;
    return true;
  }
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  if (!load_problems_.empty()) {
    // Keep what could not be read, so nothing of the user's is lost for good.
    std::filesystem::path damaged = file_;
    damaged += ".damaged";
    std::filesystem::copy_file(file_, damaged,
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  // On failure the flag and the load problems stay as they were, so a later Save tries everything
  // again.
  if (!WriteFileAtomically(file_, ToText(), error)) return false;
  // The file now holds what this store wrote. Were the problems kept, the next Save would copy it
  // over the damaged one set aside.
  load_problems_.clear();
  modified_ = false;
  return true;
}

std::filesystem::path SettingsStore::DefaultFile(std::string_view program) {
  std::filesystem::path base;
  // Only an absolute path is accepted; a relative or empty one falls through to HOME. With
  // HOME=/home/u and the program "app" the result is /home/u/.config/app/settings.reg.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / std::string(program) / "settings.reg";
}

// --- Profile -------------------------------------------------------------

Profile::Profile(SettingsStore& store, std::string application_key)
    : store_(&store), application_key_(std::move(application_key)) {}

// The section "View" under "Software\Default" becomes "Software\Default\View". An empty section
// leaves a trailing backslash, which SplitPath ignores, so it names the application key itself.
std::string Profile::SectionKey(std::string_view section) const {
  std::string key = application_key_;
  key.push_back('\\');
  key.append(section);
  return key;
}

int Profile::GetInt(std::string_view section, std::string_view entry, int default_value) const {
  // Negative numbers pass through the unsigned store unchanged: -1 is kept as ffffffff and cast
  // back to -1, and the default takes the same way.
  return static_cast<int>(
      store_->GetNumber(SectionKey(section), entry, static_cast<std::uint32_t>(default_value)));
}

void Profile::WriteInt(std::string_view section, std::string_view entry, int value) {
  store_->SetValue(SectionKey(section), entry,
                   SettingValue::OfNumber(static_cast<std::uint32_t>(value)));
}

std::string Profile::GetString(std::string_view section, std::string_view entry,
                               std::string_view default_value) const {
  return store_->GetString(SectionKey(section), entry, default_value);
}

void Profile::WriteString(std::string_view section, std::string_view entry,
                          std::string_view value) {
  store_->SetValue(SectionKey(section), entry, SettingValue::OfString(value));
}

std::optional<std::vector<std::uint8_t>> Profile::GetBinary(std::string_view section,
                                                            std::string_view entry) const {
  return store_->GetBinary(SectionKey(section), entry);
}

void Profile::WriteBinary(std::string_view section, std::string_view entry,
                          const std::vector<std::uint8_t>& bytes) {
  store_->SetValue(SectionKey(section), entry, SettingValue::OfBinary(bytes));
}

bool Profile::DeleteEntry(std::string_view section, std::string_view entry) {
  return store_->DeleteValue(SectionKey(section), entry);
}

// Takes the keys below the section along with its values.
bool Profile::DeleteSection(std::string_view section) {
  return store_->DeleteKeyTree(SectionKey(section));
}

namespace {
// Not owned: the profile set here must live until another one, or null, is set.
Profile* g_app_profile = nullptr;
}  // namespace

Profile& AppProfile() {
  if (g_app_profile) return *g_app_profile;
  // Made on the first call that finds no profile set, and kept in memory only. The store is
  // declared first because the profile points to it and must be destroyed before it.
  static SettingsStore fallback_store;
  static Profile fallback(fallback_store, "Software\\Default");
  return fallback;
}

// Null brings the fallback back. Values written to the fallback are not carried over to a profile
// set later.
void SetAppProfile(Profile* profile) { g_app_profile = profile; }

}  // namespace platform
