#pragma once
// Byte strings in code page 932 (Shift_JIS as Windows has it), and their
// conversions to and from UTF-8. Lengths, positions and cuts count bytes.
#include <string>
#include <string_view>

using AnsiString = std::string;

bool IsCp932LeadByte(unsigned char byte);

// Length in bytes of the character that starts at `pos`: 2 for a lead byte
// followed by a trail byte, otherwise 1.
size_t Cp932CharLength(std::string_view text, size_t pos);

// UTF-8 to code page 932; every character the code page cannot hold, and
// every malformed sequence, becomes "?".
AnsiString Utf8ToAnsi(std::string_view utf8);

// Code page 932 to UTF-8; a byte that starts no valid character becomes "?".
std::string AnsiToUtf8(std::string_view ansi);

// The Unicode code point of the code page 932 character of `length` bytes at
// `pos`, or 0 when those bytes are no character of the code page.
char32_t Cp932CharToCodePoint(std::string_view text, size_t pos, size_t length);

// One code point to code page 932; empty when the code page cannot hold it
// or when the conversion back would give another character.
AnsiString CodePointToCp932(char32_t code_point);

// UTF-8 helpers: length of the sequence at `pos` (0 if malformed there) and
// the code point it encodes.
size_t Utf8SequenceLength(std::string_view text, size_t pos);
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t length);
std::string EncodeUtf8(char32_t code_point);

// Shorthand for the program's fixed texts, written in UTF-8 in the source.
inline AnsiString Ansi(std::string_view utf8) { return Utf8ToAnsi(utf8); }
