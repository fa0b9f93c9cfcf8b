#include "avi_streams.h"

#include <string.h>

#include <algorithm>

#include "byte_order.h"
#include "first_frame_search.h"
#include "riff_chunks.h"

// Most files' header lists end within this much; one read takes it all.
static const uint32_t FirstRead = 8192;

static bool Is(const uint8_t* at, const FourCC& code) { return memcmp(at, code.Bytes, 4) == 0; }

static FourCC FourCCAt(const uint8_t* at) {
  FourCC code;
  memcpy(code.Bytes, at, 4);
  return code;
}

bool IsVideo(const StreamCodes& stream) { return SameFourCC(stream.Type, VideoStreamType); }

// Calls visit(id, data offset, data size) for each chunk of the list whose
// data lies between `at` and `end`, while it answers true. Answers false if a
// chunk runs past `end`. Fewer bytes than a chunk header at the end of a
// list hold nothing; an odd-sized chunk is followed by a pad byte.
template <typename Visit>
static bool ForEachChunk(const uint8_t* h, uint64_t at, uint64_t end, Visit visit) {
  while (at + ChunkHeaderSize <= end) {
    uint64_t dataEnd = at + ChunkHeaderSize + Le32(h + at + 4);
    if (dataEnd > end) return false;
    uint32_t size = (uint32_t)(dataEnd - at - ChunkHeaderSize);
    if (!visit(h + at, at + ChunkHeaderSize, size)) return false;
    at = dataEnd + (size & 1);
  }
  return true;
}

// One LIST "strl": the stream header gives the type and the handler code,
// the format (for video, a BITMAPINFOHEADER) the compression code. Only the
// first of each counts. Chunks of any other kind (JUNK, "indx", "vprp",
// "strd", "strn") are skipped.
static bool WalkStreamList(const uint8_t* h, uint64_t at, uint64_t end, StreamCodes* stream) {
  bool haveHeader = false, haveFormat = false;
  bool whole = ForEachChunk(h, at, end, [&](const uint8_t* id, uint64_t dataAt, uint32_t size) {
    const uint8_t* data = h + dataAt;
    if (Is(id, StreamHeaderChunk) && !haveHeader) {
      haveHeader = true;
      if (size >= 4) stream->Type = FourCCAt(data);
      if (size >= 8) {
        stream->HasHandler = true;
        stream->Handler = FourCCAt(data + 4);
        stream->HandlerOffset = (uint32_t)(dataAt + 4);
      }
      // dwScale at 20, dwRate at 24, dwLength at 32 (after dwStart).
      if (size >= 36) {
        stream->HasTiming = true;
        stream->Scale = Le32(data + 20);
        stream->Rate = Le32(data + 24);
        stream->Length = Le32(data + 32);
      }
    } else if (Is(id, StreamFormatChunk) && !haveFormat) {
      haveFormat = true;
      if (size >= 20) {
        stream->HasCompression = true;
        stream->Compression = FourCCAt(data + 16);
        stream->CompressionOffset = (uint32_t)(dataAt + 16);
        stream->Width = (int32_t)Le32(data + 4);
        stream->Height = (int32_t)Le32(data + 8);
      }
    }
    return true;
  });
  if (!IsVideo(*stream)) stream->HasCompression = false;
  return whole;
}

// The LIST "hdrl" whose data lies between `at` and `end`: "avih", then one
// LIST "strl" for each stream, with anything else between them skipped.
static bool WalkHeaderList(const uint8_t* h, uint64_t at, uint64_t end, AviStreams* streams) {
  return ForEachChunk(h, at, end, [&](const uint8_t* id, uint64_t dataAt, uint32_t size) {
    if (!IsChunkId(id, "LIST") || size < 4 || !IsChunkId(h + dataAt, "strl")) return true;
    StreamCodes stream = {};
    stream.Number = (int)streams->Streams.size();
    if (!WalkStreamList(h, dataAt + 4, dataAt + size, &stream)) return false;
    streams->Streams.push_back(stream);
    return true;
  });
}

uint32_t WalkStreams(const uint8_t* h, uint32_t size, bool whole, AviStreams* streams) {
  streams->Streams.clear();
  streams->Status = CannotRead;
  streams->HeaderListEnd = streams->RiffEnd = 0;
  // Asks for the bytes up to `end`; answers whether they are here already.
  uint32_t wanted = 0;
  auto have = [&](uint64_t end) {
    if (end <= size) return true;
    if (whole) return false;
    wanted = end > HeaderReadLimit ? HeaderReadLimit : (uint32_t)end;
    if (wanted <= size) wanted = 0;  // cannot go further
    return false;
  };

  if (!have(4)) return wanted;
  streams->Status = NotAvi;
  if (!Is(h, RiffSignature)) return 0;
  streams->Status = CannotRead;
  if (!have(12)) return wanted;
  streams->Status = NotAvi;
  if (!Is(h + 8, AviForm)) return 0;

  // A file written through a pipe could not go back to fill in its size:
  // 0 or 0xFFFFFFFF then stands for "up to the end".
  uint32_t riffSize = Le32(h + 4);
  uint64_t riffEnd = riffSize == 0 || riffSize == 0xFFFFFFFF ? UINT64_MAX : 8 + (uint64_t)riffSize;
  streams->RiffEnd = riffEnd;

  // The header list comes first in every writer's files; anything before it
  // is skipped, but the movie data or the index means there is none.
  streams->Status = BrokenHeader;
  for (uint64_t at = 12;;) {
    if (at + ChunkHeaderSize + 4 > riffEnd) return 0;
    if (at + ChunkHeaderSize + 4 > HeaderReadLimit) {
      streams->Status = HeaderTooLong;
      return 0;
    }
    if (!have(at + ChunkHeaderSize + 4)) return wanted;
    const uint8_t* chunk = h + at;
    uint64_t dataEnd = at + ChunkHeaderSize + Le32(chunk + 4);
    if (dataEnd > riffEnd) return 0;
    bool list = IsChunkId(chunk, "LIST");
    if (list && IsChunkId(chunk + ChunkHeaderSize, "hdrl")) {
      if (dataEnd > HeaderReadLimit) {
        streams->Status = HeaderTooLong;
        return 0;
      }
      if (!have(dataEnd)) return wanted;
      streams->Status = WalkHeaderList(h, at + ChunkHeaderSize + 4, dataEnd, streams) ? Done : BrokenHeader;
      if (streams->Status != Done) streams->Streams.clear();
      streams->HeaderListEnd = dataEnd + ((dataEnd - at - ChunkHeaderSize) & 1);
      return 0;
    }
    if ((list && IsChunkId(chunk + ChunkHeaderSize, "movi")) || IsChunkId(chunk, "idx1")) return 0;
    at = dataEnd + ((dataEnd - at - ChunkHeaderSize) & 1);
  }
}

void ReadStreams(FileHandle file, AviStreams* streams, bool firstFrames) {
  // The first read goes to the stack, uncleared; only a longer header list
  // needs more.
  uint8_t first[FirstRead];
  std::vector<uint8_t> longer;
  uint8_t* header = first;
  uint32_t asked = FirstRead;
  int32_t got = Files->ReadAt(file, 0, first, FirstRead);
  streams->Frames.clear();
  streams->ReadFailure = NoFileFailure;
  for (;;) {
    if (got < 0) {
      streams->Streams.clear();
      streams->Status = CannotRead;
      streams->ReadFailure = Files->WhyFailed();
      return;
    }
    uint32_t wanted = WalkStreams(header, (uint32_t)got, (uint32_t)got < asked, streams);
    if (wanted == 0) break;
    // The rest of the header list, after what was read.
    uint32_t from = (uint32_t)got;
    if (header == first) longer.assign(first, first + from);
    longer.resize(wanted);
    header = longer.data();
    asked = wanted;
    int32_t more = Files->ReadAt(file, from, header + from, wanted - from);
    got = more < 0 ? -1 : (int32_t)(from + more);
  }
  if (firstFrames && streams->Status == Done)
    ReadFirstFrames(file, {header, 0, (uint32_t)got, (uint32_t)got < asked}, streams);
}
