/*
 * Decodes the whole picture before Start returns, so the job handed back is already over and the
 * file's bytes are needed only during its construction. A file over the size limit throws from
 * Start itself, while a decoding error waits for Result.
 */
#include "platform/web/InProcessDecoder.h"

#include <exception>

#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"

namespace {

class DoneJob final : public DecodeJob {
 public:
  DoneJob(PictureFormat format, std::string_view file, const PictureWanted& wanted) {
    try {
      made_ = DecodePicture(format, file, wanted);
    } catch (...) {
      // Kept for Result to rethrow, so the caller meets decoding errors there.
      error_ = std::current_exception();
    }
  }
  bool Wait(int) override { return true; }
  void Abandon() override {}
  DecodedPicture Result(const std::function<void()>& before_taking) override {
    if (error_) std::rethrow_exception(error_);
    if (before_taking) before_taking();
    // Moved out, so the picture can be taken only once.
    return std::move(made_);
  }

 private:
  DecodedPicture made_;
  std::exception_ptr error_;
};

}  // namespace

std::unique_ptr<DecodeJob> InProcessDecoder::Start(FileSystem& files, PictureFormat format, const std::string& path,
                                                   size_t max_file_bytes, const PictureWanted& wanted) {
  // The page put the file in memory once: read there, not copied again.
  if (const std::optional<std::string_view> contents = files.Contents(path)) {
    if (contents->size() > max_file_bytes) throw FileTooLarge(path);
    return std::make_unique<DoneJob>(format, *contents, wanted);
  }
  const std::string file = files.ReadFile(path, max_file_bytes);
  return std::make_unique<DoneJob>(format, file, wanted);
}
