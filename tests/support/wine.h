#pragma once
// Windows tests: whether they run under Wine, for the few checks of Windows'
// own behaviour that Wine does not reproduce (each such skip says why).
#include <windows.h>

namespace orvella::test {

inline bool runningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace orvella::test
