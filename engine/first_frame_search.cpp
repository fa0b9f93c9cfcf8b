#include "first_frame_search.h"

#include <algorithm>

#include "bitstream.h"
#include "byte_order.h"
#include "riff_chunks.h"

static bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The stream a chunk of compressed or uncompressed video belongs to, or -1.
static int VideoChunkStream(const uint8_t* id) {
  if (!IsDigit(id[0]) || !IsDigit(id[1]) || id[2] != 'd' || (id[3] != 'c' && id[3] != 'b')) return -1;
  return (id[0] - '0') * 10 + (id[1] - '0');
}

void StartFrameWalk(uint64_t headerListEnd, uint64_t riffEnd, int streams, const bool* wanted,
                    FrameWalk* walk) {
  walk->Count = streams < MostStreamsNamed ? streams : MostStreamsNamed;
  walk->Missing = 0;
  walk->At = headerListEnd;
  walk->End = riffEnd;
  walk->InMovie = false;
  walk->RecordEnd = walk->RecordNext = 0;
  for (int i = 0; i < walk->Count; i++) {
    walk->Streams[i] = {wanted[i], false, 0, 0};
    walk->Missing += wanted[i];
  }
}

uint64_t WalkToFrames(const uint8_t* window, uint64_t windowAt, uint32_t size, bool whole, FrameWalk* walk) {
  uint64_t windowEnd = windowAt + size;
  while (walk->Missing > 0) {
    uint64_t at = walk->At;
    // Fewer bytes than a chunk header at the end of a record hold nothing.
    if (walk->RecordEnd && at + ChunkHeaderSize > walk->RecordEnd) {
      walk->At = walk->RecordNext;
      walk->RecordEnd = 0;
      continue;
    }
    uint64_t end = walk->RecordEnd ? walk->RecordEnd : walk->End;
    if (at + ChunkHeaderSize > end) return 0;
    // A list's type is read with its header.
    uint64_t need = at + ChunkHeaderSize;
    if (at >= windowAt && need <= windowEnd && IsChunkId(window + (at - windowAt), "LIST"))
      need = at + ListHeaderSize;
    if (at < windowAt || need > windowEnd) return whole && at >= windowAt ? 0 : at;
    const uint8_t* chunk = window + (at - windowAt);
    uint32_t dataSize = Le32(chunk + 4);
    uint64_t dataEnd = at + ChunkHeaderSize + dataSize;
    if (dataEnd > end) return 0;
    uint64_t next = dataEnd + (dataSize & 1);
    bool list = IsChunkId(chunk, "LIST") && dataSize >= 4;
    if (!walk->InMovie) {
      // The header list comes first; the movie list follows it, after
      // JUNK and LIST "INFO" as writers put them. An index first means
      // there is no movie list.
      if (list && IsChunkId(chunk + ChunkHeaderSize, "movi")) {
        walk->InMovie = true;
        walk->End = dataEnd;
        next = at + ListHeaderSize;
      } else if (IsChunkId(chunk, "idx1")) {
        return 0;
      }
    } else if (list && IsChunkId(chunk + ChunkHeaderSize, "rec ") && !walk->RecordEnd) {
      // Its chunks are the movie's, in order.
      walk->RecordEnd = dataEnd;
      walk->RecordNext = next;
      next = at + ListHeaderSize;
    } else {
      int stream = VideoChunkStream(chunk);
      if (stream >= 0 && stream < walk->Count && walk->Streams[stream].Wanted &&
          !walk->Streams[stream].Found) {
        walk->Streams[stream] = {true, true, at + ChunkHeaderSize, dataSize};
        walk->Missing--;
      }
    }
    walk->At = next;
  }
  return 0;
}

// Reads each frame found whose bytes the window holds, as many as are read
// of a frame; one that begins in it but runs past it is read on its own
// while reads are left.
static void ReadFramesFound(FileHandle file, const FrameWalk& walk, const FileWindow& w, int* readsLeft,
                            bool* looked, AviStreams* streams) {
  for (int i = 0; i < walk.Count; i++) {
    const FramePlace& place = walk.Streams[i];
    FirstFrame& frame = streams->Frames[i];
    if (!place.Found || looked[i]) continue;
    looked[i] = true;
    frame.At = place.DataAt;
    frame.Size = place.Size;
    if (place.Size == 0) {
      frame.Reach = FrameEmpty;
      continue;
    }
    uint32_t wanted = place.Size < FrameBytesRead ? place.Size : FrameBytesRead;
    uint64_t windowEnd = w.At + w.Size;
    if (place.DataAt >= w.At &&
        (place.DataAt + wanted <= windowEnd || (w.Whole && place.DataAt < windowEnd))) {
      uint64_t have = windowEnd - place.DataAt;
      ReadBitstream(w.Bytes + (place.DataAt - w.At), have < wanted ? (size_t)have : wanted, &frame.Facts);
      frame.Reach = FrameRead;
    } else if (*readsLeft > 0 && place.DataAt + wanted <= FrameSearchLimit) {
      (*readsLeft)--;
      uint8_t bytes[FrameBytesRead];
      int32_t got = Files->ReadAt(file, (uint32_t)place.DataAt, bytes, wanted);
      if (got <= 0) continue;
      ReadBitstream(bytes, (size_t)got, &frame.Facts);
      frame.Reach = FrameRead;
    }
  }
}

void ReadFirstFrames(FileHandle file, const FileWindow& first, AviStreams* streams) {
  int count = (int)std::min(streams->Streams.size(), (size_t)MostStreamsNamed);
  bool wanted[MostStreamsNamed];
  for (int i = 0; i < count; i++) wanted[i] = IsVideo(streams->Streams[i]);
  streams->Frames.resize(streams->Streams.size());
  FrameWalk walk;
  StartFrameWalk(streams->HeaderListEnd, streams->RiffEnd, count, wanted, &walk);
  if (walk.Missing == 0) return;
  int readsLeft = MostFrameReads;
  bool looked[MostStreamsNamed];
  std::fill(looked, looked + count, false);
  FileWindow w = first;
  uint8_t more[FrameBytesRead];
  for (;;) {
    uint64_t next = WalkToFrames(w.Bytes, w.At, w.Size, w.Whole, &walk);
    ReadFramesFound(file, walk, w, &readsLeft, looked, streams);
    if (next == 0 || readsLeft == 0 || next + 12 > FrameSearchLimit) return;
    readsLeft--;
    int32_t got = Files->ReadAt(file, (uint32_t)next, more, sizeof more);
    if (got <= 0) return;
    w = {more, next, (uint32_t)got, (uint32_t)got < sizeof more};
  }
}
