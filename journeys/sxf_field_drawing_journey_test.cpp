// A drawing from the field, written by the SXF common library in both of its
// forms (D0LS004Z.SFC, D0LS004Z.P21: one drawing of two partial drawings
// placed at 1:20 and 1:10 on an A1 sheet), opened through the real window:
// the file menu's open dialog with the name typed, the SXF read dialog
// answered. EXTENTS shows it: the view's ink lies where a rendering of the
// file's own lines, made here, puts ink. Saved as a plain native drawing
// and read back by the independent reader, it holds every text string of
// the file and lines at the file's own end points. The read dialog's
// choices for partial drawings: exploded onto the sheet, or kept as drawing
// files of their own placed by symbol references.
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "exchange/sxf/sxf_settings.h"
#include "fileio/document_file.h"
#include "geometry/linked_file_paths.h"
#include "geometry/primitive_record.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path Sample(const char* name) { return std::filesystem::path(ORV_SXF_FIXTURES) / name; }

// The drawing as the SFC file's feature lines give it, read here with a
// plain scan: the lines of each partial drawing in its own millimetres with
// the scale it is placed at, and every text's string. (The P21 file is the
// same drawing; the format's tests hold the two readings to each other.)
struct FileDrawing {
  struct Line {
    double x1, y1, x2, y2;
    double scale;        // of the partial drawing holding it (1 on the sheet)
    std::string figure;  // the partial drawing's name (UTF-8), empty on the sheet
  };
  std::vector<Line> lines;
  std::vector<std::string> texts;  // UTF-8, sorted
};

FileDrawing ScanFile() {
  const std::string text = FileText(Sample("D0LS004Z.SFC"));
  FileDrawing drawing;
  const std::regex feature(R"(/\*SXF\r?\n#\d+ = (\w+)\((.*)\)\r?\n)");
  const std::regex line(R"(^'[^']*','[^']*','[^']*','[^']*','([-0-9.]+)','([-0-9.]+)','([-0-9.]+)','([-0-9.]+)'$)");
  const std::regex string(R"(^'[^']*','[^']*','[^']*',\\'(.*?)\\',)");
  // A label's text: after its attributes, vertices, arrow, text flag 1 and font.
  const std::regex label(R"(^(?:'[^']*',){5}'\([^)]*\)','\([^)]*\)',(?:'[^']*',){2}'1','[^']*',\\'(.+?)\\',)");
  const std::regex figure(R"(^\\'(.*)\\','1'$)");
  const std::regex locate(R"(^'[^']*',\\'(.*)\\','[-0-9.]+','[-0-9.]+','[-0-9.]+','([-0-9.]+)','[-0-9.]+'$)");
  // The features of a figure stand before its closing instance; the
  // placements come after every figure.
  std::vector<FileDrawing::Line> open;
  std::map<std::string, std::vector<FileDrawing::Line>> figures;
  std::map<std::string, double> scales;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), feature); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1], args = (*it)[2];
    std::smatch m;
    if (name == "line_feature" && std::regex_match(args, m, line))
      open.push_back({platform::ParseDouble(m[1].str()), platform::ParseDouble(m[2].str()),
                      platform::ParseDouble(m[3].str()), platform::ParseDouble(m[4].str()), 1});
    else if ((name == "text_string_feature" && std::regex_search(args, m, string)) ||
             (name == "label_feature" && std::regex_search(args, m, label)))
      drawing.texts.push_back(platform::Cp932ToUtf8(m[1].str()));
    else if (name == "sfig_org_feature" && std::regex_match(args, m, figure))
      figures[m[1]] = std::move(open), open.clear();
    else if (name == "sfig_org_feature" || name == "composite_curve_org_feature")
      open.clear();
    else if (name == "sfig_locate_feature" && std::regex_match(args, m, locate))
      scales[m[1]] = platform::ParseDouble(m[2].str());
  }
  for (auto& [name, lines] : figures)
    for (FileDrawing::Line l : lines) {
      l.scale = scales.count(name) ? scales[name] : 1;
      l.figure = platform::Cp932ToUtf8(name);
      drawing.lines.push_back(l);
    }
  for (FileDrawing::Line l : open) drawing.lines.push_back(l);  // the sheet's own
  std::sort(drawing.texts.begin(), drawing.texts.end());
  return drawing;
}

// Where a file line's end lies in the opened drawing: the partial drawings
// go onto the sheet at their scales, and the sheet takes the first one's
// (the saved drawing's scale), so a point of the sheet in millimetres is
// that over the drawing's scale.
std::array<double, 2> InDrawing(double x, double y, double line_scale, double drawing_scale) {
  return {x * line_scale / drawing_scale, y * line_scale / drawing_scale};
}

// ファイル/開く with the file's bare name typed and Return, then the SXF read
// dialog (titled with the file's name) with the controls of `choices`
// clicked in turn and OK; no message follows (nothing of the file is left
// out).
void OpenThroughTheFileMenu(Journey& journey, const std::filesystem::path& file, std::vector<int> choices = {}) {
  const QString name = QString::fromStdString(file.filename().string());
  QString read_title;
  journey.AnswerNextDialog([name](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, name); });
  journey.AnswerNextDialog([&journey, &read_title, choices](QWidget* dialog) {
    read_title = dialog->windowTitle();
    for (const int choice : choices) journeys::ClickControl(journey, choice);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog or the SXF read dialog did not show; shown: "
                                      << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(read_title, QStringLiteral("SXF読み込み:") + name);
  ASSERT_TRUE(journeys::DialogsClosed(journey))
      << "a dialog stays (a message of what was not read?): " << journey.ActiveDialogTitle().toStdString();
  ASSERT_EQ(journey.DrawingPath(), file);
}

std::vector<std::string> PlainTexts(const journeys::IndependentDrawing& saved) {
  std::vector<std::string> texts;
  for (const journeys::SavedText& t : saved.texts)
    if (!t.numeric) texts.push_back(t.string);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The two sorted lists of strings hold the same, as the strings that only
// one of them holds show.
void ExpectSameStrings(const std::vector<std::string>& saved, const std::vector<std::string>& file) {
  std::vector<std::string> only_saved, only_file;
  std::set_difference(saved.begin(), saved.end(), file.begin(), file.end(), std::back_inserter(only_saved));
  std::set_difference(file.begin(), file.end(), saved.begin(), saved.end(), std::back_inserter(only_file));
  EXPECT_EQ(only_saved, std::vector<std::string>{}) << "texts saved that the file does not hold";
  EXPECT_EQ(only_file, std::vector<std::string>{}) << "texts of the file not saved";
}

// The view's ink against the file's lines drawn here at the places the view
// maps their ends to, on a coarse raster of cells: nearly every cell the
// file's lines cross shows ink, and the ink is the drawing's, not a view
// full of it.
void ExpectInkOfTheFileLines(Journey& journey, const FileDrawing& file, double drawing_scale) {
  const QImage view = journey.ViewPicture().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(view.isNull());
  const double ratio = view.devicePixelRatio();
  QImage expected(view.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.setPen(QPen(Qt::black, 1));
    for (const FileDrawing::Line& l : file.lines) {
      const auto a = InDrawing(l.x1, l.y1, l.scale, drawing_scale), b = InDrawing(l.x2, l.y2, l.scale, drawing_scale);
      int ax, ay, bx, by;
      journey.ViewPixel({a[0], a[1]}, &ax, &ay);
      journey.ViewPixel({b[0], b[1]}, &bx, &by);
      painter.drawLine(QPointF(ax * ratio, ay * ratio), QPointF(bx * ratio, by * ratio));
    }
  }
  // The background: the colour most of the view's border has.
  std::map<QRgb, int> border;
  for (int x = 0; x < view.width(); x += 3) ++border[view.pixel(x, 0)], ++border[view.pixel(x, view.height() - 1)];
  const QRgb background =
      std::max_element(border.begin(), border.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  constexpr int kCell = 12;
  // A cell shows ink when a pixel of it or of the cells around it does:
  // the view's lines are a pixel off the rendering here and there.
  const int columns = (view.width() + kCell - 1) / kCell, rows = (view.height() + kCell - 1) / kCell;
  std::vector<char> inked(static_cast<std::size_t>(columns * rows)), wanted(inked.size());
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x) {
      const std::size_t cell = static_cast<std::size_t>((y / kCell) * columns + x / kCell);
      if (view.pixel(x, y) != background) inked[cell] = 1;
      if (expected.pixel(x, y) != qRgb(255, 255, 255)) wanted[cell] = 1;
    }
  int wanted_cells = 0, shown = 0, inked_cells = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r * columns + c);
      inked_cells += inked[cell];
      if (!wanted[cell]) continue;
      ++wanted_cells;
      bool near = false;
      for (int dr = -1; dr <= 1 && !near; ++dr)
        for (int dc = -1; dc <= 1 && !near; ++dc) {
          const int rr = r + dr, cc = c + dc;
          near = rr >= 0 && cc >= 0 && rr < rows && cc < columns && inked[static_cast<std::size_t>(rr * columns + cc)];
        }
      shown += near;
    }
  ASSERT_GT(wanted_cells, columns * rows / 20) << "the file's lines fill little of the view after EXTENTS";
  EXPECT_GE(shown, wanted_cells * 97 / 100) << shown << " of " << wanted_cells << " cells of the file's lines show ink";
  EXPECT_LT(inked_cells, columns * rows * 9 / 10) << "ink all over the view";
}

// The saved drawing holds the file's lines at their own end points (every
// tenth of them, taken across both partial drawings and the sheet).
void ExpectLinesOfTheFile(const journeys::IndependentDrawing& saved, const FileDrawing& file) {
  ASSERT_GT(saved.scale, 0);
  int checked = 0;
  for (std::size_t i = 0; i < file.lines.size(); i += 10, ++checked) {
    const FileDrawing::Line& l = file.lines[i];
    const auto a = InDrawing(l.x1, l.y1, l.scale, saved.scale), b = InDrawing(l.x2, l.y2, l.scale, saved.scale);
    EXPECT_TRUE(saved.HoldsLine(a, b, 1e-3)) << "no line from " << a[0] << ", " << a[1] << " to " << b[0] << ", "
                                             << b[1] << " (file line " << i << ")";
  }
  EXPECT_GT(checked, 50);
}

// The live document of the active drawing window.
const document::COrvaneDoc& Shown(const Journey& journey) { return journey.view()->document(); }

// The files the drawing's symbol references lead to from the drawing's
// folder, as the program finds them (an empty path for a reference whose
// file is not found so).
std::vector<std::filesystem::path> SymbolFiles(const document::COrvaneDoc& doc, const std::filesystem::path& drawing) {
  std::vector<std::filesystem::path> files;
  document::DocumentReferences references(const_cast<document::COrvaneDoc&>(doc), nullptr, nullptr);
  const std::string base = platform::Utf8ToCp932(drawing.string());
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_SYMBOL)) {
    std::string absolute, relative, found;
    const int span = static_cast<int>(doc.records() + doc.used_count() - r);
    EXPECT_GT(geometry::MakeLinkedFilePaths(r, span, &absolute, &relative), 0);
    const int how = references.FindReferenceFile(&base, absolute, relative, &found);
    const std::optional<std::filesystem::path> file = how == 1 ? document::FindStoredFile(found) : std::nullopt;
    files.push_back(file.value_or(std::filesystem::path()));
  }
  return files;
}

class SxfFieldDrawingJourney : public ::testing::TestWithParam<const char*> {};

TEST_P(SxfFieldDrawingJourney, OpensWholeShowsItAtExtentsAndSavesItsTextsAndLines) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sample = journey.folder() / GetParam();
  std::filesystem::copy_file(Sample(GetParam()), sample);
  const FileDrawing file = ScanFile();
  ASSERT_GT(file.lines.size(), 500u);
  journey.Start(journey.WriteDrawing("START.MPX"));

  // The read dialog's choice to explode partial drawings onto the sheet.
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sample, {exchange::sxf::kSxfReadExplode}));
  journey.TypeLine(QStringLiteral("EXTENTS"));
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());

  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "FIELD.MPX");
  ASSERT_TRUE(saved.read);
  EXPECT_EQ(saved.references.size(), 0u) << "exploded partial drawings leave no references";
  ExpectSameStrings(PlainTexts(saved), file.texts);
  ExpectLinesOfTheFile(saved, file);
  ExpectInkOfTheFileLines(journey, file, saved.scale);
}

INSTANTIATE_TEST_SUITE_P(BothForms, SxfFieldDrawingJourney, ::testing::Values("D0LS004Z.SFC", "D0LS004Z.P21"),
                         [](const auto& info) { return std::string(info.param).substr(9); });

// The read dialog's first choice keeps each partial drawing as a drawing
// file of its own, in a folder named after the SXF file, placed on the
// sheet by a symbol reference: the references lead to those files, and
// each file holds its partial drawing's lines. Its check box expands a
// partial drawing onto the sheet only when the file holds just one: with
// two it changes nothing.
class SxfFieldDrawingJourneyChoice : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(SxfFieldDrawingJourneyChoice, PartialDrawingsKeptAsFilesArePlacedBySymbolReferences) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sample = journey.folder() / "D0LS004Z.P21";
  std::filesystem::copy_file(Sample("D0LS004Z.P21"), sample);
  journey.Start(journey.WriteDrawing("START.MPX"));

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sample, GetParam()));
  const std::filesystem::path folder = journey.folder() / "D0LS004Z";
  const std::filesystem::path parts[] = {folder / "部分図-1.mpz", folder / "部分図-2.mpz"};
  for (const auto& part : parts) EXPECT_TRUE(std::filesystem::is_regular_file(part)) << part;

  // The drawing on the screen places each file by a reference that finds it.
  std::vector<std::filesystem::path> found = SymbolFiles(Shown(journey), sample);
  std::sort(found.begin(), found.end());
  ASSERT_EQ(found.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(found[k], parts[k], ec)) << found[k] << " is not " << parts[k];
  }
  // Each file holds its partial drawing's lines at the file's own numbers
  // (the partial drawing's scale is that file's own).
  const FileDrawing file = ScanFile();
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(parts[k].filename().string());
    const auto part = journey.ReadBack(parts[k]);
    ASSERT_NE(part, nullptr);
    int checked = 0;
    for (const FileDrawing::Line& l : file.lines) {
      if (l.figure != "部分図-" + std::to_string(k + 1)) continue;
      ++checked;
      EXPECT_TRUE(journeys::HoldsLine(*part, {l.x1, l.y1}, {l.x2, l.y2}, 1e-3))
          << "no line from " << l.x1 << ", " << l.y1 << " to " << l.x2 << ", " << l.y2;
    }
    EXPECT_GT(checked, 50);
  }

  // Saved with the drawing, the references stay, and the sheet's own lines
  // with them.
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "PLACED.MPX");
  ASSERT_TRUE(saved.read);
  EXPECT_EQ(saved.kinds.count("OBJ_SYMBOL") ? saved.kinds.at("OBJ_SYMBOL") : 0, 2) << saved.Describe();
  for (const FileDrawing::Line& l : file.lines)
    if (l.figure.empty())
      EXPECT_TRUE(saved.HoldsLine({l.x1, l.y1}, {l.x2, l.y2}, 1e-3)) << "the sheet's line at " << l.x1 << ", " << l.y1;
}

INSTANTIATE_TEST_SUITE_P(
    ReadDialog, SxfFieldDrawingJourneyChoice,
    ::testing::Values(std::vector<int>{exchange::sxf::kSxfReadAsSymbol},
                      std::vector<int>{exchange::sxf::kSxfReadAsSymbol, exchange::sxf::kSxfReadExplodeOne}),
    [](const auto& info) { return info.param.size() == 1 ? std::string("Symbols") : std::string("SymbolsExpandingOne"); });

}  // namespace
