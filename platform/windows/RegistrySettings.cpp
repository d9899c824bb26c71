/*
 * Keeps settings as string values under one registry key of the current user, turning names and
 * text from UTF-8 to UTF-16 and back. Nothing stays open between calls, and a failed read gives
 * the caller's fallback.
 */
#include "platform/windows/RegistrySettings.h"

#include "platform/windows/WindowsApi.h"

#include "platform/windows/WideText.h"

namespace {
constexpr wchar_t kKey[] = L"Software\\Tessarine";
}

std::string RegistrySettings::Read(const std::string& key, const std::string& fallback) {
  wchar_t value[256];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kKey, WideFromUtf8(key).c_str(), RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return fallback;
  // RegGetValueW sees to the terminating null, so the buffer can be read as a C string.
  return Utf8FromWide(value);
}

void RegistrySettings::Write(const std::string& key, const std::string& value) {
  HKEY hkey;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hkey, nullptr) != ERROR_SUCCESS)
    return;
  const std::wstring wide = WideFromUtf8(value);
  // The size is in bytes and counts the terminator: "ab" gives (2 + 1) * 2 = 6.
  RegSetValueExW(hkey, WideFromUtf8(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                 static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(hkey);
}
