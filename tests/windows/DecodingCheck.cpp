// The decoding child's CPU limit on Windows itself, where the job object may
// keep none (wine's does not) and the child keeps it: lowered to a second,
// far below what the picture's decoding takes, it ends the child, and the
// program says so. The clock's limit is out of reach, so only the CPU limit
// can give the time message, however busy the machine.
#include "platform/graphics/Env.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/windows/Checks.h"

void TheChildKeepsItsCpuLimit(const Env& env, const std::string& slow_png) {
  PictureDecoder& pictures = env.Pictures();
  const DecodeLimits saved = pictures.Limits();
  pictures.SetLimits({1, saved.memory_bytes, 3600});
  std::string said = "(loaded)";
  try {
    auto job = pictures.Start(env.Files(), PictureFormat::kPng, slow_png, size_t{1} << 30);
    job->Wait(-1);
    job->Result();
  } catch (const Exception& e) {
    said = AnsiToUtf8(e.Message());
  }
  pictures.SetLimits(saved);
  Check(said == "画像の読み込みに時間がかかりすぎます",
        "the decoding child is ended by its CPU limit lowered to 1 s: \"" + said + "\"");
}
