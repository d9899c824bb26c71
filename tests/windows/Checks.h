#pragma once
// The checks built for Windows and run under wine by run.sh, beside the
// programs: each prints "ok: WHAT" or "FAIL: WHAT", and the program exits 1
// when any failed.
//   tessarine_windows_checks.exe FOLDER PICTURE
// FOLDER: an empty folder (ASCII path), left empty; PICTURE: a PNG within
// every estimate whose decoding takes seconds of CPU time.
#include <string>

class Env;
class FileSystem;

// Says one check's outcome.
void Check(bool good, const std::string& what);

// The file system (FileSystemCheck.cpp).
void NeverReplaces(FileSystem& fs, const std::string& folder);
void RefusesDevices(FileSystem& fs, const std::string& folder);
void UnicodeRoundTrip(FileSystem& fs, const std::string& folder);

// Decoding apart (DecodingCheck.cpp).
void TheChildKeepsItsCpuLimit(const Env& env, const std::string& slow_png);
