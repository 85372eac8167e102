/*
 * Collects the fonts to offer from Qt's font database and hands them to the text library as its
 * font list. Installed families come first, then Windows faces that an installed family can stand
 * in for. Both go through one helper that drops duplicates and adds the vertical form.
 */
#include "text/qt/qt_font_list.h"

#include <QtCore/QSet>
#include <QtGui/QFontDatabase>

#include "platform/cp932.h"
#include "platform/qt/program_main.h"

namespace text {
namespace {

constexpr std::uint8_t kShiftJisCharset = 128;
constexpr std::uint8_t kFixedPitch = 1, kVariablePitch = 2;

bool WritesJapanese(const QString& family) {
  return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}

FontListEntry EntryFor(const QString& face, const QString& family, bool japanese) {
  FontListEntry entry;
  entry.face = platform::Utf8ToCp932(face.toStdString());
  entry.type = kTrueTypeFontType;
  entry.charset = japanese ? kShiftJisCharset : 0;
  // Pitch is asked of the installed family, since `face` may be a Windows name that a substitute
  // stands in for.
  entry.pitch_and_family = QFontDatabase::isFixedPitch(family) ? kFixedPitch : kVariablePitch;
  return entry;
}

}  // namespace

std::vector<FontListEntry> InstalledFonts() {
  platform::InstallFontSubstitutes();
  std::vector<FontListEntry> fonts;
  QSet<QString> listed;
  auto add = [&](const QString& face, const QString& family) {
    // A face that CP932 cannot hold could not be stored in a drawing.
    std::string cp932;
    if (!platform::TryUtf8ToCp932(face.toStdString(), &cp932) || cp932.empty()) return;
    if (listed.contains(face)) return;
    const bool japanese = WritesJapanese(family);
    listed.insert(face);
    fonts.push_back(EntryFor(face, family, japanese));
    const QString vertical = QLatin1Char('@') + face;
    if (japanese && !listed.contains(vertical)) {
      listed.insert(vertical);
      fonts.push_back(EntryFor(vertical, family, true));
    }
  };
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    // The "@" names are made by `add` itself, for the families that write Japanese.
    if (family.startsWith(QLatin1Char('@'))) continue;
    // Bitmap-only families are not listed, as raster fonts never are.
    if (!QFontDatabase::isScalable(family)) continue;
    add(family, family);
  }
  // Runs after the installed families, so a face that is really installed keeps its own entry.
  for (const platform::WindowsFontSubstitute& windows : platform::WindowsFontSubstitutes()) {
    for (const QString& substitute : windows.substitutes) {
      if (!families.contains(substitute)) continue;
      add(windows.face, substitute);
      // The first installed substitute in the list's order decides the entry.
      break;
    }
  }
  return fonts;
}

int BuildFontList() {
  SetFontList(InstalledFonts());
  return 0;
}

}  // namespace text
