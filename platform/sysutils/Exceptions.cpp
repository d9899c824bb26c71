/*
 * Builds the exceptions' messages and turns whatever exception is being handled into text for the
 * user. Fixed words and paths start as UTF-8 and are converted piece by piece, so the joined
 * message is entirely code page 932.
 */
#include "platform/sysutils/Exceptions.h"

#include <new>

#include "platform/sysutils/FileSystem.h"
#include "platform/sysutils/PathPieces.h"

namespace {

AnsiString WithPath(std::string_view before, const std::string& path, std::string_view after) {
  return Ansi(before) + PathForMessage(path) + Ansi(after);
}

// " (cause)" for a known cause.
AnsiString Because(FileError cause) {
  // kNone adds nothing, not even empty parentheses, so a create error made without a cause ends
  // after its main sentence.
  return cause == FileError::kNone ? AnsiString() : Ansi(" (") + FileErrorText(cause) + Ansi(")");
}

}  // namespace

AnsiString PathForMessage(const std::string& path) { return Utf8ToAnsi(path); }

EInvalidGraphic EInvalidGraphic::InvalidBitmap() { return EInvalidGraphic(Ansi("ビットマップイメージが不正です")); }

EJPEG::EJPEG(int code) : EInvalidGraphic(Ansi("JPEG エラー #") + std::to_string(code)), code_(code) {}

EFCreateError::EFCreateError(const std::string& path, FileError cause)
    : EStreamError(WithPath("ファイル ", path, " を作成できません") + Because(cause)), cause_(cause) {}

EFOpenError::EFOpenError(const std::string& path) : EStreamError(WithPath("ファイル ", path, " は開けません")) {}

EOutOfResources FileTooLarge(const std::string& path) {
  return EOutOfResources(WithPath("ファイル ", path, " は大きすぎて読み込めません"));
}

EReadError::EReadError() : EStreamError(Ansi("ストリームからの読み込みエラー")) {}

EWriteError::EWriteError() : EStreamError(Ansi("ストリームへの書き込みエラー")) {}

EWriteError::EWriteError(const std::string& path, FileError cause)
    : EStreamError(WithPath("ファイル ", path, " を書き込めません") + Because(cause)) {}

AnsiString MessageOfCurrentException() {
  try {
    // Rethrows the current exception so that the handlers below can sort it by type; with none
    // being handled this would end the program. The specific types must stay ahead of
    // std::exception, their base, which would otherwise catch them first.
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return Ansi("メモリが不足しています");
  } catch (const std::exception& e) {
    return Utf8ToAnsi(e.what());
  } catch (...) {
    return Ansi("予期しないエラーが発生しました");
  }
}
