// A drawing, a plan view of one world unit per pixel (pick radius 30) and
// the picking view over them, with fakes for referenced drawings and for
// the user's answers.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "geometry/primitive_record.h"
#include "platform/user_services.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace view::pick {

using geometry::PrimitiveRecord;

// Referenced drawings by the symbol number in byte 16 of the reference.
// Like the application's caches, every fetch puts the drawing's records
// back as they were first seen, so a walk that kept working on the cached
// array itself would lose its placement on a nested fetch.
class FakeReferences : public ReferencedDrawings {
 public:
  std::map<int, document::COrvaneDoc*> symbols, overlays;
  int fetches = 0;
  const document::COrvaneDoc* Symbol(const PrimitiveRecord* r, int) override {
    return Fetch(symbols, r->bytes[16]);
  }
  const document::COrvaneDoc* Overlay(const PrimitiveRecord* r, int) override {
    return Fetch(overlays, r->bytes[16]);
  }

 private:
  const document::COrvaneDoc* Fetch(std::map<int, document::COrvaneDoc*>& drawings, int number) {
    ++fetches;
    auto it = drawings.find(number);
    if (it == drawings.end()) return nullptr;
    document::COrvaneDoc* d = it->second;
    auto& saved = saved_[d];
    if (saved.empty()) saved.assign(d->records(), d->records() + d->used_count() + 1);
    d->SetRecords(0, static_cast<int>(saved.size()), saved.data());
    return d;
  }
  std::map<const document::COrvaneDoc*, std::vector<PrimitiveRecord>> saved_;
};

// Answers the confirmation from a script; records what was shown.
class ScriptedInteraction : public PickInteraction {
 public:
  bool alt = false;
  std::deque<Answer> answers;
  std::vector<int> shown;
  std::vector<std::string> prompts;
  std::vector<int> kinds;
  bool AltKeyDown() override { return alt; }
  void ShowCandidate(int index, const PrimitiveRecord*, const double*) override {
    shown.push_back(index);
  }
  Answer Ask(int kind, std::string_view prompt) override {
    kinds.push_back(kind);
    prompts.emplace_back(prompt);
    if (answers.empty()) return {1, 0};
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
};

class PickFixture : public ::testing::Test {
 protected:
  PickFixture() {
    doc.InitDrawingData(2000);
    t.SetScreenRect(0, 0, 640, 400);
    t.SetWorldWindow(0, 0, 640, 400, 0);
    view.set_references(&refs);
    view.set_interaction(&ui);
    doc.AddView(&recorder);
  }
  ~PickFixture() override { doc.RemoveView(&recorder); }

  PrimitiveRecord* R(int index) { return doc.RecordAt(index); }
  int Count(int index) const { return doc.used_count() - index; }
  int AddRun(const std::vector<PrimitiveRecord>& run) {
    return doc.AddPrimitive(static_cast<int>(run.size()), run.data());
  }
  // An OBJ_PACKAGE of the given members (each a whole run).
  std::vector<PrimitiveRecord> Package(const std::vector<std::vector<PrimitiveRecord>>& members,
                                       int kind = 0) const {
    std::vector<PrimitiveRecord> run(1);
    doc.GetCurrentAttributes(&run[0]);
    run[0].set_type(geometry::OBJ_PACKAGE);
    run[0].bytes[16] = static_cast<std::uint8_t>(kind);
    for (const auto& m : members) run.insert(run.end(), m.begin(), m.end());
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    return run;
  }
  std::vector<PrimitiveRecord> Line(double x1, double y1, double x2, double y2) const {
    std::vector<PrimitiveRecord> b(1);
    doc.MakeLine(b.data(), x1, y1, x2, y2, 0, 0);
    return b;
  }
  std::vector<PrimitiveRecord> Circle(double x, double y, double r) const {
    std::vector<PrimitiveRecord> b(2);
    doc.MakeCircle(b.data(), x, y, r, 0, 0);
    return b;
  }
  std::vector<PrimitiveRecord> Polyline(std::vector<double> xs, std::vector<double> ys,
                                        int polyid = 0) const {
    std::vector<PrimitiveRecord> b(xs.size() + 1);
    const int n = doc.MakePolyline(b.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                   static_cast<std::uint8_t>(polyid), 0, 0, 0, 0);
    b.resize(n);
    return b;
  }
  // A symbol or overlay reference (three records) naming drawing `number`.
  std::vector<PrimitiveRecord> Reference(std::uint8_t type, int number, double x, double y,
                                         std::uint8_t flag = 0, std::uint8_t layer_mode = 0,
                                         double scale = 1) const {
    std::vector<PrimitiveRecord> b(3);
    doc.GetCurrentAttributes(&b[0]);
    b[0].set_type(type);
    b[0].set_nrec(3);
    b[0].bytes[16] = static_cast<std::uint8_t>(number);
    b[0].bytes[17] = flag;
    b[0].bytes[18] = layer_mode;
    b[1].set_type(geometry::CMARK);
    b[2].set_type(geometry::CMARK);
    b[1].Set<double>(16, x), b[1].Set<double>(24, y), b[1].Set<double>(32, 0);
    b[1].Set<double>(40, scale), b[1].Set<double>(48, scale), b[1].Set<double>(56, scale);
    return b;
  }

  document::COrvaneDoc doc;
  ViewTransform t;
  PickSettings settings;
  SnapState state;
  FakeReferences refs;
  ScriptedInteraction ui;
  document::RecordingDocumentView recorder;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  PickView view{doc, t, settings, state};
};

}  // namespace view::pick
