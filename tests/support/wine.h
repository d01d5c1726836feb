#pragma once
// Whether the tests run under Wine, for the few checks of Windows' own
// behaviour that Wine does not reproduce (each such skip says why). Always
// false on Linux.
#ifdef _WIN32
#include <windows.h>
#endif

namespace orvella::test {

inline bool runningUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

}  // namespace orvella::test
