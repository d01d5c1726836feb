#include "opener/shell_url_opener.h"

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "common/wide_text.h"
#include "opener/open_url_command.h"
#include "opener/platform_opener.h"

namespace orvella {
namespace {

std::optional<std::string> shellExecuteOpen(const std::wstring& url) {
  // The shell may hand the link to COM handlers: they need COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No error dialogs of the shell's own: the page shows the sentence.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = url.c_str();
  info.nShow = SW_SHOWNORMAL;
  const bool opened = ShellExecuteExW(&info) != FALSE;
  if (SUCCEEDED(com)) CoUninitialize();
  if (!opened) return std::string(kShellOpenFailed);
  return std::nullopt;
}

}  // namespace

ShellUrlOpener::ShellUrlOpener() : shellOpen_(&shellExecuteOpen) {}

ShellUrlOpener::ShellUrlOpener(ShellOpen shellOpen) : shellOpen_(std::move(shellOpen)) {}

std::optional<std::string> ShellUrlOpener::open(const std::string& url, const std::optional<std::string>& with) {
  if (with) return std::string(kOpenWithRefused);
  // Only http, https, mailto and tel links without control characters get this
  // far, so the shell sees a URL, never a file or program name.
  const std::optional<std::wstring> wide = toWideText(url);
  if (!wide) return std::string(kShellOpenFailed);
  return shellOpen_(*wide);
}

std::unique_ptr<UrlOpener> makePlatformUrlOpener() { return std::make_unique<ShellUrlOpener>(); }

}  // namespace orvella
