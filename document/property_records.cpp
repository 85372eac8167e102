/*
 * Converts properties between PropertySetItem objects and runs of fixed-size records, and keeps a
 * drawing's property set in step with an edited list. In the payload the name comes first, then a
 * zero, then the value, so a search by name can stop at the first string. Reading trusts neither
 * the record count nor the value length and limits both to what is there. Storing deletes matches
 * by owner and name before adding the new records. The set functions build on these operations and
 * use a separate list property to remember the order of names.
 */
#include "document/property_records.h"

#include <algorithm>
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"

namespace document {
namespace {

namespace pf = property_fields;

// The payload of a property: the bytes of its continuation records, never
// more than the records that can be read.
std::string PayloadOf(const PrimitiveRecord* head, int available) {
  // The smaller count wins: a head that claims 3 records when 2 can be read yields one
  // continuation, 48 bytes. The head itself adds nothing to the payload.
  const int records = std::min<int>(head->nrec(), available);
  std::string payload;
  for (int i = 1; i < records; ++i)
    payload.append(reinterpret_cast<const char*>(head[i].bytes + pf::kPayloadOffset),
                   pf::kPayloadBytesPerRecord);
  return payload;
}

// The zero-terminated string at `pos`, cut at the payload's end.
std::string_view StringAt(std::string_view payload, std::size_t pos) {
  // The result is a view into the payload, so the payload must live as long as it is used.
  if (pos >= payload.size()) return {};
  const std::size_t end = payload.find('\0', pos);
  return payload.substr(pos, (end == std::string_view::npos ? payload.size() : end) - pos);
}

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Splitting by bytes cannot cut a character in two, because the comma's byte value does not occur
// as the second byte of a CP932 character.
std::vector<std::string> SplitAtComma(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The test includes the end position, so "a,b," gives three parts, the last one empty, and an
  // empty text gives one empty part.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// The source must not point into this item's own buffer, which is emptied first.
void PropertySetItem::SetData(const std::uint8_t* bytes, std::uint32_t length) {
  data_.clear();
  data_length = 0;
  if (!bytes) return;
  data_.assign(bytes, bytes + length);
  // The spare bytes are not counted in data_length. They also keep data() non-null for a value of
  // length 0, which AddProperty needs in order to accept an empty byte value.
  data_.resize(static_cast<std::size_t>(length) + 16, 0);  // spare zero bytes
  data_length = length;
}

int FindPropertyRecord(const PrimitiveRecord* records, int used_count, std::string_view owner,
                       int start) {
  if (!records) return -1;
  // To go on after a hit, callers pass the found index plus 1 as the new start.
  for (const geometry::PrimitiveSpan p : geometry::WalkPrimitives(records, used_count, start)) {
    const PrimitiveRecord* head = records + p.index;
    if (head->type() == geometry::OBJ_PROPERTY &&
        platform::EqualsCp932NoCase(geometry::GetText(head, pf::owner), owner))
      return p.index;
  }
  return -1;
}

int FindPropertyRecordWithValue(const PrimitiveRecord* records, int used_count,
                                std::string_view owner, std::string_view name, int start) {
  if (!records) return -1;
  for (const geometry::PrimitiveSpan p : geometry::WalkPrimitives(records, used_count, start)) {
    const PrimitiveRecord* head = records + p.index;
    if (head->type() != geometry::OBJ_PROPERTY ||
        !platform::EqualsCp932NoCase(geometry::GetText(head, pf::owner), owner))
      continue;
    // The walk's span limits the payload here, so the name is not read from a following primitive.
    const std::string payload = PayloadOf(head, p.count);
    if (platform::EqualsCp932NoCase(StringAt(payload, 0), name)) return p.index;
  }
  return -1;
}

int ReadPropertyPayload(const PrimitiveRecord* head, int available, std::uint8_t* buffer,
                        std::size_t size) {
  if (!buffer) return -1;
  // Clearing first means a null head still leaves defined contents, and a 48-byte payload in a
  // 64-byte buffer is followed by 16 zeros. A payload that fills the buffer leaves no closing
  // zero.
  std::memset(buffer, 0, size);
  if (!head) return 0;
  const std::string payload = PayloadOf(head, available);
  std::memcpy(buffer, payload.data(), std::min(size, payload.size()));
  return 0;
}

int ReadPropertyRecord(const PrimitiveRecord* head, int available, PropertySetItem* item) {
  if (!head || !item) return 0;
  // Cleared before the type test, so a record of another type leaves a blank item and not the
  // values of an earlier read.
  item->Clear();
  if (head->type() != geometry::OBJ_PROPERTY) return 0;
  item->kind = geometry::Get(head, pf::propertyid);
  item->flag = geometry::Get(head, pf::propertyflag);
  item->refno = geometry::Get(head, pf::refno);
  const std::uint16_t nbytes = geometry::Get(head, pf::nbytes);
  item->owner = geometry::GetText(head, pf::owner);
  const std::string payload = PayloadOf(head, available);
  const std::string_view name = StringAt(payload, 0);
  item->name = std::string(name);
  // The value starts behind the name's zero: a 4-byte name puts it at 5. A name that runs to the
  // payload's end without a zero would give a position one too far, at which substr throws, hence
  // the limit.
  const std::size_t value_at = std::min(payload.size(), name.size() + 1);
  const std::string_view rest = std::string_view(payload).substr(value_at);
  // Raw bytes may contain zeros, so only the length ends them. Text ends at the length or at its
  // first zero, whichever comes first.
  if (item->kind == kPropertyBytes) {
    const std::string_view bytes = rest.substr(0, nbytes);
    item->SetData(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                  static_cast<std::uint32_t>(bytes.size()));
  } else {
    item->value = std::string(UpToZero(rest.substr(0, nbytes)));
    // Keeps the length as stored, which for text normally counts the closing zero and so can
    // exceed value.size().
    item->data_length = nbytes;
  }
  return 1;
}

std::vector<PrimitiveRecord> MakePropertyRecords(const PrimitiveRecord& attributes,
                                                 std::string_view owner, std::uint8_t kind,
                                                 std::uint8_t flag, std::string_view name,
                                                 std::string_view value, std::uint16_t nbytes,
                                                 std::uint16_t refno) {
  // Readers stop at the first zero, so anything behind one is dropped here and the sizes below
  // match what will be read back.
  owner = UpToZero(owner);
  name = UpToZero(name);
  // An owner that does not fit its field would be cut into another owner.
  if (owner.size() > pf::kMaxOwnerLength) return {};
  std::string_view stored_value;
  if (kind == kPropertyBytes) {
    if (value.size() < nbytes) return {};
    stored_value = value.substr(0, nbytes);
  } else {
    stored_value = UpToZero(value);
  }
  const std::size_t value_length =
      kind == kPropertyBytes ? stored_value.size() : stored_value.size() + 1;
  // The division leaves room for the zero after the name as well. Name and value of 47 bytes
  // together give 2 records, with 48 payload bytes for 47 + 1; 48 bytes together give 3 records.
  const std::size_t count =
      (name.size() + value_length) / pf::kPayloadBytesPerRecord + 2;
  // The record count is stored in 16 bits; a larger one would wrap and describe a shorter
  // primitive.
  if (count > 0xFFFF) return {};
  std::vector<PrimitiveRecord> records(count);
  PrimitiveRecord& head = records[0];
  head = geometry::ZeroRecord();
  head.set_attr(attributes.attr());
  head.set_color(attributes.color());
  head.set_ltype(attributes.ltype());
  head.set_width(attributes.width());
  head.set_material(attributes.material());
  head.set_group(attributes.group());
  head.set_type(geometry::OBJ_PROPERTY);
  head.set_nrec(static_cast<std::uint16_t>(count));
  geometry::Set(&head, pf::propertyid, kind);
  geometry::Set(&head, pf::propertyflag, flag);
  geometry::Set(&head, pf::refno, refno);
  // For text this is the caller's number, not one measured here. ReadPropertyRecord cuts the value
  // to it, so it must cover at least the whole string.
  geometry::Set(&head, pf::nbytes, nbytes);
  geometry::SetText(&head, pf::owner, owner);
  // Filled with zeros beforehand, so the zeros after the name and after a text value need no
  // writing.
  std::string payload(count * pf::kPayloadBytesPerRecord, '\0');
  payload.replace(0, name.size(), name);
  payload.replace(name.size() + 1, stored_value.size(), stored_value);
  for (std::size_t i = 1; i < count; ++i) {
    // The payload sits behind the first 16 bytes of a continuation record, which leaves the type
    // field there intact.
    records[i].set_type(geometry::CMARK);
    std::memcpy(records[i].bytes + pf::kPayloadOffset,
                payload.data() + (i - 1) * pf::kPayloadBytesPerRecord,
                pf::kPayloadBytesPerRecord);
  }
  return records;
}

// --- The document's property operations ----------------------------------

int COrvaneDoc::FindProperty(std::string_view owner, int start) const {
  return FindPropertyRecord(records(), used_count(), owner, start);
}

int COrvaneDoc::FindPropertyWithValue(std::string_view owner, std::string_view name,
                                      int start) const {
  return FindPropertyRecordWithValue(records(), used_count(), owner, name, start);
}

int COrvaneDoc::ReadProperty(int index, PropertySetItem* item) const {
  if (index < 0 || index >= used_count()) return 0;
  // Everything up to the end of the used records may be read; the head's own count then narrows
  // it.
  const int available = used_count() - index;
  return ReadPropertyRecord(RecordAt(index), available, item);
}

int COrvaneDoc::AddPropertyRecords(std::string_view owner, std::uint8_t kind, std::uint8_t flag,
                                   std::string_view name, std::string_view value,
                                   std::uint16_t nbytes, std::uint16_t refno) {
  PrimitiveRecord attributes = geometry::ZeroRecord();
  GetCurrentAttributes(&attributes);
  const std::vector<PrimitiveRecord> made =
      MakePropertyRecords(attributes, owner, kind, flag, name, value, nbytes, refno);
  // An empty vector means that the property was refused, so the drawing is not touched.
  if (made.empty()) return -1;
  return AddPrimitive(static_cast<int>(made.size()), made.data());
}

int COrvaneDoc::AddProperty(const PropertySetItem& item) {
  // The length field has 16 bits: 65536 would be stored as 0.
  if (item.data_length > 0xFFFF) return -1;
  const auto nbytes = static_cast<std::uint16_t>(item.data_length);
  // For text kinds data_length must be set along with value, since it becomes the stored length
  // that limits the value on reading.
  std::string_view value = item.value;
  if (item.kind == kPropertyBytes) {
    if (!item.data()) return -1;
    value = std::string_view(reinterpret_cast<const char*>(item.data()), item.data_length);
  }
  return AddPropertyRecords(item.owner, item.kind, item.flag, item.name, value, nbytes,
                            static_cast<std::uint16_t>(item.refno));
}

void COrvaneDoc::DeleteProperty(std::string_view owner, std::string_view name, bool undoable) {
  // Goes on after the first hit, so duplicates with the same owner and name go too.
  for (int index = FindPropertyWithValue(owner, name, 0); index >= 0;
       index = FindPropertyWithValue(owner, name, index + 1)) {
    PrimitiveRecord* head = RecordAt(index);
    // At least 1, so a head with a record count of 0 is still cleared, and at most what remains up
    // to the end of the used records.
    const int count = std::max(1, std::min<int>(head->nrec(), used_count() - index));
    if (undoable) {
      DeletePrimitive(index, 1);
    } else {
      // The continuation records are blanked with the head, so none stays behind without its
      // owner. The slots keep their places and the search index stays valid.
      for (int i = 0; i < count; ++i) head[i].set_type(0);
    }
  }
}

int COrvaneDoc::StoreProperty(const PropertySetItem& item, bool undoable) {
  // Deleting must come first: the new record has the same owner and name and would otherwise be
  // deleted with the old one.
  DeleteProperty(item.owner, item.name, undoable);
  const int index = AddProperty(item);
  // Undo takes the new record back together with the replaced one.
  if (index >= 0 && undoable) MarkPrimitiveCreated(index, 1);
  return index;
}

// --- The drawing's property set -------------------------------------------

PropertySetItemArray LoadDrawingPropertySet(const COrvaneDoc& doc) {
  std::vector<std::string> order;
  PropertySetItem item;
  const int list = doc.FindPropertyWithValue(kSystemPropertyOwner, kPropertyListName, 0);
  if (list >= 0 && doc.ReadProperty(list, &item) && item.kind != kPropertyBytes)
    order = SplitAtComma(item.value);

  PropertySetItemArray read;
  // Collected in array order, which is also the order of the properties the list does not name.
  for (int index = doc.FindProperty(kDrawingPropertyOwner, 0); index >= 0;
       index = doc.FindProperty(kDrawingPropertyOwner, index + 1)) {
    if (doc.ReadProperty(index, &item) && item.kind != kPropertyBytes) read.push_back(item);
  }

  PropertySetItemArray result;
  std::vector<bool> taken(read.size(), false);
  // With the list "B,A" and stored A, B, C the result is B, A, C. A listed name without a property
  // is passed over, and taken keeps a property from appearing twice when its name is listed twice.
  for (const std::string& name : order) {
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (!taken[i] && read[i].name == name) {
        taken[i] = true;
        result.push_back(read[i]);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < read.size(); ++i)
    if (!taken[i]) result.push_back(read[i]);
  return result;
}

void StoreDrawingPropertySet(COrvaneDoc& doc, const PropertySetItemArray& edited,
                             bool undoable) {
  // Done before the searches below, so that the indices they return refer to the compacted array.
  doc.Compact();
  // A snapshot from before the edit. Names found in the edited set are struck off, and what
  // remains at the end is what the user removed.
  PropertySetItemArray stored;
  PropertySetItem item;
  for (int index = doc.FindProperty(kDrawingPropertyOwner, 0); index >= 0;
       index = doc.FindProperty(kDrawingPropertyOwner, index + 1)) {
    if (doc.ReadProperty(index, &item)) stored.push_back(item);
  }

  if (edited.empty()) {
    doc.DeleteProperty(kSystemPropertyOwner, kPropertyListName, false);
  } else {
    std::string names;
    for (std::size_t i = 0; i < edited.size(); ++i) {
      if (i) names.push_back(',');
      names += edited[i].name;
    }
    PropertySetItem list;
    list.owner = std::string(kSystemPropertyOwner);
    list.name = std::string(kPropertyListName);
    list.kind = kPropertyString;
    list.value = names;
    // Counts the closing zero: the list "B,A" has length 4.
    list.data_length = static_cast<std::uint32_t>(names.size() + 1);
    if (doc.StoreProperty(list, undoable) >= 0) doc.SetModifiedFlag();
    // Taken by copy, because a missing owner is filled in without changing the caller's set.
    for (PropertySetItem property : edited) {
      if (property.owner.empty()) property.owner = std::string(kDrawingPropertyOwner);
      if (doc.StoreProperty(property, undoable) >= 0) doc.SetModifiedFlag();
      // Compares without regard to ASCII case, as DeleteProperty does. If "Title" became "TITLE"
      // and the old entry stayed in the snapshot, the last loop would delete the property just
      // stored.
      stored.erase(std::remove_if(stored.begin(), stored.end(),
                                  [&](const PropertySetItem& s) {
                                    return platform::EqualsCp932NoCase(s.name, property.name);
                                  }),
                   stored.end());
    }
  }
  for (const PropertySetItem& left : stored) {
    // The sheet never shows raw byte properties, so their absence from the
    // edited set says nothing about them: keep them.
    if (left.kind == kPropertyBytes) continue;
    doc.DeleteProperty(left.owner, left.name, false);
  }
}

std::vector<std::string> OfferedPropertyNames(const COrvaneDoc& doc) {
  PropertySetItem item;
  const int index = doc.FindPropertyWithValue(kSystemPropertyOwner, kOfferedNamesName, 0);
  // A list stored as raw bytes leaves value empty, so it is passed over in favour of the default
  // names.
  if (index >= 0 && doc.ReadProperty(index, &item) && item.kind != kPropertyBytes)
    return SplitAtComma(item.value);
  // The default is written in UTF-8, while names in records are CP932, so it is converted before
  // it is split.
  return SplitAtComma(platform::Utf8ToCp932(kDefaultOfferedPropertyNames));
}

}  // namespace document
