#include "movie_frames.h"

#include <string.h>

#include "byte_order.h"

static const uint64_t ChunkHeaderSize = 8;  // the id, then the size of the data
static const uint64_t ListHeaderSize = 12;  // "LIST", the size, the list's type

static bool Is(const uint8_t* at, const char* code) { return memcmp(at, code, 4) == 0; }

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
    if (at >= windowAt && need <= windowEnd && Is(window + (at - windowAt), "LIST"))
      need = at + ListHeaderSize;
    if (at < windowAt || need > windowEnd) return whole && at >= windowAt ? 0 : at;
    const uint8_t* chunk = window + (at - windowAt);
    uint32_t dataSize = Le32(chunk + 4);
    uint64_t dataEnd = at + ChunkHeaderSize + dataSize;
    if (dataEnd > end) return 0;
    uint64_t next = dataEnd + (dataSize & 1);
    bool list = Is(chunk, "LIST") && dataSize >= 4;
    if (!walk->InMovie) {
      // The header list comes first; the movie list follows it, after
      // JUNK and LIST "INFO" as writers put them. An index first means
      // there is no movie list.
      if (list && Is(chunk + ChunkHeaderSize, "movi")) {
        walk->InMovie = true;
        walk->End = dataEnd;
        next = at + ListHeaderSize;
      } else if (Is(chunk, "idx1")) {
        return 0;
      }
    } else if (list && Is(chunk + ChunkHeaderSize, "rec ") && !walk->RecordEnd) {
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
