#include "exchange/sxf/ap202_format.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "exchange/sxf/p21_syntax.h"
#include "exchange/sxf/sxf_fields.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

using Kind = P21Value::Kind;

std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Lower(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The values of one instance handed to the field descriptions in order.
class ParameterSource final : public SxfFieldSource {
 public:
  ParameterSource(const std::vector<P21Value>& values, std::size_t count) : values_(values), count_(count) {}
  bool Int(int* value) override {
    const P21Value* v = Next();
    return v && AsInt(*v, value);
  }
  bool Real(double* value) override {
    const P21Value* v = Next();
    return v && AsReal(*v, value);
  }
  bool Str(std::string* cp932) override {
    const P21Value* v = Next();
    if (!v || v->kind != Kind::kString) return false;
    // A character CP932 lacks becomes '?': the rest of the text is kept.
    *cp932 = platform::Utf8ToCp932(v->text);
    return true;
  }
  bool RealList(std::vector<double>* values) override {
    const P21Value* v = Next();
    if (!v || v->kind != Kind::kList) return false;
    values->clear();
    values->reserve(v->items.size());
    for (const P21Value& item : v->items) {
      double d = 0;
      if (!AsReal(item, &d)) return false;
      values->push_back(d);
    }
    return true;
  }
  bool IntList(std::vector<int>* values) override {
    const P21Value* v = Next();
    if (!v || v->kind != Kind::kList) return false;
    values->clear();
    for (const P21Value& item : v->items) {
      int i = 0;
      if (!AsInt(item, &i)) return false;
      values->push_back(i);
    }
    return true;
  }
  bool AtEnd() override { return next_ == count_; }

 private:
  const P21Value* Next() { return next_ < count_ ? &values_[next_++] : nullptr; }
  // A real with no fraction stands for an integer too: some writers put
  // every number with a point.
  static bool AsInt(const P21Value& v, int* value) {
    if (v.kind == Kind::kInteger && v.integer >= std::numeric_limits<int>::min() &&
        v.integer <= std::numeric_limits<int>::max()) {
      *value = static_cast<int>(v.integer);
      return true;
    }
    if (v.kind == Kind::kReal && v.real == std::floor(v.real) && v.real >= std::numeric_limits<int>::min() &&
        v.real <= std::numeric_limits<int>::max()) {
      *value = static_cast<int>(v.real);
      return true;
    }
    return false;
  }
  static bool AsReal(const P21Value& v, double* value) {
    if (v.kind == Kind::kReal) *value = v.real;
    else if (v.kind == Kind::kInteger) *value = static_cast<double>(v.integer);
    else return false;
    return true;
  }

  const std::vector<P21Value>& values_;
  std::size_t count_;
  std::size_t next_ = 0;
};

class InstanceSink final : public SxfFieldSink {
 public:
  explicit InstanceSink(P21Writer& writer) : writer_(writer) {}
  void Int(int value) override { writer_.Integer(value); }
  void Real(double value) override { writer_.Real(value); }
  void Str(std::string_view cp932) override { writer_.String(platform::Cp932ToUtf8(cp932)); }
  void RealList(const double* values, std::size_t count) override {
    writer_.BeginList();
    for (std::size_t i = 0; i < count; ++i) writer_.Real(values[i]);
    writer_.EndList();
  }
  void IntList(const int* values, std::size_t count) override {
    writer_.BeginList();
    for (std::size_t i = 0; i < count; ++i) writer_.Integer(values[i]);
    writer_.EndList();
  }

 private:
  P21Writer& writer_;
};

// The first string of a header parameter (a string or a list of them), CP932.
std::string HeaderText(const P21Record& record, std::size_t i) {
  if (i >= record.parameters.size()) return {};
  const P21Value& v = record.parameters[i];
  if (v.kind == Kind::kString) return platform::Utf8ToCp932(v.text);
  if (v.kind == Kind::kList && !v.items.empty() && v.items[0].kind == Kind::kString)
    return platform::Utf8ToCp932(v.items[0].text);
  return {};
}

void ReadHeader(const std::vector<P21Record>& header, SfcHeader* out) {
  for (const P21Record& record : header) {
    if (record.keyword == "FILE_DESCRIPTION") {
      const std::string description = HeaderText(record, 0);
      const std::size_t level = description.find("level");
      if (level != std::string::npos && level + 5 < description.size()) {
        const char digit = description[level + 5];
        if (digit >= '1' && digit <= '9') out->level = digit - '0';
      }
    } else if (record.keyword == "FILE_NAME") {
      out->file_name = HeaderText(record, 0);
      out->time_stamp = HeaderText(record, 1);
      out->author = HeaderText(record, 2);
      out->organization = HeaderText(record, 3);
      out->translator = HeaderText(record, 5);
    }
  }
}

}  // namespace

bool ParseAp202(std::string_view bytes, SfcDocument* document, std::string* error) {
  *document = SfcDocument{};
  std::string local;
  std::string* err = error ? error : &local;
  P21Exchange exchange;
  // Raw CP932 bytes in strings are taken as well: they are how files of
  // older writers hold Japanese text.
  if (!ParseP21(bytes, P21Strictness::kLenient, &exchange, err)) return false;
  // The SFC form is an exchange structure too, with everything in comments:
  // read as this form it would open as an empty drawing.
  if (exchange.instances.empty() && bytes.find("/*SXF") != std::string_view::npos) {
    *err = "SFC の形のファイルです (AP202 の形ではありません)";
    return false;
  }
  ReadHeader(exchange.header, &document->header);

  std::unordered_map<std::int64_t, std::size_t> by_id;
  by_id.reserve(exchange.instances.size());
  for (std::size_t i = 0; i < exchange.instances.size(); ++i) by_id.emplace(exchange.instances[i].id, i);
  std::vector<bool> used(exchange.instances.size(), false);

  SfcCodeBook codes;
  auto skip = [&](const P21Instance& instance, const std::string& what) {
    document->skipped.push_back(std::to_string(instance.line) + " 行: #" + std::to_string(instance.id) + " " + what);
  };
  for (std::size_t i = 0; i < exchange.instances.size(); ++i) {
    const P21Instance& instance = exchange.instances[i];
    if (instance.complex || instance.records.size() != 1) {
      skip(instance, "扱わない複合インスタンスです");
      continue;
    }
    const P21Record& record = instance.records[0];
    const std::string name = Lower(record.keyword);
    std::string why;
    if (const int table = SxfTableInstanceIndex(name); table >= 0) {
      SxfTableEntry entry;
      ParameterSource source(record.parameters, record.parameters.size());
      if (!ReadSxfFields(static_cast<std::size_t>(table), source, &entry, &why)) {
        skip(instance, name + ": " + why);
        continue;
      }
      const int code = codes.TableCode(entry, &why);
      if (code == 0) {
        skip(instance, name + ": " + why);
        continue;
      }
      document->tables.push_back(SfcTable{std::move(entry), code});
    } else if (const int kind = SxfAssemblyInstanceIndex(name); kind >= 0) {
      const auto& parameters = record.parameters;
      if (parameters.empty() || parameters.back().kind != Kind::kList) {
        skip(instance, name + ": 要素のリストがありません");
        continue;
      }
      SxfAssembly assembly;
      ParameterSource source(parameters, parameters.size() - 1);
      if (!ReadSxfFields(static_cast<std::size_t>(kind), source, &assembly, &why)) {
        skip(instance, name + ": " + why);
        continue;
      }
      SfcAssembly read;
      read.assembly = std::move(assembly);
      read.features.reserve(parameters.back().items.size());
      for (const P21Value& item : parameters.back().items) {
        const auto found = item.kind == Kind::kReference ? by_id.find(item.integer) : by_id.end();
        if (found == by_id.end()) {
          skip(instance, name + ": 要素のリストに参照でない値があります");
          continue;
        }
        const P21Instance& member = exchange.instances[found->second];
        const std::string member_name =
            member.records.size() == 1 && !member.complex ? Lower(member.records[0].keyword) : std::string();
        const int feature_index = SxfFeatureInstanceIndex(member_name);
        if (feature_index < 0) {
          skip(member, (member_name.empty() ? std::string("?") : member_name) + ": 要素ではありません");
          continue;
        }
        if (used[found->second]) {
          skip(member, member_name + ": 二つ目の構造から参照されています");
          continue;
        }
        used[found->second] = true;
        SxfFeature& feature = read.features.emplace_back();
        const auto& fields = member.records[0].parameters;
        ParameterSource feature_source(fields, fields.size());
        if (!ReadSxfFields(static_cast<std::size_t>(feature_index), feature_source, &feature, &why) ||
            !codes.CheckReferences(feature, &why)) {
          read.features.pop_back();
          skip(member, member_name + ": " + why);
        }
      }
      read.code = codes.AssemblyCode(read.assembly, &why);
      if (read.code == 0) {
        skip(instance, name + ": " + why);
        continue;
      }
      document->assemblies.push_back(std::move(read));
    } else if (SxfFeatureInstanceIndex(name) < 0) {
      skip(instance, record.keyword + ": 扱わないインスタンスです");
    }
  }
  std::size_t orphans = 0;
  for (std::size_t i = 0; i < exchange.instances.size(); ++i) {
    const P21Instance& instance = exchange.instances[i];
    if (!used[i] && instance.records.size() == 1 && SxfFeatureInstanceIndex(Lower(instance.records[0].keyword)) >= 0)
      ++orphans;
  }
  if (orphans) document->skipped.push_back(std::to_string(orphans) + " 個の要素がどの構造にも属していません");
  return true;
}

bool WriteAp202(const SfcDocument& document, const SfcSink& sink, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  const SfcHeader& h = document.header;
  auto text = [](const std::string& cp932) { return P21Value::String(platform::Cp932ToUtf8(cp932)); };
  auto list = [](P21Value v) { return P21Value::List({std::move(v)}); };
  std::string out;
  P21Writer writer(&out);
  writer.Begin();
  writer.HeaderRecord(P21Record{
      "FILE_DESCRIPTION",
      {list(P21Value::String("SCADEC level" + std::to_string(h.level) + " AP202_mode")), P21Value::String("2;1")}});
  writer.HeaderRecord(P21Record{"FILE_NAME",
                                {text(h.file_name), text(h.time_stamp), list(text(h.author)),
                                 list(text(h.organization)), P21Value::String("SCADEC_API_Ver3.30$$2.0"),
                                 text(h.translator), P21Value::String("")}});
  writer.HeaderRecord(P21Record{"FILE_SCHEMA", {list(P21Value::String("ASSOCIATIVE_DRAUGHTING"))}});
  writer.BeginData();

  // The text goes out in pieces of about this size, each ending after an
  // instance: a large drawing's text is never held whole.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  const std::string write_failed = "ファイルに書き込めません";
  auto pass_on = [&]() {
    if (out.size() < kPiece) return true;
    const bool ok = sink(out);
    out.clear();
    writer = P21Writer(&out);
    return ok;
  };
  std::int64_t id = 0;
  InstanceSink fields(writer);
  std::string why;
  auto instance = [&](const char* name, const auto& value) {
    writer.OpenInstance(++id, Upper(name));
    if (!WriteSxfFields(value, fields, &why)) return false;
    return true;
  };
  for (const SfcTable& table : document.tables) {
    if (!instance(SxfTableInstanceName(table.entry), table.entry)) return fail(why);
    writer.CloseInstance();
    if (!pass_on()) return fail(write_failed);
  }
  for (const SfcAssembly& assembly : document.assemblies) {
    const std::int64_t first = id + 1;
    for (const SxfFeature& feature : assembly.features) {
      if (!instance(SfcInstanceName(feature), feature)) return fail(std::string(FeatureName(feature)) + ": " + why);
      writer.CloseInstance();
      if (!pass_on()) return fail(write_failed);
    }
    const std::int64_t last = id;
    if (!instance(SxfAssemblyInstanceName(assembly.assembly), assembly.assembly)) return fail(why);
    writer.BeginList();
    for (std::int64_t member = first; member <= last; ++member) writer.Reference(member);
    writer.EndList();
    writer.CloseInstance();
    if (!pass_on()) return fail(write_failed);
  }
  writer.End();
  if (!sink(out)) return fail(write_failed);
  return true;
}

bool WriteAp202(const SfcDocument& document, std::string* bytes, std::string* error) {
  std::string all;
  if (!WriteAp202(document, [&](std::string_view piece) { all.append(piece); return true; }, error)) return false;
  *bytes = std::move(all);
  return true;
}

}  // namespace exchange::sxf
