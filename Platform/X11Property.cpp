/*
 * Wraps XGetWindowProperty to return a property's 32-bit items as a vector, empty on any mismatch.
 */
#include "Platform/X11Property.h"

namespace platform {

std::vector<unsigned long> ReadX11Property(Display* display, Window window, Atom property, Atom type, long maxItems) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // Items are copied only when the read succeeds with exactly the requested type at format 32; a
  // missing property reports type None and gives nothing.
  if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format, &items, &after,
                         &data) == Success &&
      actualType == type && format == 32 && data) {
    // Items of format 32 come as longs, whatever the width of a long.
    const unsigned long* read = reinterpret_cast<const unsigned long*>(data);
    values.assign(read, read + items);
  }
  // Freed whenever Xlib handed back data, whether it was copied or not.
  if (data) XFree(data);
  return values;
}

}  // namespace platform
