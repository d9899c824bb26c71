#pragma once
// windows.h as the realisation files include it: without the macros that
// would rename the platform's own names (GetRValue and its like, TextOut).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef TextOut
#undef SHIFTJIS_CHARSET  // the platform's own, of the same value
