#pragma once

namespace platform {

// Keeps every shared library the process has loaded so far loaded until it
// ends. SDL unloads the graphics driver with the last window; Mesa keeps what
// it found of the machine's devices in the driver's own globals, so unloading
// it loses those blocks (the leak checker reports them, on machines with a
// render device) and the next window loads and probes it all again.
void KeepLoadedLibraries();

}  // namespace platform
