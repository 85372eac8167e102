/*
 * Hands out sessions, readers and writers on request, passing the stored environment to sessions
 * alone, and registers one factory with fileio.
 */
#include "exchange/dwg/dwg_exchange_factory.h"

#include "exchange/dwg/reader/dwg_reader.h"
#include "exchange/dwg/writer/dwg_writer.h"

namespace exchange::dwg {

std::unique_ptr<fileio::CDwgSession> DwgExchangeFactory::CreateSession() {
  return std::make_unique<CDwgSession>(environment_);
}

std::unique_ptr<fileio::CDwgReader> DwgExchangeFactory::CreateReader() {
  return std::make_unique<CDwgReader>();
}

std::unique_ptr<fileio::CDwgWriter> DwgExchangeFactory::CreateWriter() {
  return std::make_unique<CDwgWriter>();
}

void InstallDwgExchange(ExchangeEnvironment environment) {
  // The static keeps ownership, since SetDwgExchange gets only a raw pointer that must outlive
  // this call.
  static std::unique_ptr<DwgExchangeFactory> installed;
  installed = std::make_unique<DwgExchangeFactory>(std::move(environment));
  fileio::SetDwgExchange(installed.get());
}

}  // namespace exchange::dwg
