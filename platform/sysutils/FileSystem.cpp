/*
 * Supplies what file systems share: reading a whole file into a string, the wording of error
 * causes, and defaults for those that offer neither native handles nor bytes held in memory.
 */
#include "platform/sysutils/FileSystem.h"

std::string FileSystem::ReadFile(const std::string& path, size_t max_bytes) {
  std::string bytes;
  // The callback sizes the string before the read; the outer resize then cuts it to what arrived.
  // A file measured at 100 bytes that yields 80 gives an 80-byte string, without trailing zeros.
  bytes.resize(ReadFileInto(path, max_bytes, [&](size_t size) {
    bytes.resize(size);
    return bytes.data();
  }));
  return bytes;
}

AnsiString FileErrorText(FileError error) {
  switch (error) {
    case FileError::kNone: break;
    case FileError::kExists: return Ansi("同じ名前のものがあります");
    case FileError::kBadName: return Ansi("この名前は使えません");
    case FileError::kNoFolder: return Ansi("入れるフォルダーがありません");
    case FileError::kReadOnly: return Ansi("読み取り専用の場所です");
    case FileError::kDenied: return Ansi("書き込む権限がありません");
    case FileError::kNoSpace: return Ansi("ディスクの空き容量が足りません");
    case FileError::kTooLarge: return Ansi("ファイルの大きさの上限を超えます");
    case FileError::kIo: return Ansi("装置の読み書きに失敗しました");
    case FileError::kOther: return Ansi("原因はわかりません");
  }
  return {};
}

std::optional<NativeFile> FileSystem::OpenForReading(const std::string&, size_t) { return std::nullopt; }

std::optional<std::string_view> FileSystem::Contents(const std::string&) { return std::nullopt; }
