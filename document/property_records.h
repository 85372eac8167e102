// User-defined properties of a drawing, stored as property records.
//
// A property (owner, name, kind, value) lives in the drawing as one
// OBJ_PROPERTY primitive, so it is saved, copied and undone with the
// drawing: a head record with kind, flag, reference number, value length and
// owner, then continuation records that carry the name and the value, 48
// bytes each. The drawing's own properties have the owner
// "VELMOR_SYSTEM_DRAWING_PSET"; the program's lists about them (their order,
// the names offered for new ones) the owner "VELMOR_SYSTEM".
//
// All strings here are the records' own CP932 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {

using geometry::PrimitiveRecord;

enum PropertyKind : std::uint8_t {
  kPropertyString = 0,
  kPropertyNumber = 1,
  kPropertyDate = 2,
  kPropertyYesNo = 3,
  kPropertyBytes = 4,
};

inline constexpr std::string_view kDrawingPropertyOwner = "VELMOR_SYSTEM_DRAWING_PSET";
inline constexpr std::string_view kSystemPropertyOwner = "VELMOR_SYSTEM";
inline constexpr std::string_view kPropertyListName = "PSET_LIST";
inline constexpr std::string_view kOfferedNamesName = "DEF_PSET";
// The names offered for new properties when a drawing has no "DEF_PSET" (UTF-8).
inline constexpr std::string_view kDefaultOfferedPropertyNames =
    "図面名称,図面番号,工事名称,作成者,管理者,会社名,分類,キーワード";

// Head-record fields of OBJ_PROPERTY.
namespace property_fields {
inline constexpr geometry::RecordField<std::uint8_t> propertyid{0, 16}, propertyflag{0, 17};
inline constexpr geometry::RecordField<std::uint16_t> refno{0, 20}, nbytes{0, 22};
inline constexpr geometry::RecordText owner{0, 32, 32};
inline constexpr int kPayloadOffset = 16;
inline constexpr int kPayloadBytesPerRecord = 48;
inline constexpr std::size_t kMaxOwnerLength = 31;
}  // namespace property_fields

// One property in memory. Copies duplicate the value bytes.
class PropertySetItem {
 public:
  PropertySetItem() = default;
  PropertySetItem(const PropertySetItem&) = default;
  PropertySetItem& operator=(const PropertySetItem&) = default;
  virtual ~PropertySetItem() = default;

  void Clear() { *this = PropertySetItem(); }
  void Copy(const PropertySetItem& other) { *this = other; }
  // Replaces the value bytes (kind 4) by a copy of `length` bytes, followed
  // by 16 spare zero bytes; none when `bytes` is null.
  void SetData(const std::uint8_t* bytes, std::uint32_t length);
  const std::uint8_t* data() const { return data_.empty() ? nullptr : data_.data(); }

  std::uint8_t kind = kPropertyString;
  std::uint8_t flag = 0;
  std::string owner;
  std::string name;
  std::string value;
  std::uint32_t data_length = 0;
  int refno = 0;
  int extra = 0;  // not stored in the record
  int order = 0;  // position in the list it was edited in; not stored

 private:
  std::vector<std::uint8_t> data_;
};

using PropertySetItemArray = std::vector<PropertySetItem>;

// Index of the first OBJ_PROPERTY from `start` whose owner equals `owner`
// (ASCII case ignored), or -1. Walks whole primitives without entering
// packages and without a liveness test.
int FindPropertyRecord(const PrimitiveRecord* records, int used_count, std::string_view owner,
                       int start);
// The same, further requiring the property's name to equal `name`.
int FindPropertyRecordWithValue(const PrimitiveRecord* records, int used_count,
                                std::string_view owner, std::string_view name, int start);

// Copies the payload of the property whose head is `head` (of which
// `available` records can be read) into `buffer`, zeroed first to its whole
// `size`. 0, or -1 for a null buffer.
int ReadPropertyPayload(const PrimitiveRecord* head, int available, std::uint8_t* buffer,
                        std::size_t size);
// Fills `item` from the property record: 1, or 0 when it is not a property.
// Never reads past the record's own payload, whatever its value length says.
int ReadPropertyRecord(const PrimitiveRecord* head, int available, PropertySetItem* item);

// The records of one property, built in the given attributes: N = (length of
// name + L) / 48 + 2, where L is `nbytes` for kind 4 and the string's length
// with its terminating zero otherwise. `value` holds the raw bytes (kind 4,
// at least `nbytes` of them) or the string. Empty on refusal: an owner
// longer than 31 bytes, too few value bytes, or a property too long for the
// record count.
std::vector<PrimitiveRecord> MakePropertyRecords(const PrimitiveRecord& attributes,
                                                 std::string_view owner, std::uint8_t kind,
                                                 std::uint8_t flag, std::string_view name,
                                                 std::string_view value, std::uint16_t nbytes,
                                                 std::uint16_t refno);

class COrvaneDoc;

// The drawing's user-defined properties for the settings sheet: first those
// that "PSET_LIST" names, in its order, then the rest in array order; raw
// byte properties are not listed.
PropertySetItemArray LoadDrawingPropertySet(const COrvaneDoc& doc);
// Stores the edited set: "PSET_LIST" in the edited order, each property, and
// removes stored properties the edited set no longer holds. Raw byte
// properties, which the sheet never shows, are kept.
void StoreDrawingPropertySet(COrvaneDoc& doc, const PropertySetItemArray& edited,
                             bool undoable = false);
// The names offered for new properties: "DEF_PSET" split at ",", or the
// default list (CP932).
std::vector<std::string> OfferedPropertyNames(const COrvaneDoc& doc);

}  // namespace document
