// The Windows file system's promises, checked on Windows itself: a file is
// never replaced, the names Windows keeps for devices are refused wherever a
// path is taken while their look-alikes are ordinary files, and names of
// any script make the round trip.
#include <string>

#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"
#include "tests/windows/Checks.h"

namespace {

// The cause WriteNewFile gives, kNone when it wrote.
FileError WriteCause(FileSystem& fs, const std::string& path, std::string_view bytes) {
  try {
    fs.WriteNewFile(path, bytes);
    return FileError::kNone;
  } catch (const EFCreateError& e) {
    return e.Cause();
  }
}

// Only EFOpenError counts as a refusal. A read that succeeds gives false, and any other exception
// passes through to the caller.
bool OpenRefused(FileSystem& fs, const std::string& path) {
  try {
    fs.ReadFile(path, 1 << 20);
    return false;
  } catch (const EFOpenError&) {
    return true;
  }
}

// A failed read becomes a marker text that equals none of the contents compared below, so it fails
// its check instead of ending the run.
std::string Read(FileSystem& fs, const std::string& path) {
  try {
    return fs.ReadFile(path, 1 << 20);
  } catch (const Exception&) {
    return "(unreadable)";
  }
}

}  // namespace

void NeverReplaces(FileSystem& fs, const std::string& folder) {
  const std::string path = folder + "\\once.htm";
  const FileError first = WriteCause(fs, path, "first");
  const FileError second = WriteCause(fs, path, "second");
  // Reading back after the refused write shows that the refusal came before the first content was
  // touched.
  Check(first == FileError::kNone && second == FileError::kExists && Read(fs, path) == "first",
        "a second write to once.htm is refused as existing and the first content stays");
  // The caller's folder has to be left empty.
  fs.RemoveFile(path);
}

void RefusesDevices(FileSystem& fs, const std::string& folder) {
  // Case, extensions and a space after the name must not hide a device: "LPT1 .htm" is still LPT1.
  for (const char* name : {"CON", "prn", "Aux", "nul", "COM1", "com5", "COM9", "LPT1", "lpt9", "CON.htm",
                           "NUL.jpg", "com1.tar.gz", "LPT1 .htm", "AUX ", "Lpt3.quiz.htm"}) {
    const std::string path = folder + "\\" + name;
    // The chain stops at the first operation that is not refused, so the later ones run only while
    // the name is still being rejected.
    const bool refused = WriteCause(fs, path, "x") == FileError::kBadName &&
                         fs.CreateDir(path) == FileError::kBadName && OpenRefused(fs, path) &&
                         !fs.RemoveFile(path) && !fs.RemoveDir(path);
    Check(refused, std::string("\"") + name + "\" is refused as a device name for writing, folders, reading and removing");
  }
  // Near misses: a digit outside 1 to 9, a second digit, or further letters before the dot.
  for (const char* name : {"COM0", "LPT10.htm", "CONSOLE", "COM1x.htm", "NULL.htm", "AUXILIARY"}) {
    const std::string path = folder + "\\" + name;
    // The file holds its own name, and removing it comes last because the read needs it.
    const bool plain = WriteCause(fs, path, name) == FileError::kNone && Read(fs, path) == name && fs.RemoveFile(path);
    Check(plain, std::string("\"") + name + "\" is an ordinary file name");
  }
  Check(OpenRefused(fs, "\\\\.\\NUL") && WriteCause(fs, "\\\\.\\NUL", "x") == FileError::kBadName,
        "the device namespace \\\\.\\ is refused");
}

void UnicodeRoundTrip(FileSystem& fs, const std::string& folder) {
  // In code page 932 the second byte of 表 and ソ is 0x5C, the backslash; é and 한글 have no code
  // there; 𠮷 and 😀 take two UTF-16 units each.
  for (const char* name : {"表", "ソース", "春〜夏", "café", "𠮷野家", "😀", "한글"}) {
    const std::string dir = folder + "\\" + name;
    const std::string file = dir + "\\" + name + ".jpg";
    const std::string content = std::string("picture ") + name;
    const bool made = fs.CreateDir(dir) == FileError::kNone && WriteCause(fs, file, content) == FileError::kNone;
    const bool read = made && fs.Exists(file) && Read(fs, file) == content;
    // The file goes first, since a folder must be empty to be removed. This runs even when making
    // or reading failed.
    const bool removed = fs.RemoveFile(file) && fs.RemoveDir(dir) && !fs.Exists(dir);
    Check(made && read && removed, std::string("the folder and file named ") + name +
                                       " are made, read back, and removed");
  }
}

