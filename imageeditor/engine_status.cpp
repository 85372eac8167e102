#include "imageeditor/engine_status.h"

#include "platform/user_services.h"

namespace imageeditor {

std::string StatusText(Status status) {
  switch (StatusCodeOf(status)) {
    case kOk: return "正常に終了しました。";
    case kCancelled: return "処理は中止されました。";
    case kBadArgument: return "この画像には実行できません。";
    case kOutOfMemory: return "メモリが不足しています。";
    case kUnknownFormat: return "不明のﾌｧｲﾙ ﾌｫｰﾏｯﾄです。";
    case kMissingLibrary: return "必要なﾗｲﾌﾞﾗﾘが見つかりません。";
    case kCannotCreate: return "ﾌｧｲﾙを作成できません。";
    case kCannotOpen: return "ﾌｧｲﾙを開けません。";
    case kReadError: return "ﾌｧｲﾙの読み込み中にｴﾗｰが発生しました。 ﾌｧｲﾙが壊れています。";
    case kWriteError: return "ﾌｧｲﾙの書き込み中にｴﾗｰが発生しました。";
    case kCannotDelete: return "ﾌｧｲﾙを削除できません。";
    case kCopyFailed: return "ﾌｧｲﾙをｺﾋﾟｰできません。";
    case kMoveFailed: return "ﾌｧｲﾙを移動できません。";
    case kWrongKind: return "ﾌｧｲﾙの形式が正しくありません。";
    case kNotAPalette: return "ﾊﾟﾚｯﾄ ﾌｧｲﾙではありません。";
    case kNotPcPaint: return "PC Paint の画像ではありません。";
    case kWordPerfectVector: return "ﾍﾞｸﾄﾙ ﾃﾞｰﾀを含む WordPerfect ﾌｧｲﾙです。";
    case kMissingDataFile: return "必要なﾃﾞｰﾀ ﾌｧｲﾙが見つかりません。";
    case kNoDecoder: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄには対応していません。";
    default: return "ｴﾗｰが発生しました。 (" + std::to_string(StatusCodeOf(status)) + ")";
  }
}

void ReportError(Status status) { ReportFileError(status, std::string()); }

void ReportFileError(Status status, const std::string& path) {
  if (!Failed(status)) return;
  const std::string text = path.empty() ? StatusText(status) : path + "\n" + StatusText(status);
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace imageeditor
