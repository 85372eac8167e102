/*
 * One table row per manual supplies its settings key, default file name and message number, so
 * finding, storing and reporting a manual use the same entry.
 */
#include "app/help_files.h"

#include "platform/paths.h"
#include "platform/settings_store.h"

namespace {

struct ManualRow {
  const char* setting;
  const char* file;
  int missing_message;
};

const ManualRow& Row(Manual manual) {
  // Rows follow the order of Manual's enumerators, whose value is the index: kReference is 1 and
  // gives x4ref.pdf. A new enumerator needs its row at the same place.
  static const ManualRow kRows[] = {{"HelpFileUsers", "x4user.pdf", 49100},
                                    {"HelpFileRef", "x4ref.pdf", 49101},
                                    {"HelpFileOpt", "x4opt.pdf", 49103}};
  return kRows[static_cast<int>(manual)];
}

}  // namespace

std::filesystem::path DefaultManualPath(Manual manual, const std::filesystem::path& program_folder) {
  return program_folder / "pdf" / Row(manual).file;
}

std::filesystem::path ManualPath(Manual manual, const platform::Profile& profile,
                                 const std::filesystem::path& program_folder) {
  const std::string stored = profile.GetString("General", Row(manual).setting);
  if (!stored.empty()) {
    // A stored path the mapper cannot turn into a local one falls through to the default, as an
    // empty setting does.
    if (auto local = platform::DefaultPathMapper().ToLocal(stored, program_folder)) return *local;
  }
  return DefaultManualPath(manual, program_folder);
}

void StoreManualPath(Manual manual, platform::Profile& profile, const std::filesystem::path& path) {
  // Kept in the mapper's stored form, which ManualPath converts back with ToLocal.
  profile.WriteString("General", Row(manual).setting, platform::DefaultPathMapper().ToStored(path));
}

int ManualMissingMessage(Manual manual) { return Row(manual).missing_message; }

std::string HelpUrl(const platform::Profile& profile) {
  return profile.GetString("General", "HelpURL");
}

std::filesystem::path BatchConverterPath(const std::filesystem::path& program_folder) {
  return program_folder / "gav" / "gavconv";
}
