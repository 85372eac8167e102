// What the DXF and DWG fuzz targets share: the file's bytes read by the
// exchange's layer and, when they load, converted into a document as opening
// it does (silently: no dialogs, no progress), the document's finishing
// steps after an import included. `check` sees the loaded drawing first.
#pragma once

#include <cstdlib>
#include <functional>
#include <set>
#include <string_view>

#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "fileio/file_hooks.h"

namespace fuzz {

inline int ReadAndConvert(std::string_view bytes, fileio::FileFormat format,
                          const std::function<void(exchange::dwg::CDwgSession&,
                                                   const exchange::dwg::toolkit::DwgDrawing&)>& check) {
  exchange::dwg::CDwgSession session{exchange::dwg::ExchangeEnvironment{}};
  if (!session.Init(true)) std::abort();
  auto drawing = session.toolkit()->ToolkitLoadBytes(bytes);
  if (!drawing) {
    // A refusal always says why.
    const int error = session.toolkit()->ToolkitGetLastError();
    if (error == 0 || session.toolkit()->ToolkitGetErrorText(error).empty()) std::abort();
    return 0;
  }
  // Every entity's kind data lies within the drawing's groups, and an
  // object left out is not in the drawing as well, nor named twice.
  std::set<std::uint64_t> left_out;
  for (const auto& object : drawing->left_out)
    if (object.kind.empty() || !left_out.insert(object.handle).second) std::abort();
  for (const auto& block : drawing->blocks)
    for (const auto& entity : block.entities.entities) {
      if (entity.first_group + entity.group_count > drawing->groups.size()) std::abort();
      if (left_out.count(exchange::dwg::toolkit::HandleNumber(entity.header.handle))) std::abort();
    }
  if (check) check(session, *drawing);
  session.SetDrawing(std::move(drawing));
  document::COrvaneDoc doc;
  if (!doc.InitDrawingData()) return 0;
  exchange::dwg::CDwgReader reader;
  reader.SetTarget(&doc, &session);
  if (reader.Run() != 0) fileio::FinishReadDrawing(doc, format);
  doc.CalcExtents(0);
  session.Close();
  return 0;
}

}  // namespace fuzz
