#include "gateway/user_agent.h"

namespace orvella {

const char* const kPlatformName = "Windows";

}  // namespace orvella
