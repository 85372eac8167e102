// A plug-in installed as a user installs one: its shared object and its
// picture in the user's folder of option commands, which only its owner
// may change, its record in the settings, and the popup editor's OK having
// placed it on the option menu's page 3 ("Tools"), whose submenu lists it
// as "1 <name>".
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "journeys/journey_harness.h"

namespace journeys {

struct OptionCommandPlugin {
  std::filesystem::path built;    // the shared object as built
  std::filesystem::path picture;  // its tool picture
  std::string prog_id, name, caption;
};

// Installs it into `folder` (the user's folder of option commands) as
// option command slot 0; gives where its shared object lies.
inline std::filesystem::path InstallOptionCommand(Journey& journey, const std::filesystem::path& folder,
                                                  const OptionCommandPlugin& plugin) {
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  const std::filesystem::path installed = folder / plugin.built.filename();
  std::filesystem::copy_file(plugin.built, installed);
  std::filesystem::copy_file(plugin.picture, folder / plugin.built.filename().replace_extension(".bmp"));
  ::chmod(installed.c_str(), 0755);
  journey.SetSetting("OptionCommand", "nOptionCommand", 1u);
  const std::string record = "OptionCommand\\0";
  journey.SetSetting(record, "ProgID", plugin.prog_id);
  journey.SetSetting(record, "Name", plugin.name);
  journey.SetSetting(record, "Caption", plugin.caption);
  journey.SetSetting(record, "Path", installed.string());
  journey.SetSetting(record, "nID", 34100u);
  journey.SetSetting(record, "nType", 1u);
  journey.SetSetting(record, "nVelOptCmdVer", 0xFFFFFFFFu);
  // Page 2 (the third): its fourth cell holds option command slot 0.
  std::string cells = "0,0,0,10000";
  for (int cell = 4; cell < 20; ++cell) cells += ",0";
  journey.SetSetting("PopupMenu", "2", cells);
  journey.SetSetting("PopupMenu", "PageName2", std::string("Tools"));
  return installed;
}

}  // namespace journeys
