// Where each video stream's first frame lies: the first chunk of that
// stream in the movie list (LIST "movi"), "NNdc" or "NNdb" with NN its
// number (GStreamer's avimux stores compressed video as "00db"), inside a
// LIST "rec " too. Found by walking the chunks after the header list one
// window of the file at a time, so that no more is read than the chunks'
// headers on the way and the frames' first bytes. A pure function over
// bytes, as the walk of the header is. Records do not nest: a LIST "rec "
// inside one is skipped.
#pragma once

#include <stdint.h>

// Chunks name their stream with two decimal digits.
const int MostStreamsNamed = 100;

struct FramePlace {
  bool Wanted;      // a video stream's first frame is looked for
  bool Found;       // its chunk was met
  uint64_t DataAt;  // where the frame's bytes begin in the file
  uint32_t Size;    // as the chunk declares it, which may be more than the file holds
};

struct FrameWalk {
  int Count;     // the streams of the file, of those named
  int Missing;   // the frames wanted and not yet found
  uint64_t At;   // the next chunk header to look at
  uint64_t End;  // where the chunks there end: the RIFF's end, then the movie list's
  bool InMovie;
  uint64_t RecordEnd;                    // inside a LIST "rec ", where its chunks end; else 0
  uint64_t RecordNext;                   // and where the walk goes on after it
  FramePlace Streams[MostStreamsNamed];  // by stream number, the first Count of them
};

// Starts a walk at `headerListEnd`, the first byte after the header list,
// within a RIFF that ends at `riffEnd`, for a file of `streams` streams,
// whose first frames `wanted` says are looked for (a video stream's).
void StartFrameWalk(uint64_t headerListEnd, uint64_t riffEnd, int streams, const bool* wanted,
                    FrameWalk* walk);

// Walks the chunks whose headers lie in `window`, the `size` bytes of the
// file from `windowAt`; `whole` says the file ends there. Answers 0 when
// the walk is over: every frame wanted found, the movie list walked to its
// end, none before the index, or a chunk running past its list; else the
// offset of the next chunk header, which lies past the window.
uint64_t WalkToFrames(const uint8_t* window, uint64_t windowAt, uint32_t size, bool whole, FrameWalk* walk);
