#pragma once
// Pieces of a file path. Windows paths as the designed program held them
// separate with backslash or colon and are code page 932 bytes, so a trail
// byte equal to the backslash is skipped. Windows paths as this program
// holds them are UTF-8, so that any name Windows holds can be held (wide
// strings at the system's door); they separate with backslash, slash or
// colon. POSIX paths separate with slash and are taken as they are.
#include <string>
#include <string_view>

enum class PathStyle { Windows, WindowsUnicode, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::WindowsUnicode;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

char PathDelimiter(PathStyle style = kNativePathStyle);

// The part after the last separator.
std::string ExtractFileName(std::string_view path, PathStyle style = kNativePathStyle);

// Everything up to and including the last separator.
std::string ExtractFilePath(std::string_view path, PathStyle style = kNativePathStyle);

// The file name's part from its last dot, dot included; empty without a dot.
std::string ExtractFileExt(std::string_view path, PathStyle style = kNativePathStyle);

// The path with its extension (as above) removed.
std::string RemoveFileExt(std::string_view path, PathStyle style = kNativePathStyle);

// A path given in UTF-8 (on a command line) as the program holds it: itself
// on POSIX, with backslashes for slashes on Windows (still UTF-8: any name
// Windows holds; a slash is no character of a Windows file name).
std::string PathFromUtf8(std::string_view utf8, PathStyle style = kNativePathStyle);

// Whether Windows keeps the file name for a device: CON, PRN, AUX, NUL, COM1
// to COM9 and LPT1 to LPT9, in any case, with any extension and with spaces
// before it.
bool IsWindowsDeviceName(std::string_view file_name);
