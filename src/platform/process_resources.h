// What the process asks of the system at start, so that a game that makes and
// destroys objects for hours keeps running in the same resources.
#pragma once

namespace vx::platform {

// Raises the soft limit on open descriptors to the hard limit. Linux starts
// processes with a soft limit (often 1,024) far below the hard one, which a
// game keeping many files, streams and packs in use would meet long before
// Windows' limits. Nothing changes when the limit cannot be read or set.
void raise_descriptor_limit();

// Gives the pages of freed heap blocks back to the system, once every 64
// calls. Destroyed objects free buffers that the GL driver lets go of late,
// between blocks still in use; the holes they leave in the heap would
// otherwise stay resident and the heap grow for as long as texts and glyph
// pages are made and destroyed. Called by the destroy functions.
void return_freed_memory();

}  // namespace vx::platform
