// Another program opens and saves drawings of the exchange formats over the
// session bus, with nobody at the program's window: DXF, DWG, SFC, P21, JWC
// and the older MPW and MPP. The read and write sheets a person opening or
// saving such a file answers are not shown; the call goes on with the
// settings they start with (OK on the untouched sheet) and is answered in
// time. The line and the Japanese text the client added are in the saved
// file, beside the figure the file held, as a reader that shares no code
// with the program finds them (ezdxf for DXF, a plain scan of the feature
// lines for SFC) or, for the binary and STEP formats, the program's own
// reader. A person saving the same kinds through the window still gets the
// write sheet (here), and opening them the read sheet (DxfImportJourney,
// JwcDimensionJourney, SxfOpenJourney).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/automation_bus.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace {

using journeys::Client;
using journeys::ErrorOf;
using journeys::Journey;
using journeys::PrivateBus;

// The figure the file holds when the client opens it, and what the client
// adds: off the origin, fractional.
constexpr double kFileLine[4] = {1250.5, 830.25, 4100.75, 2960.5};
constexpr double kClientLine[4] = {-620.125, 415.5, 3380.375, -1240.75};
constexpr double kTextAt[2] = {2210.5, 1705.25};
const char kClientText[] = "通り芯Ａ";

struct Segment {
  double x1, y1, x2, y2;
};

bool SameSegment(const Segment& got, const double* want, double tolerance) {
  const auto near = [tolerance](double a, double b) { return std::abs(a - b) <= tolerance; };
  return (near(got.x1, want[0]) && near(got.y1, want[1]) && near(got.x2, want[2]) && near(got.y2, want[3])) ||
         (near(got.x1, want[2]) && near(got.y1, want[3]) && near(got.x2, want[0]) && near(got.y2, want[1]));
}

bool Holds(const std::vector<Segment>& lines, const double* want, double tolerance) {
  for (const Segment& s : lines)
    if (SameSegment(s, want, tolerance)) return true;
  return false;
}

std::string Describe(const std::vector<Segment>& lines) {
  std::string text;
  for (const Segment& s : lines)
    text += " (" + std::to_string(s.x1) + ", " + std::to_string(s.y1) + ")-(" + std::to_string(s.x2) + ", " +
            std::to_string(s.y2) + ")";
  return text.empty() ? " none" : text;
}

// What a saved file holds, as its reader gives it.
struct FileContents {
  std::vector<Segment> lines;
  std::vector<std::string> texts;  // UTF-8
};

// The model space's lines and texts as ezdxf reads them; a text comes as
// its characters' code points, ended by -1.
FileContents ReadByEzdxf(const std::filesystem::path& dxf) {
  static const char kScript[] =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "msp = doc.modelspace()\n"
      "for e in msp.query('LINE'):\n"
      "    print(0, repr(e.dxf.start.x), repr(e.dxf.start.y), repr(e.dxf.end.x), repr(e.dxf.end.y))\n"
      "for e in msp.query('TEXT MTEXT'):\n"
      "    s = e.dxf.text if e.dxftype() == 'TEXT' else e.plain_text()\n"
      "    print(1, ' '.join(str(ord(c)) for c in s), -1)\n";
  const std::vector<double> numbers = journeys::NumbersPrintedBy(kScript, {QString::fromStdString(dxf.string())});
  FileContents contents;
  for (std::size_t i = 0; i < numbers.size();) {
    if (numbers[i] == 0 && i + 4 < numbers.size()) {
      contents.lines.push_back({numbers[i + 1], numbers[i + 2], numbers[i + 3], numbers[i + 4]});
      i += 5;
    } else {
      std::u32string text;
      for (++i; i < numbers.size() && numbers[i] >= 0; ++i) text += static_cast<char32_t>(numbers[i]);
      ++i;
      contents.texts.push_back(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString());
    }
  }
  return contents;
}

// The lines and texts of an SFC file, by a plain scan of its feature lines
// (the end points are a line feature's last four values, a text's string
// its fourth).
FileContents ReadSfcFeatures(const std::filesystem::path& sfc) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(sfc, &text)) << sfc;
  FileContents contents;
  const std::regex line(R"(line_feature\('[0-9]+','[0-9]+','[0-9]+','[0-9]+','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)'\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    contents.lines.push_back({platform::ParseDouble((*it)[1].str()), platform::ParseDouble((*it)[2].str()),
                              platform::ParseDouble((*it)[3].str()), platform::ParseDouble((*it)[4].str())});
  const std::regex string(R"(text_string_feature\('[0-9]+','[0-9]+','[0-9]+',\\?'(.*?)\\?',)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), string); it != std::sregex_iterator(); ++it)
    contents.texts.push_back(platform::Cp932ToUtf8((*it)[1].str()));
  return contents;
}

// The drawing as the program's own reader reads the file back.
FileContents ReadByTheProgram(const Journey& journey, const std::filesystem::path& file) {
  FileContents contents;
  const auto back = journey.ReadBack(file);
  if (!back) return contents;
  namespace line = geometry::fields::line;
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(*back, geometry::OBJ_LINE))
    contents.lines.push_back({geometry::Get(r, line::x1), geometry::Get(r, line::y1), geometry::Get(r, line::x2),
                              geometry::Get(r, line::y2)});
  for (const journeys::ReadText& t : journeys::Texts(*back)) contents.texts.push_back(platform::Cp932ToUtf8(t.string));
  return contents;
}

// A DXF plan as ezdxf writes it: one line on a layer of its own.
void WriteDxfByEzdxf(const std::filesystem::path& dxf) {
  static const char kScript[] =
      "import sys, ezdxf\n"
      "doc = ezdxf.new('R2000')\n"
      "doc.layers.add('WALLS', color=3)\n"
      "doc.modelspace().add_line((1250.5, 830.25), (4100.75, 2960.5), dxfattribs={'layer': 'WALLS'})\n"
      "doc.saveas(sys.argv[1])\n";
  journeys::NumbersPrintedBy(kScript, {QString::fromStdString(dxf.string())});
}

enum class Reader { kEzdxf, kSfcScan, kProgram };

struct Row {
  const char* file;
  Reader reader;
  const char* type = "";  // in the save dialog's list of kinds
  // How near the file gives the ends: a JWC file keeps them to about a
  // ten-thousandth of a millimetre, an MPP file (its figures in 16-bit
  // words) to a fraction of one.
  double tolerance = 1e-6;
};

// The client opens the file, adds a line and a text, saves and closes it.
void OpenAddAndSaveByAClient(const Row row) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  const std::filesystem::path file = journey.folder() / row.file;
  Client client(bus, QStringLiteral("exchange"));
  if (row.reader == Reader::kEzdxf) {
    WriteDxfByEzdxf(file);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    journey.StartForAutomation();
  } else {
    // A person makes the file: the plan, opened by the client and shown,
    // is saved under the kind's name through 名前をつけて保存 and its write
    // sheet, which shows for the person as always; the client then closes
    // the saved drawing.
    const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
      doc.current_attributes().layer = 3;
      doc.current_attributes().color = 5;
      geometry::PrimitiveRecord r =
          journeys::LineRecord(doc, kFileLine[0], kFileLine[1], kFileLine[2], kFileLine[3]);
      doc.AddPrimitive(1, &r);
    });
    journey.StartForAutomation();
    ASSERT_TRUE(client.connected());
    const QString shown = client.Open(journey, plan);
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(ErrorOf(client.Call(journey, shown, QStringLiteral("ShowWindow"))), QString());
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == plan; })) << "the plan is not in front";
    QString sheet_title;
    journeys::SaveAsThroughTheMenu(journey, file, QString::fromUtf8(row.type), /*write_sheet=*/true, &sheet_title);
    ASSERT_FALSE(sheet_title.isEmpty()) << "the person saw no write sheet";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    ASSERT_EQ(ErrorOf(client.Call(journey, shown, QStringLiteral("Close"))), QString());
  }
  ASSERT_TRUE(client.connected());

  // Open is answered without anybody at the sheet.
  const QDBusMessage opened = Client::Answer(
      journey, client.Send(journeys::kApplication, QStringLiteral("Open"), {QString::fromStdString(file.string())}),
      30000);
  ASSERT_EQ(ErrorOf(opened), QString()) << "Open waits: " << journey.ActiveDialogTitle().toStdString();
  const QString drawing = opened.arguments().front().value<QDBusObjectPath>().path();
  ASSERT_FALSE(drawing.isEmpty());
  EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";

  ASSERT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("SetLine"),
                                {kClientLine[0], kClientLine[1], kClientLine[2], kClientLine[3]})),
            QString());
  ASSERT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("SetText"),
                                {QString::fromUtf8(kClientText), kTextAt[0], kTextAt[1]})),
            QString());

  // Save is answered without anybody at the write sheet.
  const QDBusMessage saved = Client::Answer(journey, client.Send(drawing, QStringLiteral("Save")), 30000);
  ASSERT_EQ(ErrorOf(saved), QString()) << "Save waits: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";

  const FileContents contents = row.reader == Reader::kEzdxf    ? ReadByEzdxf(file)
                                : row.reader == Reader::kSfcScan ? ReadSfcFeatures(file)
                                                                 : ReadByTheProgram(journey, file);
  EXPECT_TRUE(Holds(contents.lines, kFileLine, row.tolerance)) << "the file's line went:" << Describe(contents.lines);
  EXPECT_TRUE(Holds(contents.lines, kClientLine, row.tolerance)) << "the client's line is missing:" << Describe(contents.lines);
  EXPECT_NE(std::find(contents.texts.begin(), contents.texts.end(), kClientText), contents.texts.end())
      << "the client's text is missing";

  // The drawing is saved: the client closes it.
  EXPECT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("Close"))), QString());
}

// Each kind in a program of its own.
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfADxfFileShowNoSheetAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.DXF", Reader::kEzdxf});
}
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfAnSfcFileShowNoSheetAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.SFC", Reader::kSfcScan, "SFCﾌｧｲﾙ"});
}
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfAP21FileShowNoSheetAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.P21", Reader::kProgram, "AP202ﾌｧｲﾙ"});
}
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfAJwcFileShowNoSheetAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.JWC", Reader::kProgram, "JWCﾌｧｲﾙ", 1e-3});
}
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfADwgFileShowNoSheetAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.DWG", Reader::kProgram, "DWGﾌｧｲﾙ"});
}
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfAnMpwFileShowNoDialogAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.MPW", Reader::kProgram, "MPWﾌｧｲﾙ"});
}
TEST(AutomationExchangeJourney, ClientOpenAndSaveOfAnMppFileShowNoDialogAndKeepItsLineAndTheAdditions) {
  OpenAddAndSaveByAClient({"PLAN.MPP", Reader::kProgram, "MPPﾌｧｲﾙ", 0.25});
}

// Files of every kind that hold no drawing (bytes of nothing the readers
// know, and a file cut short) and a file that is not there: each Open is
// answered in time with the reason, no dialog or message box stays open,
// and the program takes the next call.
TEST(AutomationExchangeJourney, ClientOpenOfFilesThatDoNotReadIsAnsweredWithTheReason) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  const std::string garbage = "\x01\x02 これは図面ではありません\r\n\xff\xfe";
  std::vector<std::filesystem::path> files;
  for (const char* name : {"BAD.DXF", "BAD.DWG", "BAD.SFC", "BAD.P21", "BAD.JWC", "BAD.MPW", "BAD.MPP", "BAD.MPX"}) {
    files.push_back(journey.folder() / name);
    ASSERT_TRUE(platform::WriteFileAtomically(files.back(), garbage)) << name;
  }
  files.push_back(journey.folder() / "CUT.DXF");
  ASSERT_TRUE(platform::WriteFileAtomically(files.back(), "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n"));
  files.push_back(journey.folder() / "MISSING.DXF");
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("bad files"));
  ASSERT_TRUE(client.connected());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const QDBusMessage opened = Client::Answer(
        journey, client.Send(journeys::kApplication, QStringLiteral("Open"), {QString::fromStdString(file.string())}),
        30000);
    EXPECT_NE(opened.type(), QDBusMessage::InvalidMessage) << "Open waits: " << journey.ActiveDialogTitle().toStdString();
    EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
    if (opened.type() == QDBusMessage::ErrorMessage)
      EXPECT_TRUE(opened.errorMessage().startsWith(QString::fromStdString(file.string()))) << opened.errorMessage().toStdString();
  }
  // The program still answers.
  EXPECT_EQ(ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Add"))), QString());
}

// An archive opened by name shows the list of its drawings to choose from,
// which waits for a person: a client's Open of one is refused with the
// reason instead, the list never shows, and the program takes the next
// call. The drawing in it opens by its own name once extracted.
TEST(AutomationExchangeJourney, ClientOpenOfAnArchiveIsRefusedWithoutShowingItsList) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, kFileLine[0], kFileLine[1], kFileLine[2], kFileLine[3]);
    doc.AddPrimitive(1, &r);
  });
  const std::filesystem::path archive = journey.folder() / "PLANS.ZIP";
  journeys::NumbersPrintedBy("import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    z.write(sys.argv[2], 'PLAN.MPX')\n",
                             {QString::fromStdString(archive.string()), QString::fromStdString(plan.string())});
  ASSERT_TRUE(std::filesystem::exists(archive));
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("archive"));
  ASSERT_TRUE(client.connected());
  const QDBusMessage opened = Client::Answer(
      journey, client.Send(journeys::kApplication, QStringLiteral("Open"), {QString::fromStdString(archive.string())}),
      30000);
  ASSERT_EQ(opened.type(), QDBusMessage::ErrorMessage)
      << "Open waits: " << journey.ActiveDialogTitle().toStdString() << " " << ErrorOf(opened).toStdString();
  EXPECT_TRUE(opened.errorMessage().contains(QStringLiteral("archive"))) << opened.errorMessage().toStdString();
  EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
  const QString drawing = client.Open(journey, plan);
  ASSERT_FALSE(drawing.isEmpty());
  EXPECT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("Close"))), QString());
}

// A client's Save when the file cannot be written: past the process's
// file-size limit (ulimit -f, as a full disk fails) and with the file's
// folder gone. Each is answered with an error naming why, in time, with no
// dialog or message box waiting; the file on the disk is the one opened,
// no half-written file is left beside it, and once writing can succeed
// again the next Save writes the client's line.
TEST(AutomationExchangeJourney, ClientSaveThatCannotWriteIsAnErrorAndKeepsTheFile) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  struct Case {
    const char* name;
    bool dxf;
    bool folder_gone;  // else the file-size limit
  };
  const Case cases[] = {{"PLAN.MPX", false, false}, {"PLAN.DXF", true, false}, {"GONE.MPX", false, true}};
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("save failures"));
  ASSERT_TRUE(client.connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = journey.folder() / (std::string("in_") + c.name);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / c.name;
    if (c.dxf) {
      WriteDxfByEzdxf(file);
    } else {
      const std::filesystem::path made = journey.WriteDrawing(c.name, [](document::COrvaneDoc& doc) {
        geometry::PrimitiveRecord r = journeys::LineRecord(doc, kFileLine[0], kFileLine[1], kFileLine[2], kFileLine[3]);
        doc.AddPrimitive(1, &r);
      });
      std::filesystem::rename(made, file);
    }
    std::string opened_bytes;
    ASSERT_TRUE(platform::ReadWholeFile(file, &opened_bytes));
    const QString drawing = client.Open(journey, file);
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("SetLine"),
                                  {kClientLine[0], kClientLine[1], kClientLine[2], kClientLine[3]})),
              QString());

    const std::filesystem::path moved = folder.string() + "_away";
    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    if (c.folder_gone) {
      std::filesystem::rename(folder, moved);
    } else {
      struct rlimit small = old_limit;
      // Below what either file takes: a drawing's header alone is 8192
      // bytes, and the DXF file this line goes into some 4000.
      small.rlim_cur = 1024;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const QDBusMessage failed = Client::Answer(journey, client.Send(drawing, QStringLiteral("Save")), 30000);
    const QString dialog = journey.ActiveDialogTitle();
    if (c.folder_gone) std::filesystem::rename(moved, folder);
    else setrlimit(RLIMIT_FSIZE, &old_limit);
    ASSERT_NE(failed.type(), QDBusMessage::InvalidMessage) << "Save waits: " << dialog.toStdString();
    EXPECT_EQ(failed.type(), QDBusMessage::ErrorMessage) << "a failed write was answered as saved";
    EXPECT_FALSE(failed.errorMessage().isEmpty());
    EXPECT_EQ(dialog, QString()) << "a dialog stays open";

    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(file, &after));
    EXPECT_TRUE(after == opened_bytes) << "the failed save changed the file";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path(), file) << "left beside the drawing: " << entry.path();

    // Writing can succeed again: the next Save writes the client's line.
    ASSERT_EQ(ErrorOf(Client::Answer(journey, client.Send(drawing, QStringLiteral("Save")), 30000)), QString());
    const FileContents contents = c.dxf ? ReadByEzdxf(file) : ReadByTheProgram(journey, file);
    EXPECT_TRUE(Holds(contents.lines, kFileLine, 1e-6)) << Describe(contents.lines);
    EXPECT_TRUE(Holds(contents.lines, kClientLine, 1e-6)) << Describe(contents.lines);
    EXPECT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("Close"))), QString());
  }
}

}  // namespace
