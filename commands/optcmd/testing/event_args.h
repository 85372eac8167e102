// The arguments of one event as a plug-in passes them, for tests: values
// by reference, strings program-allocated (the program may replace them),
// fired through the host record of a harness's running plug-in.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/optcmd/testing/optcmd_harness.h"

namespace command::optcmd::testing {

// One event's arguments, owned here; strings are program-allocated as a
// plug-in's would be, so the program may replace them.
class Args {
 public:
  Args() = default;
  Args(const Args&) = delete;
  ~Args() {
    for (char*& s : strings_) std::free(s);
  }
  Args& I2(std::int16_t v) { return Add(ORV_OPTCMD_I2, v); }
  Args& I4(std::int32_t v) { return Add(ORV_OPTCMD_I4, v); }
  Args& R8(double v) { return Add(ORV_OPTCMD_R8, v); }
  Args& Str(const std::string& text) {
    strings_.push_back(strdup(text.c_str()));
    slots_.push_back({ORV_OPTCMD_STR, static_cast<int>(strings_.size()) - 1});
    return *this;
  }
  std::int16_t i2(int i) const { return static_cast<std::int16_t>(values_[slots_[i].at]); }
  std::int32_t i4(int i) const { return static_cast<std::int32_t>(values_[slots_[i].at]); }
  double r8(int i) const { return reals_[slots_[i].at]; }
  std::string str(int i) const { return strings_[slots_[i].at]; }

  std::int32_t Fire(OptionCommandHarness& run, std::int32_t dispid) {
    std::vector<std::int16_t> shorts(values_.size());
    std::vector<std::int32_t> ints(values_.size());
    std::vector<OrvOptCmdArg> list;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      const Slot& s = slots_[k];
      void* p = nullptr;
      switch (s.type) {
        case ORV_OPTCMD_I2: shorts[s.at] = static_cast<std::int16_t>(values_[s.at]); p = &shorts[s.at]; break;
        case ORV_OPTCMD_I4: ints[s.at] = static_cast<std::int32_t>(values_[s.at]); p = &ints[s.at]; break;
        case ORV_OPTCMD_R8: p = &reals_[s.at]; break;
        default: p = &strings_[s.at]; break;
      }
      list.push_back({s.type, 0, p});
    }
    OrvOptCmdHost* host = run.command().session().host();
    const std::int32_t status = host->fire(host, dispid, list.data(), static_cast<std::int32_t>(list.size()));
    for (const Slot& s : slots_) {
      if (s.type == ORV_OPTCMD_I2) values_[s.at] = shorts[s.at];
      if (s.type == ORV_OPTCMD_I4) values_[s.at] = ints[s.at];
    }
    return status;
  }

 private:
  struct Slot {
    std::int32_t type;
    int at;
  };
  Args& Add(std::int32_t type, double v) {
    if (type == ORV_OPTCMD_R8) {
      reals_.push_back(v);
      slots_.push_back({type, static_cast<int>(reals_.size()) - 1});
    } else {
      values_.push_back(static_cast<std::int64_t>(v));
      slots_.push_back({type, static_cast<int>(values_.size()) - 1});
    }
    return *this;
  }
  std::vector<Slot> slots_;
  std::vector<std::int64_t> values_;
  std::vector<double> reals_;
  std::vector<char*> strings_;
};

}  // namespace command::optcmd::testing
