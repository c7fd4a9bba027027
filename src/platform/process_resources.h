// What the process asks of the system at start, so that a game that makes and
// destroys objects for hours keeps running in the same resources.
#pragma once

namespace vx {

// Raises the soft limit on open descriptors to the hard limit. Linux starts
// processes with a soft limit (often 1,024) far below the hard one, which a
// game keeping many files, streams and packs in use would meet long before
// Windows' limits. Nothing changes when the limit cannot be read or set.
void raise_descriptor_limit();

// Keeps memory blocks of 128 KiB and more mapped on their own, so freeing
// one gives its pages back. By default the C library moves that threshold up
// after large blocks are freed and then serves them from the heap, where
// short-lived texture and bitmap buffers of ever other sizes (freed late by
// the GL driver) leave holes that are never reused: the heap grows for as
// long as texts and glyph pages are made and destroyed.
void keep_large_blocks_mapped();

}  // namespace vx
