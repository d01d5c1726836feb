// A stand-in for a start of ORVELLA on Windows, for the single-instance tests:
//   instance_probe.exe <instance name> [arguments...]
// The running copy prints "running", then one JSON line per later start, and
// ends when its standard input ends; a later start prints "handed over".
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/json.h"
#include "instance/single_instance.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in "\n" alone
  orvella::LaunchRequest request;
  for (int i = 2; i < argc; ++i) request.arguments.emplace_back(argv[i]);
  char directory[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, directory);
  request.workingDirectory = directory;

  auto guard = orvella::claimSingleInstance(argv[1], request, [](orvella::LaunchRequest launch) {
    const orvella::Json line = {{"arguments", launch.arguments}, {"workingDirectory", launch.workingDirectory}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
  });
  switch (guard->role()) {
    case orvella::SingleInstance::Role::running: {
      std::printf("running\n");
      std::fflush(stdout);
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
      }
      return 0;
    }
    case orvella::SingleInstance::Role::handedOver:
      std::printf("handed over\n");
      return 0;
    case orvella::SingleInstance::Role::failed:
      std::printf("failed\n");
      return 1;
  }
  return 1;
}
