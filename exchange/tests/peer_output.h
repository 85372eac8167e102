// What a peer program prints: the exchange tests run ezdxf, LibreCAD and
// the file checkers of tests/data through the shell and read their output.
#pragma once

#include <cstdio>
#include <string>

namespace exchange::peers {

// The standard output of `command` (the shell's), "" when it could not run.
inline std::string PeerOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

}  // namespace exchange::peers
