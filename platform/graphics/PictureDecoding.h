#pragma once
// Pictures are decoded apart from the program, where the work is bounded by
// construction: on Linux and Windows in a short-lived child process with hard
// limits on its CPU time and memory from before it reads a byte, its raster
// handed back in shared memory; in the browser in the page's throwaway
// worker, whose deadline the page keeps. The readers' own estimates refuse
// early with a clearer message; the limits hold for whatever they miss.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/TBitmap.h"

// Decoding under way.
class DecodeJob {
 public:
  virtual ~DecodeJob() = default;
  // Waits at most `milliseconds` (-1: as long as it takes, within the
  // limits); true once the decoding is over.
  virtual bool Wait(int milliseconds) = 0;
  // Stops it at once.
  virtual void Abandon() = 0;
  // Once over: what was made (the picture with its overview, if one was
  // made, and what else was wanted: PictureWanted.h), or what the reader
  // threw (the same exception and message), or EOutOfResources for a limit
  // reached: "画像の読み込みに時間がかかりすぎます", or the memory message
  // with the limit. `before_taking` runs once the decoding is known to have
  // succeeded and before the rasters' memory is taken, so that the picture
  // they replace can go first: one picture's memory at a time.
  virtual DecodedPicture Result(const std::function<void()>& before_taking = {}) = 0;
};

// How a program waits for decoding: true once it is over; false when the
// user abandoned it (the window keeps painting meanwhile and takes Esc).
// Without one, a plain wait.
using DecodeWaiter = std::function<bool(DecodeJob& job)>;

// The limits a decoding child runs under: its own CPU time (the start of
// the process and the program's side keep the whole within 5 s), the memory
// a load may take beside the program, and a time on the clock after which a
// child that sleeps, or is starved, is ended all the same. Tests lower them.
struct DecodeLimits {
  int cpu_seconds = 4;
  std::uint64_t memory_bytes = kMaxLoadBytes;
  int wall_seconds = 20;
};

class FileSystem;

// The platform's way of decoding apart (Env.h): a child process on Linux
// and Windows (ChildDecoder.h), the program itself in the browser, whose
// worker is the bound.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // Starts decoding the file at `path` of `files` as `format`, making what
  // `wanted` asks for: opened and read through `files` (throwing, here or
  // from Result, what that throws), never on the caller's thread where the
  // platform decodes apart. `files` outlives the job.
  virtual std::unique_ptr<DecodeJob> Start(FileSystem& files, PictureFormat format, const std::string& path,
                                           size_t max_file_bytes, const PictureWanted& wanted = {}) = 0;

  void SetLimits(const DecodeLimits& limits) { limits_ = limits; }
  const DecodeLimits& Limits() const { return limits_; }

 private:
  DecodeLimits limits_;
};
