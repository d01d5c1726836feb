#include "gateway/user_agent.h"

namespace orvella {

const char* const kPlatformName = "Linux";

}  // namespace orvella
