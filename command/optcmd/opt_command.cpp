#include "command/optcmd/opt_command.h"

#include "platform/user_services.h"

namespace command::optcmd {

COptCommand::COptCommand() {
  // The plug-in ending its own run ends the command.
  session_.on_ended = [this] {
    if (started_ && !ending_) End();
  };
}

int COptCommand::Start(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (ProgId.empty()) {
    End();
    return kEmptyProgId;
  }
  int result = session_.Start(ProgId, Path);
  if (result == kNotLoaded && Reregister) {
    Path = Reregister();
    if (!Path.empty()) result = session_.Start(ProgId, Path);
  }
  if (result == kUnknownGeneration)
    platform::UserServices().MessageBox(kNewerProgramNeeded, "", platform::kMbOk);
  if (result != kStarted) {
    End();
    return result;
  }
  InterfaceVersion = session_.interface_version();
  started_ = true;
  // A plug-in that ended itself while being created ends the command now.
  if (!session_.running()) End();
  return kStarted;
}

int COptCommand::End() {
  if (ending_) return 0;
  ending_ = true;
  started_ = false;
  session_.RequestEnd();
  const int result = CCommand::End();
  ending_ = false;
  return result;
}

void COptCommand::ExitControls() { session_.Invoke(ORV_OPTCMD_EXIT); }

int COptCommand::Mouse(std::int32_t method, unsigned flags, int x, int y) {
  if (!session_.running()) return 0;
  std::int32_t f = static_cast<std::int32_t>(flags), px = x, py = y, result = x;
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &f}, {ORV_OPTCMD_I4, 0, &px}, {ORV_OPTCMD_I4, 0, &py},
                         {ORV_OPTCMD_I4, 0, &result}};
  session_.Invoke(method, args, 4);
  return result;
}

int COptCommand::OnMouseWheel(unsigned flags, int delta, int x, int y) {
  if (!session_.running()) return 0;
  std::int32_t f = static_cast<std::int32_t>(flags), px = x, py = y, result = x;
  std::int16_t d = static_cast<std::int16_t>(delta);
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &f}, {ORV_OPTCMD_I2, 0, &d}, {ORV_OPTCMD_I4, 0, &px},
                         {ORV_OPTCMD_I4, 0, &py}, {ORV_OPTCMD_I4, 0, &result}};
  session_.Invoke(ORV_OPTCMD_MOUSE_WHEEL, args, 5);
  return result;
}

int COptCommand::Key(std::int32_t method, unsigned key, unsigned repeat, unsigned flags) {
  if (!session_.running()) return 0;
  std::int32_t k = static_cast<std::int32_t>(key), r = static_cast<std::int32_t>(repeat),
               f = static_cast<std::int32_t>(flags), result = f;
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &k}, {ORV_OPTCMD_I4, 0, &r}, {ORV_OPTCMD_I4, 0, &f},
                         {ORV_OPTCMD_I4, 0, &result}};
  session_.Invoke(method, args, 4);
  return result;
}

}  // namespace command::optcmd
