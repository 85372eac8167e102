// The exchange's factories for the document's DWG/DXF open and save: a
// session over the exchange's own layer, the reader and the writer.
#pragma once

#include <memory>

#include "exchange/dwg/dwg_session.h"
#include "fileio/dwg_exchange.h"

namespace exchange::dwg {

class DwgExchangeFactory : public fileio::DwgExchange {
 public:
  explicit DwgExchangeFactory(ExchangeEnvironment environment)
      : environment_(std::move(environment)) {}
  std::unique_ptr<fileio::CDwgSession> CreateSession() override;
  std::unique_ptr<fileio::CDwgReader> CreateReader() override;
  std::unique_ptr<fileio::CDwgWriter> CreateWriter() override;

 private:
  ExchangeEnvironment environment_;
};

// Installs the exchange into the open and save dispatch for the life of
// the program.
void InstallDwgExchange(ExchangeEnvironment environment);

}  // namespace exchange::dwg
