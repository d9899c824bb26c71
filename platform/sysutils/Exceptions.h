#pragma once
// The platform's exceptions. Each carries its message as code page 932 bytes,
// worded as the platform words it.
#include <exception>
#include <string>

#include "platform/sysutils/Cp932.h"

enum class FileError;

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : message_(std::move(message)) {}
  const AnsiString& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  AnsiString message_;
};

// The silent exception: what the user chose to stop ends the handler
// without a message.
class EAbort : public Exception {
 public:
  EAbort() : Exception(AnsiString()) {}
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
  // "ビットマップイメージが不正です"
  static EInvalidGraphic InvalidBitmap();
};

// A fatal error of the JPEG library: "JPEG エラー #%d" with its code.
class EJPEG : public EInvalidGraphic {
 public:
  explicit EJPEG(int code);
  int Code() const { return code_; }

 private:
  int code_;
};

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// "ファイル %s を作成できません", with the cause in parentheses when known;
// the path is given as the program holds it (UTF-8).
class EFCreateError : public EStreamError {
 public:
  explicit EFCreateError(const std::string& path, FileError cause = FileError{});
  FileError Cause() const { return cause_; }

 private:
  FileError cause_;
};

// "ファイル %s は開けません"
class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(const std::string& path);
};

// "ストリームからの読み込みエラー"
class EReadError : public EStreamError {
 public:
  EReadError();
};

// "ストリームへの書き込みエラー", or for a file "ファイル %s を書き込めません"
// with the cause in parentheses.
class EWriteError : public EStreamError {
 public:
  EWriteError();
  EWriteError(const std::string& path, FileError cause);
};

// "ファイル %s は大きすぎて読み込めません": a file larger than may be read.
EOutOfResources FileTooLarge(const std::string& path);

// A path as the program holds it (UTF-8) as message text.
AnsiString PathForMessage(const std::string& path);

// The message of the exception being handled, as the error message box
// shows it (without its stop): the platform's own, "メモリが不足しています"
// for memory, what another says, or "予期しないエラーが発生しました". Only in
// a handler.
AnsiString MessageOfCurrentException();
