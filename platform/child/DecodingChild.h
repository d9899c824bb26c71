#pragma once
// Decoding in a child process, the part every platform shares.
//
// The program opens the picture file off the window's thread (the file
// system's OpenForReading: the window never waits on a file), starts a child
// of itself with nothing but that file and a way back, and waits for its
// reply within the limits: the child's own CPU time and memory (hard
// limits the system keeps, set before the child reads a byte) and a time
// on the clock for a child that sleeps or is stopped. The child reads the
// file, decodes it, makes the picture's overview (PictureFrame.h) and
// replies: the raster's size, or what the reader threw;
// the rasters themselves go in memory the program maps, never copied. The
// program reads the reply into a raster or a refusal, saying why truly: the
// CPU limit, memory, or an end from elsewhere.
//
// What differs per platform (how a child is started, limited, handed its
// file and its memory) is a ChildPlatform and a ChildSide, one of each per
// realisation (platform/posix/ChildProcess.cpp,
// platform/windows/ChildProcess.cpp); this flow is compiled by both.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/DecodeReply.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/FileSystem.h"

// What a child is asked to do: read a file of `format`, making what
// `wanted` asks for; as text for its command line, and back.
struct DecodeOrder {
  PictureFormat format = PictureFormat::kUnknown;
  PictureWanted wanted;
  std::string Encode() const;
  static std::optional<DecodeOrder> Decode(std::string_view text);
};

// ---- The child's side ----

// What the child has of its platform.
class ChildSide {
 public:
  virtual ~ChildSide() = default;
  // The file it was handed, whole, at most `max_bytes` (mapped where the
  // system maps files, so only what the decoder reads is read), valid for
  // the child's life: nothing when it cannot be read.
  virtual std::optional<std::string_view> ReadFile(size_t max_bytes) = 0;
  // Memory for rasters the program can take over, and the handle of a
  // raster's (-1 for none: the raster is on the heap).
  virtual RasterMemory& Rasters() = 0;
  virtual NativeFile HandleOf(const std::uint8_t* pixels) = 0;
  // Sends the reply and the rasters' handles to the program, and ends.
  [[noreturn]] virtual void Reply(const DecodeReply& reply, const std::vector<NativeFile>& rasters) = 0;
};

// The child's work: reads the file, decodes it as ordered, making what is
// wanted of it as it reads, replies. Never returns.
[[noreturn]] void ServeDecoding(ChildSide& child, const DecodeOrder& order, size_t max_file_bytes);

// ---- The program's side ----

// A child at work, as the program sees it.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Waits at most `milliseconds` (-1: until then) for the reply or the
  // child's end; true once either has come.
  virtual bool Wait(int milliseconds) = 0;
  // The reply's bytes and the rasters' handles in the program, once they
  // came; no bytes when the child sent none.
  struct Answer {
    std::string bytes;
    std::vector<NativeFile> rasters;
  };
  virtual Answer TakeAnswer() = 0;
  // How a child that sent no reply ended.
  enum class End { kCpuLimit, kMemoryLimit, kOther };
  virtual End Ending() = 0;
  // Ends the child now, without waiting for it.
  virtual void Kill() = 0;
};

// What the program has of its platform.
class ChildPlatform {
 public:
  virtual ~ChildPlatform() = default;
  // Starts a child decoding `file` (OpenForReading's, or FileOfBytes') as
  // ordered, within `limits`; throws EOutOfResources saying why it could not.
  virtual std::unique_ptr<ChildProcess> Start(const DecodeOrder& order, NativeFile file, size_t max_file_bytes,
                                              const DecodeLimits& limits) = 0;
  // A file the child can read holding `bytes`, for a file system without
  // handles (in memory).
  virtual NativeFile FileOfBytes(std::string_view bytes) = 0;
  virtual void Close(NativeFile file) = 0;
  // The raster of `width` x `height` in the memory behind `handle` (taken
  // over), or nullptr when the memory is not so large.
  virtual std::unique_ptr<TBitmap> MapRaster(NativeFile handle, int width, int height) = 0;
};

// Decoding apart in children of the program, on Linux and Windows: the
// platform's picture decoder (Env.h).
class ChildDecoder final : public PictureDecoder {
 public:
  explicit ChildDecoder(ChildPlatform& platform) : platform_(platform) {}
  std::unique_ptr<DecodeJob> Start(FileSystem& files, PictureFormat format, const std::string& path,
                                   size_t max_file_bytes, const PictureWanted& wanted = {}) override;
  ChildPlatform& Platform() { return platform_; }

 private:
  ChildPlatform& platform_;
};
