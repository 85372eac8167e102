/*
 * Turns a light or material record into one line of tab-separated text and back, and keeps such
 * lines in files named after the record. A table of typed pointers into the record, built in file
 * order, drives both writing and reading, so the two directions cannot drift apart. Saving formats
 * the record, resolves the file path from its name, may ask before overwriting, then writes.
 * Loading takes the first line and parses it over the record the caller passes in. Materials take
 * one more step: their picture paths are made relative to the folder before writing and absolute
 * after reading.
 */
#include "render/files/library_files.h"

#include <fstream>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/user_services.h"
#include "render/files/render_file.h"
#include "render/files/render_paths.h"

namespace render {
namespace {

constexpr int kLightExistsQuestion = 48250;
constexpr int kWriteFailed = 48251;
constexpr int kReadFailed = 48252;
constexpr int kNoName = 48261;
constexpr int kMaterialExistsQuestion = 48454;

// One field of a library line, pointing into a record.
struct Field {
  // Selects the type that FormatFields and ParseFields cast the pointer back to, so it must match
  // the member's real type; a wrong kind would read or write the wrong number of bytes.
  enum Kind { kInt, kByte, kDouble, kText } kind;
  void* at;
  // Stays 0 for numbers, whose kind already fixes their width.
  std::size_t size = 0;  // of a text field
};

Field Int(std::int32_t& v) { return {Field::kInt, &v}; }
Field Byte(std::uint8_t& v) { return {Field::kByte, &v}; }
Field Double(double& v) { return {Field::kDouble, &v}; }
// Takes the array by reference so that its length is deduced; a plain char pointer would not
// compile here.
template <std::size_t N>
Field Text(char (&v)[N]) {
  return {Field::kText, v, N};
}
void AddColor(std::vector<Field>& fields, ColorBlock& c) {
  fields.insert(fields.end(), {Byte(c.R), Byte(c.G), Byte(c.B)});
}

// The order is the file format, since a value is known by its position alone. Moving or inserting
// a field would shift the values of files already saved; one appended at the end is left untouched
// when an older, shorter line is read. The table has 25 entries, so a light line starts with 25.
std::vector<Field> LightFields(LightRecord& l) {
  std::vector<Field> f{Int(l.Flags), Text(l.Name), Int(l.Kind), Int(l.Enabled),
                       Int(l.CastsShadow), Double(l.ShadowCoefficient)};
  AddColor(f, l.Diffuse);
  AddColor(f, l.Specular);
  f.insert(f.end(), {Double(l.Reserved), Double(l.X0), Double(l.Y0), Double(l.Z0), Double(l.X1),
                     Double(l.Y1), Double(l.Z1), Double(l.ConeA), Double(l.ConeB), Double(l.Kc),
                     Double(l.Kl), Double(l.Kq), Double(l.Intensity)});
  return f;
}

// Adds seven fields per picture; the four pictures take fields 22 to 49 of a material line.
template <typename Block>
void AddPicture(std::vector<Field>& f, Block& b) {
  f.insert(f.end(), {Int(b.On), Text(b.Path), Double(b.TileWidth), Double(b.TileHeight),
                     Double(b.RepeatsAcross), Double(b.RepeatsDown), Int(b.MapFlags)});
}

std::vector<Field> MaterialFields(MaterialRecord& m) {
  std::vector<Field> f{Int(m.Flags), Text(m.Name)};
  AddColor(f, m.Diffuse);
  AddColor(f, m.Specular);
  f.insert(f.end(), {Double(m.SpecularExponent), Double(m.Ambient)});
  AddColor(f, m.Emission);
  f.insert(f.end(), {Double(m.Transparency), Double(m.Reflectivity), Int(m.CastsShadow),
                     Double(m.RefractiveIndex), Int(m.ReservedInt), Double(m.ReservedA),
                     Double(m.ReservedB), Double(m.ReservedC)});
  AddPicture(f, m.Texture);
  AddPicture(f, m.Alpha);
  AddPicture(f, m.Bump);
  AddPicture(f, m.Reflection);
  return f;
}

// The leading number counts the values after it, not itself: an integer 5 and the text Lamp give
// 2, 5 and Lamp with tabs between them.
std::string FormatFields(const std::vector<Field>& fields) {
  std::string line = platform::FormatC("%d", static_cast<int>(fields.size()));
  for (const Field& field : fields) {
    line += '\t';
    switch (field.kind) {
      case Field::kInt:
        line += platform::FormatC("%d", *static_cast<std::int32_t*>(field.at));
        break;
      case Field::kByte:
        line += platform::FormatC("%d", *static_cast<std::uint8_t*>(field.at));
        break;
      case Field::kDouble:
        // Six decimals are kept, so 0.12345678 is read back as 0.123457.
        line += platform::FormatC("%f", *static_cast<double*>(field.at));
        break;
      case Field::kText:
        // The length is bounded by the array, so a text that fills it without a terminating zero
        // is not read past its end.
        line += std::string_view(static_cast<char*>(field.at),
                                 strnlen(static_cast<char*>(field.at), field.size));
        break;
    }
  }
  return line + "\r\n";
}

// Fields past the leading count keep the value they had. Fields within the count but missing from
// the line are parsed from empty text instead: with a count of 3 followed by 5 and Lamp, the third
// field is overwritten, the fourth is not.
void ParseFields(std::string_view line, const std::vector<Field>& fields) {
  if (const std::size_t end = line.find_first_of("\r\n"); end != std::string_view::npos)
    line = line.substr(0, end);
  const std::size_t tab = line.find('\t');
  const long count = platform::ParseLong(line.substr(0, tab));
  if (count < 1) return;
  std::string_view rest = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
  bool more = tab != std::string_view::npos;
  // The count comes from the file, so the table's size bounds it too; surplus values are ignored.
  for (long n = 1; n <= count && n <= static_cast<long>(fields.size()); ++n) {
    std::string_view text;
    if (more) {
      const std::size_t next = rest.find('\t');
      text = rest.substr(0, next);
      more = next != std::string_view::npos;
      rest = more ? rest.substr(next + 1) : std::string_view{};
    }
    const Field& field = fields[static_cast<std::size_t>(n - 1)];
    switch (field.kind) {
      // Keeps the low 32 bits, so a parsed 4294967295 is stored as -1.
      case Field::kInt:
        *static_cast<std::int32_t*>(field.at) =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::ParseLong(text)));
        break;
      case Field::kByte:
        *static_cast<std::uint8_t*>(field.at) = static_cast<std::uint8_t>(platform::ParseLong(text));
        break;
      case Field::kDouble:
        *static_cast<double*>(field.at) = platform::ParseDouble(text);
        break;
      case Field::kText:
        SetFieldText(static_cast<char*>(field.at), field.size, text);
        break;
    }
  }
}

// A template because sizeof needs the block's real array type; the conversion rewrites the path in
// place within that size.
template <typename Block>
void ConvertPicture(Block& b, std::string_view folder,
                    void (*convert)(char*, std::size_t, std::string_view)) {
  convert(b.Path, sizeof b.Path, folder);
}

void ConvertPictures(MaterialRecord& m, std::string_view folder,
                     void (*convert)(char*, std::size_t, std::string_view)) {
  ConvertPicture(m.Texture, folder, convert);
  ConvertPicture(m.Alpha, folder, convert);
  ConvertPicture(m.Bump, folder, convert);
  ConvertPicture(m.Reflection, folder, convert);
}

// False also covers a user who declines to overwrite, which shows no further message.
bool SaveLine(const std::filesystem::path& folder, std::string_view name,
              std::string_view extension, int exists_question, bool ask_overwrite,
              const std::string& line) {
  if (name.empty()) {
    platform::ShowMessage(kNoName);
    return false;
  }
  const std::optional<std::filesystem::path> path = LibraryFilePath(folder, name, extension);
  if (!path) {
    platform::ShowMessage(kWriteFailed);
    return false;
  }
  std::error_code error;
  // With the error argument a failed check does not throw but counts as no file, so the write
  // itself then reports any trouble.
  if (ask_overwrite && std::filesystem::exists(*path, error) &&
      platform::ShowMessage(exists_question, platform::kMbYesNo | platform::kMbIconQuestion) !=
          platform::kIdYes)
    return false;
  if (!platform::WriteFileAtomically(*path, line)) {
    platform::ShowMessage(kWriteFailed);
    return false;
  }
  return true;
}

// The first line of a library file, without its line end; library files
// are one short line, so no more than this is ever read.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

// A file that starts with a line break yields an empty line, which is not a failure; a file of
// zero bytes is.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
  std::error_code error;
  // Opening a named pipe could block, and a folder has no line to read.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kMaxLineBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer ends the read early, so the count of bytes read, not the stream
  // state, tells what arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.empty()) return std::nullopt;
  return bytes.substr(0, bytes.find_first_of("\r\n"));
}

}  // namespace

std::string FormatLightLine(const LightRecord& light) {
  // The field table holds writable pointers, so it is built over a copy of the const record.
  LightRecord copy = light;
  return FormatFields(LightFields(copy));
}

std::string FormatMaterialLine(const MaterialRecord& material) {
  MaterialRecord copy = material;
  return FormatFields(MaterialFields(copy));
}

void ParseLightLine(std::string_view line, LightRecord* light) {
  if (light) ParseFields(line, LightFields(*light));
}

void ParseMaterialLine(std::string_view line, MaterialRecord* material) {
  if (material) ParseFields(line, MaterialFields(*material));
}

std::optional<std::filesystem::path> LibraryFilePath(const std::filesystem::path& folder,
                                                     std::string_view cp932_name,
                                                     std::string_view extension) {
  std::string name;
  // Separators are looked for after the conversion because the second byte of a two-byte CP932
  // character can equal a backslash; a search of the raw bytes would refuse valid names.
  if (cp932_name.empty() || !platform::TryCp932ToUtf8(cp932_name, &name) ||
      name.find_first_of("\\/") != std::string::npos || name == "." || name == "..")
    return std::nullopt;
  std::optional<std::filesystem::path> path =
      platform::ResolveUnder(folder, name + std::string(extension));
  if (!path) return std::nullopt;
  // A file of the same name in another case is the same library entry.
  return platform::ResolveCaseInsensitive(*path);
}

bool SaveLightLibrary(const std::filesystem::path& folder, const LightRecord* light,
                      bool ask_overwrite) {
  if (light == nullptr) {
    platform::ShowMessage(kWriteFailed);
    return false;
  }
  return SaveLine(folder, FieldText(light->Name), ".lig", kLightExistsQuestion, ask_overwrite,
                  FormatLightLine(*light));
}

bool SaveMaterialLibrary(const std::filesystem::path& folder, const MaterialRecord* material,
                         bool ask_overwrite) {
  if (material == nullptr) {
    platform::ShowMessage(kWriteFailed);
    return false;
  }
  // The paths are rewritten in a copy, so the caller's material keeps its own.
  MaterialRecord stored = *material;
  ConvertPictures(stored, StoredFolderPath(folder), MakeFieldRelative);
  return SaveLine(folder, FieldText(material->Name), ".mat", kMaterialExistsQuestion,
                  ask_overwrite, FormatMaterialLine(stored));
}

bool LoadLightLibrary(const std::filesystem::path& file, LightRecord* light, bool show_error) {
  // A null record is treated like an unreadable file.
  const std::optional<std::string> line = light ? ReadFirstLine(file) : std::nullopt;
  if (!line) {
    if (show_error) platform::ShowMessage(kReadFailed);
    return false;
  }
  ParseLightLine(*line, light);
  return true;
}

bool LoadMaterialLibrary(const std::filesystem::path& file, const std::filesystem::path& folder,
                         MaterialRecord* material, bool show_error) {
  const std::optional<std::string> line = material ? ReadFirstLine(file) : std::nullopt;
  if (!line) {
    if (show_error) platform::ShowMessage(kReadFailed);
    return false;
  }
  // Starts from the caller's values so that fields a short line doesn't reach survive; the
  // caller's record changes only once parsing and conversion are done.
  MaterialRecord read = *material;
  ParseMaterialLine(*line, &read);
  // Runs over all four paths, including any that a short line left as the caller had them. The
  // folder should be the one used for saving, as the stored paths are relative to it.
  ConvertPictures(read, StoredFolderPath(folder), MakeFieldAbsolute);
  *material = read;
  return true;
}

}  // namespace render
