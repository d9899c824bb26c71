#pragma once
// The platform's services for the suites: what StartProgram made for the
// suites' program, kept by its main; and the same with a file system of a
// test's own in place.
#include "platform/graphics/Env.h"
#include "platform/graphics/PictureDecoding.h"

inline const Env*& TestEnvSlot() {
  static const Env* env = nullptr;
  return env;
}
inline const Env& TestEnv() { return *TestEnvSlot(); }
inline void SetTestEnv(const Env& env) { TestEnvSlot() = &env; }

// Starts decoding as the suites' platform does, reading through `files`
// (the platform's own without).
inline std::unique_ptr<DecodeJob> StartDecoding(PictureFormat format, const std::string& path, size_t max_file_bytes,
                                                FileSystem* files = nullptr) {
  return TestEnv().Pictures().Start(files ? *files : TestEnv().Files(), format, path, max_file_bytes);
}
