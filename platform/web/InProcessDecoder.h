#pragma once
// Decoding in the program's own process, where it runs in a place that is
// itself bounded: in the browser, the page's worker with its deadline and
// the module's memory limit. There is no child to serve.
#include "platform/graphics/PictureDecoding.h"

class InProcessDecoder final : public PictureDecoder {
 public:
  std::unique_ptr<DecodeJob> Start(FileSystem& files, PictureFormat format, const std::string& path,
                                   size_t max_file_bytes, const PictureWanted& wanted = {}) override;
};
