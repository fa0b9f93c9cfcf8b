// Where each video stream's first frame lies, and its first bytes: the
// first chunk of that stream in the movie list (LIST "movi"), "NNdc" or
// "NNdb" with NN its number (GStreamer's avimux stores compressed video as
// "00db"), inside a LIST "rec " too. The walk to them is a pure function
// over bytes, as the walk of the header is, taking the chunks after the
// header list one window of the file at a time, so that no more is read
// than the chunks' headers on the way and the frames' first bytes. Records
// do not nest: a LIST "rec " inside one is skipped.
#pragma once

#include <stdint.h>

#include "avi_streams.h"
#include "file_access.h"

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

// A frame whose first bytes lie past this much of a file is not looked for:
// real writers put the first within 6 KiB, after a header list of a few.
const uint64_t FrameSearchLimit = 1 << 20;
// Nor are more reads made for the frames than this, each of a few KiB, and
// never of a frame whole.
const int MostFrameReads = 4;

// The bytes of a file from `At` that a read brought.
struct FileWindow {
  const uint8_t* Bytes;
  uint64_t At;
  uint32_t Size;
  bool Whole;  // the file ends there
};

// What each video stream of a walked header (streams->Status Done) has for
// its first frame, into streams->Frames: from `first`, the read that took
// the header, where the frame lies within it, as in nearly every file; else
// from a few more reads (MostFrameReads).
void ReadFirstFrames(FileHandle file, const FileWindow& first, AviStreams* streams);
