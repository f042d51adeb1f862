// Paging of artists' releases to swap files (VYSWPn.SWP in the swap directory).
#pragma once

namespace catalog {

struct ArtistRec;

// Counters to 0 and an empty VYSWP0.SWP created; 0 or the DOS error code.
int InitSwap();
// With write: the artist's releases appended as a new record; in both cases
// released from memory. Nothing happens for none or with paging off.
void PageOut(ArtistRec* artist, bool write);
// The artist's newest record read back into its release list.
void PageIn(ArtistRec* artist);
// An empty record for an artist created in the artist window.
void ReserveSwapRecord(ArtistRec* artist);
void RemoveSwapFiles();

// One step of a pass over the whole catalog: brings the artist's releases in
// when they are not in memory; true when this visit paged them in, so that
// EndVisit releases them again.
bool BeginVisit(ArtistRec* artist);
void EndVisit(ArtistRec* artist, bool pagedIn);

}  // namespace catalog
