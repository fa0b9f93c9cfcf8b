// Where each stream of an AVI file declares its codes, found by walking the
// chunks of the header: RIFF "AVI " -> LIST "hdrl" -> each LIST "strl" ->
// "strh" and "strf". The header list is read, and, where asked, the first
// bytes of each video stream's first frame (first_frame_search.h); no
// more of the movie data.
#pragma once

#include <stdint.h>

#include <vector>

#include "avi_header.h"
#include "file_access.h"

// Nothing past this many bytes from the start of a file is read: a header
// list ending further out is reported, not walked. Real header lists end
// within a few KiB (ffmpeg's, with OpenDML index space, within 20).
const uint32_t HeaderReadLimit = 1 << 20;

struct AviStreams {
  // Done: the header list was walked to its end. NotAvi: no RIFF "AVI "
  // signature. CannotRead: a read failed, or the file is too short for the
  // signatures. BrokenHeader: a chunk runs past its list, the RIFF size or
  // the end of the file, or there is no header list before the data.
  // HeaderTooLong: the header list ends past HeaderReadLimit.
  HeaderStatus Status;
  FileFailure ReadFailure;           // for CannotRead where a read failed: why
  std::vector<StreamCodes> Streams;  // in the file's order
  // Where the header list ends (the next chunk's offset) and the RIFF.
  uint64_t HeaderListEnd;
  uint64_t RiffEnd;
  // Where asked (ReadStreams), what each stream's first frame says, in the
  // order of Streams; only a video stream's is looked for.
  std::vector<FirstFrame> Frames;
};

bool IsVideo(const StreamCodes& stream);

// Walks `header`, the first `size` bytes of a file; `whole` says the file
// ends there. Answers 0 when the walk is over (streams->Status says how),
// else how many bytes from the start of the file it needs to go on, which
// is more than `size` and at most HeaderReadLimit.
uint32_t WalkStreams(const uint8_t* header, uint32_t size, bool whole, AviStreams* streams);

// Reads the header of an open file as far as its header list goes, in one
// read for nearly every file, and walks it. With `firstFrames`, also what
// each video stream's first frame says (ReadFirstFrames).
void ReadStreams(FileHandle file, AviStreams* streams, bool firstFrames = false);
