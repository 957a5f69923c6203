#pragma once

namespace platform {

// Sets how the process keeps its memory and brings up the event system the
// message pump reads; a failure leaves the pump empty and is not fatal.
bool Startup();

// Tears the platform down; every service that uses it must be gone by then.
void Shutdown();

}  // namespace platform
