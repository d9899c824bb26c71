#include "platform/child/DecodingChild.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/Resample.h"
#include "platform/sysutils/Exceptions.h"

// ---- The child's side ----

namespace {

DecodeReply Refusal(DecodeReply::Kind kind) {
  DecodeReply reply;
  reply.kind = kind;
  return reply;
}

// A raster in memory the program can take over: the handle of its memory,
// copied there first when it lies on the heap (a small one); -1 when there
// is no memory for it.
NativeFile Handed(ChildSide& child, const TBitmap& bitmap) {
  if (NativeFile handle = child.HandleOf(bitmap.ScanLine(0)); handle >= 0) return handle;
  const size_t bytes = static_cast<size_t>(bitmap.Width()) * bitmap.Height() * 3;
  std::uint8_t* shared = child.Rasters().Get(bytes);
  if (!shared) return -1;
  std::copy_n(bitmap.ScanLine(0), bytes, shared);
  return child.HandleOf(shared);
}

}  // namespace

std::string DecodeOrder::Encode() const { return std::to_string(static_cast<int>(format)) + "/" + wanted.Encode(); }

std::optional<DecodeOrder> DecodeOrder::Decode(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash != 1 || text[0] < '1' || text[0] > '4') return std::nullopt;
  std::optional<PictureWanted> wanted = PictureWanted::Decode(text.substr(slash + 1));
  if (!wanted) return std::nullopt;
  return DecodeOrder{static_cast<PictureFormat>(text[0] - '0'), std::move(*wanted)};
}

void ServeDecoding(ChildSide& child, const DecodeOrder& order, size_t max_file_bytes) {
  TBitmap::UseRasterMemory(&child.Rasters());
  std::optional<std::string_view> file;
  try {
    file = child.ReadFile(max_file_bytes);
  } catch (const std::bad_alloc&) {
    child.Reply(Refusal(DecodeReply::kOutOfMemory), {});
  }
  if (!file) child.Reply(Refusal(DecodeReply::kReadError), {});
  // Everything wanted is made as the picture is read (PictureReading.h),
  // the overview among it: the program draws what is scaled down far from
  // it, at a fraction of the cost, and its own work stays small.
  DecodedPicture made;
  const DecodeReply reply = DecodeForReply(order.format, *file, order.wanted, &made);
  std::vector<NativeFile> rasters;
  if (reply.kind == DecodeReply::kDone) {
    try {
      for (const TBitmap* raster : Rasters(made))
        if (!raster->Empty()) rasters.push_back(Handed(child, *raster));
    } catch (const std::bad_alloc&) {
      rasters.assign(1, -1);
    } catch (const EOutOfResources& e) {  // no memory file can be made for it (a file-size limit)
      DecodeReply refused = Refusal(DecodeReply::kOutOfResources);
      refused.message = e.Message();
      child.Reply(refused, {});
    }
    for (NativeFile raster : rasters)
      if (raster < 0) child.Reply(Refusal(DecodeReply::kOutOfMemory), {});
  }
  child.Reply(reply, rasters);
  std::abort();  // (Reply ends the process)
}

// ---- The program's side ----

namespace {

// The file, opened off the caller's thread: a file system that stops
// answering holds only that thread. A job abandoned before the file came
// leaves it to that thread, which closes it whenever it ends.
class Opening {
 public:
  // The thread's: the file, or why there is none.
  void Opened(ChildPlatform& platform, NativeFile file) {
    std::lock_guard lock(mutex_);
    if (abandoned_) {
      platform.Close(file);
      return;
    }
    file_ = file;
    done_ = true;
    came_.notify_all();
  }
  void Failed(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
    done_ = true;
    came_.notify_all();
  }
  // The job's: waits up to `milliseconds` for the file; true once it came
  // (or could not).
  bool Wait(int milliseconds) {
    std::unique_lock lock(mutex_);
    return came_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done_; });
  }
  // Takes the file, or throws why there is none.
  NativeFile Take() {
    std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    return std::exchange(file_, -1);
  }
  // No one will take it: closed now if it came, else when it comes.
  void Abandon(ChildPlatform& platform) {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    if (file_ >= 0) platform.Close(std::exchange(file_, -1));
  }

 private:
  std::mutex mutex_;
  std::condition_variable came_;
  NativeFile file_ = -1;
  std::exception_ptr error_;
  bool done_ = false, abandoned_ = false;
};

class ChildJob final : public DecodeJob {
 public:
  ChildJob(ChildPlatform& platform, FileSystem& files, DecodeOrder order, const std::string& path,
           size_t max_file_bytes, const DecodeLimits& limits)
      : platform_(platform), order_(std::move(order)), max_file_bytes_(max_file_bytes), limits_(limits),
        started_(std::chrono::steady_clock::now()), opening_(std::make_shared<Opening>()) {
    // (The file system outlives every load: the system's own, or a test's,
    // which waits for its loads.)
    std::thread([opening = opening_, &files, &platform, path, max_file_bytes] {
      try {
        std::optional<NativeFile> file = files.OpenForReading(path, max_file_bytes);
        // A file system without handles (in memory): its bytes, handed over.
        if (!file) file = platform.FileOfBytes(files.ReadFile(path, max_file_bytes));
        opening->Opened(platform, *file);
      } catch (...) {
        opening->Failed(std::current_exception());
      }
    }).detach();
  }

  ~ChildJob() override { Abandon(); }

  bool Wait(int milliseconds) override {
    if (over_) return true;
    const auto until = milliseconds < 0 ? std::chrono::steady_clock::time_point::max()
                                        : std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const auto deadline = started_ + std::chrono::seconds(limits_.wall_seconds);
    while (!over_) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) {  // asleep, stopped, starved, or a file that does not come: ended all the same
        timed_out_ = true;
        Abandon();
        return true;
      }
      // Never below nought: a negative wait would be a wait without end.
      const auto step = std::max(std::min(until, deadline) - now, std::chrono::steady_clock::duration::zero());
      const int step_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(step).count()) + 1;
      if (!child_) {
        if (opening_->Wait(std::min(step_ms, 50))) Launch();
      } else if (child_->Wait(std::min(step_ms, 100))) {
        answer_ = child_->TakeAnswer();
        over_ = true;
      }
      if (!over_ && std::chrono::steady_clock::now() >= until) return false;
    }
    return true;
  }

  void Abandon() override {
    if (child_) child_->Kill();
    opening_->Abandon(platform_);
    over_ = true;
  }

  DecodedPicture Result(const std::function<void()>& before_taking) override {
    Wait(-1);
    if (error_) std::rethrow_exception(error_);
    if (timed_out_) throw DecodingTookTooLong();
    const DecodeReply reply = DecodeReply::Decode(answer_.bytes);
    if (reply.kind != DecodeReply::kDone) {
      for (NativeFile raster : answer_.rasters) platform_.Close(raster);
      if (reply.kind != DecodeReply::kFailed) reply.Throw(limits_.memory_bytes);
      // No reply: the child was ended. Slow only when its own CPU limit
      // ended it; an end from elsewhere is no verdict on the picture.
      switch (child_ ? child_->Ending() : ChildProcess::End::kOther) {
        case ChildProcess::End::kCpuLimit: throw DecodingTookTooLong();
        case ChildProcess::End::kMemoryLimit: throw DecodingTookTooMuchMemory(limits_.memory_bytes);
        case ChildProcess::End::kOther: throw DecodingEndedAbruptly();
      }
    }
    // The rasters are what was asked for, each of the size it must have.
    const std::vector<DecodeReply::Raster> expected = Expected(reply);
    if (reply.rasters != expected) {
      for (NativeFile raster : answer_.rasters) platform_.Close(raster);
      throw DecodingEndedAbruptly();
    }
    const auto sized = [](const DecodeReply::Raster& r) { return r.width > 0 && r.height > 0; };
    if (answer_.rasters.size() != static_cast<size_t>(std::count_if(expected.begin(), expected.end(), sized))) {
      for (NativeFile raster : answer_.rasters) platform_.Close(raster);
      throw DecodingEndedAbruptly();
    }
    if (before_taking) before_taking();
    // Every raster mapped, or none: a handle not taken is closed.
    std::vector<std::unique_ptr<TBitmap>> mapped;
    size_t next = 0;
    for (const DecodeReply::Raster& r : expected) {
      if (!sized(r)) {
        mapped.push_back(std::make_unique<TBitmap>(r.width, r.height));
        continue;
      }
      mapped.push_back(platform_.MapRaster(answer_.rasters[next++], r.width, r.height));
      if (!mapped.back()) {
        while (next < answer_.rasters.size()) platform_.Close(answer_.rasters[next++]);
        throw DecodingEndedAbruptly();
      }
    }
    DecodedPicture made;
    made.width = reply.width;
    made.height = reply.height;
    made.reduced = reply.reduced;
    made.square = reply.square;
    for (size_t i = 0; i < expected.size(); ++i) {
      switch (expected[i].role) {
        case DecodeReply::kWhole: made.whole = std::move(mapped[i]); break;
        case DecodeReply::kOverview: made.whole->SetOverview(std::move(mapped[i]), reply.overview_factor); break;
        case DecodeReply::kRender: made.renders.push_back(std::move(mapped[i])); break;
        case DecodeReply::kPreview: made.preview = std::move(mapped[i]); break;
      }
    }
    return made;
  }

 private:
  // The file is open (or could not be): the child starts.
  void Launch() {
    NativeFile file = -1;
    try {
      file = opening_->Take();
      child_ = platform_.Start(order_, file, max_file_bytes_, limits_);
    } catch (...) {
      error_ = std::current_exception();
      over_ = true;
    }
    if (file >= 0) platform_.Close(file);  // the child has its own
  }

  // The rasters a reply to this order must hand back, with their sizes: the
  // picture and its overview, the renders, the small copy (PictureWanted).
  std::vector<DecodeReply::Raster> Expected(const DecodeReply& reply) const {
    const PictureWanted& wanted = order_.wanted;
    std::vector<DecodeReply::Raster> rasters;
    if (wanted.whole) {
      rasters.push_back({DecodeReply::kWhole, reply.width, reply.height});
      if (reply.overview_factor > 1)
        rasters.push_back({DecodeReply::kOverview, reply.width / reply.overview_factor, reply.height / reply.overview_factor});
    }
    if (reply.square.size > 0)
      for (int side : wanted.sides) rasters.push_back({DecodeReply::kRender, side, side});
    if (wanted.preview_side > 0 && reply.reduced == 1 && reply.width > 0 && reply.height > 0)
      if (const PreviewCopy copy = PreviewCopyOf(reply.width, reply.height, wanted.preview_side); copy.needed)
        rasters.push_back({DecodeReply::kPreview, copy.width, copy.height});
    return rasters;
  }

  ChildPlatform& platform_;
  const DecodeOrder order_;
  const size_t max_file_bytes_;
  const DecodeLimits limits_;
  const std::chrono::steady_clock::time_point started_;
  std::shared_ptr<Opening> opening_;
  std::unique_ptr<ChildProcess> child_;
  ChildProcess::Answer answer_;
  std::exception_ptr error_;
  bool over_ = false, timed_out_ = false;
};

}  // namespace

std::unique_ptr<DecodeJob> ChildDecoder::Start(FileSystem& files, PictureFormat format, const std::string& path,
                                               size_t max_file_bytes, const PictureWanted& wanted) {
  return std::make_unique<ChildJob>(platform_, files, DecodeOrder{format, wanted}, path, max_file_bytes, Limits());
}
