// The clear-text encoding of an ISO 10303-21 exchange structure: the
// header section, one or more data sections of entity instances, and the
// values of their parameters (integers, reals, strings with their escapes,
// enumerations, binaries, instance references, omitted and derived values,
// lists and typed values).
//
// Strings are held as UTF-8: reading decodes the escapes (\X\, \X2\, \X4\,
// \S\ with the \P?\ code pages, '' and \\), writing encodes every character
// outside printable ASCII with \X2\ or \X4\, so what is written holds only
// the characters the encoding allows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exchange::sxf {

struct P21Value {
  enum class Kind { kInteger, kReal, kString, kEnumeration, kBinary, kReference, kOmitted, kDerived, kList, kTyped };
  Kind kind = Kind::kOmitted;
  std::int64_t integer = 0;     // kInteger; kReference: the instance name's number
  double real = 0;              // kReal
  std::string text;             // kString (UTF-8), kEnumeration (without dots), kBinary (digits), kTyped (type)
  std::vector<P21Value> items;  // kList; kTyped: its one parameter

  static P21Value Integer(std::int64_t value);
  static P21Value Real(double value);
  static P21Value String(std::string utf8);
  static P21Value Enumeration(std::string name);
  static P21Value Reference(std::int64_t id);
  static P21Value List(std::vector<P21Value> items);
  static P21Value Typed(std::string type, P21Value value);  // TYPE(value)
  bool operator==(const P21Value&) const = default;
};

// One entity: its keyword (upper case) and its parameters.
struct P21Record {
  std::string keyword;
  std::vector<P21Value> parameters;
  bool operator==(const P21Record&) const = default;
};

// `#id = RECORD(...)`, or a complex instance `#id = (A(...) B(...))` of more
// than one record.
struct P21Instance {
  std::int64_t id = 0;
  std::vector<P21Record> records;
  bool complex = false;
  std::size_t line = 0;  // where it starts (reading)
  bool operator==(const P21Instance& other) const {
    return id == other.id && records == other.records && complex == other.complex;
  }
};

struct P21Exchange {
  std::vector<P21Record> header;      // FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA, then any others
  std::vector<P21Instance> instances;  // of every data section, in file order
};

enum class P21Strictness {
  kStrict,   // the encoding exactly: only printable ASCII inside strings
  kLenient,  // also takes raw CP932 bytes inside strings, as some writers put them
};

// Parses the whole exchange structure. False with *error (UTF-8, with the
// line) at the first fault of the syntax or of the structure: the three
// header entities missing or out of order, a duplicate instance name, a
// reference to an instance that is not there.
bool ParseP21(std::string_view bytes, P21Strictness strictness, P21Exchange* exchange, std::string* error);

// Whether the bytes are a well-formed exchange structure (ParseP21, strict).
bool CheckP21Syntax(std::string_view bytes, std::string* error);

// Writes values in the encoding. Lines are broken after a comma once they
// grow long, never inside a token.
class P21Writer {
 public:
  explicit P21Writer(std::string* out) : out_(out) {}
  void Begin();                                  // ISO-10303-21; HEADER;
  void HeaderRecord(const P21Record& record);    // KEYWORD(...);
  void BeginData();                              // ENDSEC; DATA;
  void Instance(std::int64_t id, const P21Record& record);
  // `#id=(A(...)B(...));` with the records in the order given (the
  // encoding wants them sorted by keyword).
  void ComplexInstance(std::int64_t id, const std::vector<P21Record>& records);
  void End();                                    // ENDSEC; END-ISO-10303-21;

  // Pieces for a record built in place: Open, values separated by Value, Close.
  void OpenInstance(std::int64_t id, std::string_view keyword);
  void Value(const P21Value& value);
  void Integer(std::int64_t value);
  void Real(double value);
  void String(std::string_view utf8);
  void Reference(std::int64_t id);
  void BeginList();
  void EndList();
  void CloseInstance();

  // The encoded forms of single values.
  static std::string EncodeString(std::string_view utf8);
  static std::string EncodeReal(double value);

 private:
  void Separate();
  void Text(std::string_view text);
  std::string* out_;
  std::size_t line_start_ = 0;
  bool need_comma_ = false;
};

}  // namespace exchange::sxf
