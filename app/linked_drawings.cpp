// The application's drawings opened by path and its two caches of
// referenced drawings, with the reloads that the main frame's timer and the
// views' full repaints run.
#include <vector>

#include "app/orvane_app.h"
#include "document/references.h"
#include "fileio/drawing_documents.h"
#include "fileio/export_flattening.h"
#include "fileio/linked_file_cache.h"
#include "fileio/symbol_file_converter.h"

// The caches are built on the address of the documents, so documents must stay the first member:
// it is constructed before them and, in the reverse order of destruction, outlives them. Each
// schedule is shared by the timer and the repaint reloads of its kind.
struct COrvaneApp::LinkedDrawings {
  fileio::DrawingDocuments documents;
  fileio::LinkedFileCacheSet caches{&documents};
  fileio::ReloadSchedule symbols, overlays, images;
};

void COrvaneApp::LinkedDrawingsDeleter::operator()(LinkedDrawings* linked) const {
  if (!linked) return;
  // The documents close with the program: the caches let go of them first.
  linked->caches.symbols().Empty(false);
  linked->caches.overlays().Empty(false);
  // Only this holder's own registration is withdrawn, as another source may have been set since.
  // Left in place, the pointer would dangle after the delete.
  if (fileio::GetReferenceDrawingSource() == &linked->documents)
    fileio::SetReferenceDrawingSource(nullptr);
  delete linked;
}

// Creates the holder at first use, also from const methods such as IsDocumentOpen, so no caller
// tests for null. There is no lock: the first call must not run beside another one on a second
// thread.
COrvaneApp::LinkedDrawings& COrvaneApp::linked() const {
  if (!linked_) linked_.reset(new LinkedDrawings);
  return *linked_;
}

// The registered address lies inside the heap-held struct and stays the same until the deleter
// withdraws it. InitInstance calls this after loading the settings and before creating the
// commands.
void COrvaneApp::InstallLinkedDrawings() {
  LinkedDrawings& l = linked();
  fileio::InstallSymbolFileConverters();
  fileio::SetReferenceDrawingSource(&l.documents);
}

fileio::DrawingDocuments& COrvaneApp::drawing_documents() { return linked().documents; }
fileio::LinkedFileCacheSet& COrvaneApp::linked_file_caches() { return linked().caches; }

document::LinkedFileCaches* COrvaneApp::referenced_drawings() { return &linked_file_caches(); }

fileio::OpenedDrawing* COrvaneApp::OpenDocumentFile(const std::filesystem::path& path) {
  return linked().documents.OpenDocumentFile(path);
}

fileio::OpenedDrawing* COrvaneApp::OpenDocumentByPath(const std::filesystem::path& path,
                                                      bool interactive, bool visible,
                                                      bool add_to_recent, int reference_mode) {
  return linked().documents.OpenDocumentByPath(path, interactive, visible, add_to_recent,
                                               reference_mode);
}

int COrvaneApp::IsDocumentOpen(const std::filesystem::path& path) const {
  return linked().documents.IsDocumentOpen(path);
}

fileio::OpenedDrawing* COrvaneApp::OpenDocumentViaTempCopy(const std::filesystem::path& path,
                                                           bool interactive, bool visible,
                                                           bool detach, bool add_to_recent,
                                                           int reference_mode) {
  return linked().documents.OpenDocumentViaTempCopy(path, interactive, visible, detach,
                                                    add_to_recent, reference_mode);
}

fileio::OpenedDrawing* COrvaneApp::OpenDetachedDocument(const std::filesystem::path& path,
                                                        int reference_mode) {
  return linked().documents.OpenDetachedDocument(path, reference_mode);
}

// Differs from OpenOverlayFile only in the reference mode, 1 here and 2 there.
fileio::OpenedDrawing* COrvaneApp::OpenReferenceFile(const std::filesystem::path& path) {
  return OpenDetachedDocument(path, 1);
}

fileio::OpenedDrawing* COrvaneApp::OpenOverlayFile(const std::filesystem::path& path) {
  return OpenDetachedDocument(path, 2);
}

document::LinkedFileCacheEntry* COrvaneApp::LoadSymbol(std::string_view path) {
  return linked().caches.symbols().Load(path);
}
document::LinkedFileCacheEntry* COrvaneApp::FindSymbol(std::string_view path) {
  return linked().caches.symbols().Find(path);
}
int COrvaneApp::ReloadChangedSymbols() { return linked().caches.symbols().ReloadChanged(); }
int COrvaneApp::PurgeUnusedSymbols() { return linked().caches.symbols().PurgeUnused(); }
int COrvaneApp::CountSymbolReferences(const document::LinkedFileCacheEntry& entry) const {
  return linked().caches.symbols().CountReferences(entry);
}
void COrvaneApp::EmptySymbolCache(bool close) { linked().caches.symbols().Empty(close); }

document::LinkedFileCacheEntry* COrvaneApp::LoadOverlay(std::string_view path) {
  return linked().caches.overlays().Load(path);
}
document::LinkedFileCacheEntry* COrvaneApp::FindOverlay(std::string_view path) {
  return linked().caches.overlays().Find(path);
}
int COrvaneApp::ReloadChangedOverlays() { return linked().caches.overlays().ReloadChanged(); }
int COrvaneApp::PurgeUnusedOverlays() { return linked().caches.overlays().PurgeUnused(); }
int COrvaneApp::CountOverlayReferences(const document::LinkedFileCacheEntry& entry) const {
  return linked().caches.overlays().CountReferences(entry);
}
void COrvaneApp::EmptyOverlayCache(bool close) { linked().caches.overlays().Empty(close); }

int COrvaneApp::FreeCacheEntry(document::LinkedFileCacheEntry* entry, bool close_document) {
  return fileio::FreeCacheEntry(&linked().documents, entry, close_document);
}

namespace {

// Drawings for which For gives null are left out, so callers meet no null pointer. The pointers
// are borrowed and the list is gathered anew for each call; it must not be kept while drawings
// open or close.
std::vector<document::DocumentReferences*> ReferencesOf(const fileio::DrawingDocuments& documents) {
  std::vector<document::DocumentReferences*> out;
  for (const auto& drawing : documents.drawings()) {
    if (document::DocumentReferences* refs = document::DocumentReferences::For(*drawing->doc))
      out.push_back(refs);
  }
  return out;
}

}  // namespace

int COrvaneApp::ReloadChangedImages() {
  return fileio::ReloadChangedImages(ReferencesOf(linked().documents));
}

int COrvaneApp::PurgeUnusedImages() {
  return fileio::PurgeUnusedImages(ReferencesOf(linked().documents));
}

// Brings each schedule in line with its setting, lets ReloadOnTimer decide whether to reload, and
// answers the sum over the three kinds. Whether a command is running is read once, before the
// first reload, and holds for all of them.
int COrvaneApp::RunTimedReloads(double now_seconds) {
  LinkedDrawings& l = linked();
  const bool running = current_command() != nullptr;
  int reloaded = 0;
  // The mode is a pointer because it is rewritten around the reload; the interval is only read, so
  // a copy will do.
  struct Kind {
    fileio::ReloadSchedule* schedule;
    int* mode;
    int interval;
    std::function<int()> reload;
  };
  Kind kinds[] = {
      {&l.symbols, &settings.nSymbolUpdate, settings.SymbolUpdateTime,
       [this] { return ReloadChangedSymbols(); }},
      {&l.overlays, &settings.nOverlayUpdate, settings.OverlayUpdateTime,
       [this] { return ReloadChangedOverlays(); }},
      {&l.images, &settings.nImageUpdate, settings.ImageUpdateTime,
       [this] { return ReloadChangedImages(); }},
  };
  for (Kind& k : kinds) {
    // Copied on every call, so a changed mode or interval counts from the next tick without anyone
    // telling the schedule.
    k.schedule->mode = *k.mode;
    k.schedule->interval_seconds = k.interval;
    // The setting reads 0 while its reload runs.
    reloaded += fileio::ReloadOnTimer(k.schedule, now_seconds, running, [&] {
      // A mode of 2 goes 2, 0, 2 around the reload. A tick or repaint nested inside the reload
      // thus copies 0 into the shared schedule.
      const int mode = *k.mode;
      *k.mode = 0;
      const int n = k.reload();
      *k.mode = mode;
      return n;
    });
  }
  return reloaded;
}

// Works on the same schedules as the timer, but sets no interval and passes no time or running
// command. Symbols and overlays are reloaded through the program's caches, images only for the
// document given.
int COrvaneApp::RunRepaintReloads(document::DocumentReferences* view_document) {
  LinkedDrawings& l = linked();
  int reloaded = 0;
  auto run = [&](fileio::ReloadSchedule* schedule, int* mode, const std::function<int()>& reload) {
    schedule->mode = *mode;
    reloaded += fileio::ReloadOnRepaint(schedule, [&] {
      const int kept = *mode;
      *mode = 0;
      const int n = reload();
      *mode = kept;
      return n;
    });
  };
  run(&l.symbols, &settings.nSymbolUpdate, [this] { return ReloadChangedSymbols(); });
  run(&l.overlays, &settings.nOverlayUpdate, [this] { return ReloadChangedOverlays(); });
  // A null view document counts as no image reloaded, where the timer goes through the references
  // of the open drawings.
  run(&l.images, &settings.nImageUpdate,
      [view_document] { return view_document ? view_document->ReloadChangedImages() : 0; });
  return reloaded;
}
