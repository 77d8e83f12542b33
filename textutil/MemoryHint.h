// A hint to the platform about buffers that are about to be filled.
#pragma once

#include <cstddef>

namespace memhint {

// The bytes at p (a buffer reserved ahead, not yet written) will be filled from the start:
// where the platform backs memory with large pages on request, the part of the buffer that
// such pages cover whole is asked for them, so that filling it takes a few hundred page faults
// instead of one per 4 KB. A buffer below a few megabytes is backed at once, where the platform
// can do that in one call, instead of by a fault at each page it fills; a page fault costs tens
// of microseconds on a virtual machine, and a small drawing's run takes a few hundred of them.
// Platforms without these hints are left alone. The buffer's contents and ownership are not
// affected.
void WillFill(const void* p, std::size_t bytes);

}  // namespace memhint
