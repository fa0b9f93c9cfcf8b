// What a decoder here is asked of a video stream's first frame, and when:
// the frame read whole as far as MostFrameDecoded, handed to the decoder
// the format code selects, as a player picks it; where that one does not
// read a stream of an old family whole, to each old family's; and where the
// frame's bytes contradict its codes, to its own family's, which a write
// across them is checked against. What the readings prove is the
// verdict's (first_frame_verdict.h); which decoders there are, the
// system's (decoders.h).
#pragma once

#include <vector>

#include "avi_header.h"
#include "file_access.h"
#include "first_frame.h"

// The widest and the tallest picture a decoder is handed: more than any
// decoder of these families takes (H.264's largest level is 8,192 wide).
// A file's header is as hostile as any of its bytes, and the size it gives
// sizes the buffers a decoder writes to.
const int32_t MostPictureSide = 16384;

// The most pixels a picture handed to a decoder of `family` may have, which
// bounds the memory a decode takes (Windows' decoders draw the whole
// picture, 3 bytes a pixel): more than any real file of the family has,
// with room to spare. Old MS-MPEG4 files reach 1920x1080 and 2048x1536,
// MPEG-4 Part 2 ones 1920x1080: 4096x4096, 48 MiB drawn. H.264: its
// largest level's frame, 139,264 macroblocks (8192x4352), 102 MiB.
int64_t MostPicturePixels(CodecFamily family);

// Whether a stream format's biWidth and biHeight (negative for a top-down
// picture) give a picture a decoder of `family` may be handed: each side
// from 1 to MostPictureSide, and no more pixels than MostPicturePixels.
bool PictureSizeDecodable(int32_t width, int32_t height, CodecFamily family);

// A stream's first frame to decode: its bytes, as far as read, the
// picture's size as the stream's format gives it, and the family of the
// decoder asked, which is handed the picture only where
// PictureSizeDecodable.
struct FrameToDecode {
  const uint8_t* Bytes;
  uint32_t Size;
  int32_t Width, Height;
  CodecFamily Family;
};

// The decoders a run may ask about a stream's first frame (decoders.h gives
// this system's): the one a code selects, as a player picks it, and one of
// a family's; each says what it made of the frame and, where it can tell,
// how far it read it.
struct FrameDecoders {
  FrameReading (*ByCode)(const FourCC& code, const FrameToDecode& frame);
  FrameReading (*ByFamily)(CodecFamily family, const FrameToDecode& frame);
};

// Which streams' first frames a decoder is asked about.
enum DecodeWhen : uint8_t {
  DecodeNever,  // an undo
  // Where what becomes of the stream depends on which family it is, and its
  // bytes cannot tell (an old MS-MPEG4 stream) or contradict its codes: in a
  // show and --to playable every such stream; in a switch to a codec named,
  // an old MS-MPEG4 stream whose target is of an old family, and a stream
  // whose bytes contradict its codes.
  DecodeWhereNeeded,
  // --no-decode: none; a stream that would have been is marked so
  // (DecodeSkipped), to say what decoding would have told.
  DecodeNone,
  DecodeEvery,  // every stream whose first frame was read
};

// A decoder is given at most this much of a frame: more than any first
// frame of a standard-definition stream holds.
const uint32_t MostFrameDecoded = 1 << 20;

// Asks the decoders about the first frame of each stream of `video` whose
// first bytes were read, as `when` says. Where a switch names its codec,
// `switchTarget` is it (else NoCodec, for a show or --to playable): then
// only a stream whose family decides the switch is asked.
void DecodeFirstFrames(FileHandle file, const FrameDecoders& decoders, DecodeWhen when, CodecId switchTarget,
                       std::vector<VideoStream>* video);
