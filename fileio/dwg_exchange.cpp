/*
 * Carries a DWG or DXF open or save through the one installed exchange, held in a global pointer.
 * Both directions create a session, start it, do their work and close it, and return false at the
 * first step that fails. An import loads the file, empties the document, gives it a new drawing's
 * settings and lets a reader fill it; the reader's result words pass through the session to the
 * page. An export lets a writer fill the session's empty drawing, which is then saved.
 */
#include "fileio/dwg_exchange.h"

#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/page_placement.h"

namespace fileio {
namespace {

DwgExchange* g_exchange = nullptr;

// The session lives for one open or save and is always closed before it
// goes, also when a step failed.
struct ClosingSession {
  std::unique_ptr<CDwgSession> session;
  ~ClosingSession() {
    if (session) session->Close();
  }
};

document::DocumentView* FirstDrawingView(const document::COrvaneDoc& doc) {
  for (document::DocumentView* view : doc.views())
    if (view && view->IsDrawingView()) return view;
  return nullptr;
}

}  // namespace

void SetDwgExchange(DwgExchange* exchange) {
  // One converter serves both formats; it is static because the dispatch keeps using the pointer
  // after this function returns.
  static DwgFileConverter converter;
  g_exchange = exchange;
  FormatConverter* installed = exchange ? &converter : nullptr;
  SetFormatConverter(FileFormat::Dwg, installed);
  SetFormatConverter(FileFormat::Dxf, installed);
}

DwgExchange* GetDwgExchange() { return g_exchange; }

int ImportDwg(document::COrvaneDoc* doc, CDwgSession* session) {
  std::unique_ptr<CDwgReader> reader = g_exchange ? g_exchange->CreateReader() : nullptr;
  if (!reader) return 0;
  reader->SetTarget(doc, session);
  const int result = reader->Run();
  // The reader is destroyed on return, so its words move to the session, which lives until
  // SettleImportedPage has read them.
  if (result != 0) session->results = reader->results();
  return result;
}

int ExportDwg(document::COrvaneDoc* doc, CDwgSession* session) {
  std::unique_ptr<CDwgWriter> writer = g_exchange ? g_exchange->CreateWriter() : nullptr;
  if (!writer) return 0;
  writer->SetTarget(doc, session, FirstDrawingView(*doc));
  return writer->Run();
}

void SettleImportedPage(const DwgResultWords& words, document::COrvaneDoc* doc) {
  document::PageSettings& page = doc->page_settings();
  doc->CalcExtents(0);
  double width = 0, height = 0;
  // Stays false for type 0 and when PaperDimensions fails; the paper is then fitted to the drawing
  // below.
  const bool named = words.paper_type != 0 &&
                     document::PaperDimensions(words.paper_type, words.direction, &width, &height);
  if (words.scale_x > 0) {
    page.drawing_scale = words.scale_x;
  } else {
    // FitScaleToPaper gets only the document, so direction and size must be in the page before the
    // call. Without a named paper the scale is fitted to the size the page already has.
    page.paper_orientation = words.direction;
    if (named) {
      page.paper_width = width;
      page.paper_height = height;
    }
    document::FitScaleToPaper(*doc, 0);
  }
  page.paper_orientation = words.direction;
  if (named) {
    page.paper_size_index = words.paper_type;
    page.paper_width = width;
    page.paper_height = height;
  } else {
    document::FitPaperToExtents(*doc, 0);
  }
  CentrePaperOnExtents(doc);
}

bool DwgFileConverter::Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
                              DrawingFileState* state) {
  if (!g_exchange) return false;
  ClosingSession owner{g_exchange->CreateSession()};
  CDwgSession* session = owner.session.get();
  if (!session) return false;
  if (!session->Init(true)) {
    owner.session.reset();  // a session that did not start is deleted unclosed
    return false;
  }
  // Loading comes before DeleteContents, so a file that cannot be loaded ends the import without
  // these steps touching the document.
  if (session->LoadFile(path) != 0) return false;
  // The dispatch reset the drawing before the converter runs. It starts as
  // a new drawing does: the settings' page, whose scale and paper the
  // import sheet proposes, and the template's tables.
  DeleteContents(doc, state);
  state->settings = NewDrawingSettings();
  LoadTemplateSettings({}, doc, state);
  TakePageFromSettings(state->settings, doc);
  session->SetFileName(path.filename().string());
  if (ImportDwg(doc, session) == 0) return false;
  if (!SessionFlags().settings_only) {
    SettleImportedPage(session->results, doc);
    PutPageIntoState(*doc, state);
  }
  return true;
}

bool DwgFileConverter::Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
                              DrawingFileState* state) {
  if (!g_exchange) return false;
  doc->Compact();
  ClosingSession owner{g_exchange->CreateSession()};
  CDwgSession* session = owner.session.get();
  if (!session) return false;
  if (!session->Init(false)) {
    owner.session.reset();
    return false;
  }
  // "plan.dwg" gives DWG output; an extension without those letters, such as "dxf", gives DXF.
  session->SetOutputDwg(UpperExtension(path).find("DWG") != std::string::npos);
  if (session->CreateDocument() != 0) return false;
  if (ExportDwg(doc, session) == 0) return false;
  return session->SaveFile(path) == 0;
}

}  // namespace fileio
