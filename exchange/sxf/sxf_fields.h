// The fields of every SXF table entry, assembly and feature, visited in their
// file order by a form other than SFC (the AP202 form), so each form shares
// one description of what an instance holds and which values fit.
//
// A sink takes the values of a structure being written; a source hands them
// out while one is read. Lists come with their lengths checked against the
// counts that precede them, the same way for every form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sxf/sxf_structures.h"

namespace exchange::sxf {

class SxfFieldSink {
 public:
  virtual void Int(int value) = 0;
  virtual void Real(double value) = 0;
  virtual void Str(std::string_view cp932) = 0;
  virtual void RealList(const double* values, std::size_t count) = 0;
  virtual void IntList(const int* values, std::size_t count) = 0;

 protected:
  ~SxfFieldSink() = default;
};

// Each call takes the next value; false when it is missing or of another
// kind (the reading then fails with a reason of its own).
class SxfFieldSource {
 public:
  virtual bool Int(int* value) = 0;
  virtual bool Real(double* value) = 0;
  virtual bool Str(std::string* cp932) = 0;
  virtual bool RealList(std::vector<double>* values) = 0;
  virtual bool IntList(std::vector<int>* values) = 0;
  // After the last field: whether no value is left over.
  virtual bool AtEnd() = 0;

 protected:
  ~SxfFieldSource() = default;
};

// The values of a structure handed to the sink in order; false with *why when
// a value cannot be written (a non-finite number, lists of unequal length).
bool WriteSxfFields(const SxfTableEntry& entry, SxfFieldSink& sink, std::string* why);
bool WriteSxfFields(const SxfAssembly& assembly, SxfFieldSink& sink, std::string* why);
bool WriteSxfFields(const SxfFeature& feature, SxfFieldSink& sink, std::string* why);

// The structure of variant alternative `index` read from the source; false
// with *why when a value is missing, of the wrong kind or out of range.
bool ReadSxfFields(std::size_t index, SxfFieldSource& source, SxfTableEntry* entry, std::string* why);
bool ReadSxfFields(std::size_t index, SxfFieldSource& source, SxfAssembly* assembly, std::string* why);
bool ReadSxfFields(std::size_t index, SxfFieldSource& source, SxfFeature* feature, std::string* why);

// The instance names of the structures (lower case, as the SFC form writes
// them), indexed like the variants; -1 from the lookups for another name.
const char* SxfTableInstanceName(const SxfTableEntry& entry);
const char* SxfAssemblyInstanceName(const SxfAssembly& assembly);
int SxfTableInstanceIndex(std::string_view lower_name);
int SxfAssemblyInstanceIndex(std::string_view lower_name);
int SxfFeatureInstanceIndex(std::string_view lower_name);

}  // namespace exchange::sxf
