// A video stream's first frame, as the command line finds it in the movie
// list: where it lies, what its first bytes say of the stream, and what a
// decoder here made of it. The types alone, which a header's description
// carries (avi_header.h); the first frame's room is the files named for it:
//   bitstream.h            reads what a frame's bytes say: a pure parser
//   first_frame_search.h   where each video stream's first frame lies, and
//                          its bytes, read from the file
//   first_frame_verdict.h  what the frame says of the file: its family, and
//                          whether its codes contradict it
//   first_frame_decode.h   what a decoder here is asked of it
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "codec_table.h"

// A frame's first bytes read: those hold every header a first frame
// carries (x264's SEI, the longest, is under a kilobyte).
const uint32_t FrameBytesRead = 4096;

// What the bytes tell of the bitstream.
enum FrameKind : uint8_t {
  NoFrameKind,      // no frame within reach, an empty one, or bytes that tell nothing certain
  Part2Frame,       // MPEG-4 Part 2: its start codes and headers
  H264Frame,        // H.264 with Annex B start codes: its NAL units
  OldMsMpeg4Frame,  // no start codes, and an MS-MPEG4 picture header: V1, V2 or V3,
                    // which the bytes cannot tell apart (a decoder can)
};

// A trait of the stream, as far as its headers were read: NotRead where
// they were not, or where the bitstream has no such thing.
enum Trait : uint8_t { NotRead, Absent, Present };

struct BitstreamFacts {
  FrameKind Kind = NoFrameKind;
  // The writer, as the stream names itself: MPEG-4 Part 2's user data
  // ("XviD0069", "DivX503b1393p", "Lavc59.37.100"), x264's SEI ("x264 -
  // core 164 r3095 baee400"); "" where it does not, or where what names it
  // is cut short by the end of the bytes read.
  char Writer[48] = {};
  // "Simple@L1", "Advanced Simple@L5", "High@L1.1", or the type alone
  // where no level is given ("Advanced Simple"); "" where none is.
  char Profile[40] = {};
  // What many hardware players that take the codes still refuse. The first
  // three are MPEG-4 Part 2's; interlacing H.264's too (its SPS).
  Trait Packed = NotRead;      // a packed bitstream: DivX's user data ends in 'p'
  Trait Qpel = NotRead;        // quarter_sample: quarter-pixel motion
  Trait Gmc = NotRead;         // sprite_enable of GMC: global motion compensation
  Trait Interlaced = NotRead;  // interlaced; H.264: frame_mbs_only_flag clear
  // The picture's size as the stream codes it (a Part 2 layer's, an SPS's
  // after its cropping); 0 where it was not read.
  uint32_t Width = 0, Height = 0;
};

// Whether a stream's first frame was found, and read.
enum FrameReach : uint8_t {
  FrameNotInReach,  // none in the movie list within what is read of a file, or no movie list
  FrameEmpty,       // its chunk holds no byte (a dropped frame)
  FrameRead,        // its first bytes were read; Facts tell what they say
};

// What a decoder here made of a frame.
enum FrameDecode : uint8_t {
  DecodeNotAsked,  // none was asked: none takes the code, or the run asks none
  // It decoded every macroblock without an error; FrameReading::Extent
  // says whether it ended where the frame's bytes end.
  FrameDecoded,
  // It read the picture to its last row of macroblocks and failed only
  // there: players conceal that row and show the picture. VLC writes such
  // files, declaring a picture a row taller than its stream codes.
  FrameErrorAtEnd,
  FrameNotDecoded,  // it failed on it before that
  // The decoder that takes the code could not be asked about this file: it
  // would not open for it, or there was no memory for the frame or the
  // picture.
  DecoderNotOpened,
  // The picture size the header gives is none a decoder takes
  // (PictureSizeDecodable): no decoder was handed the frame.
  PictureSizeRefused,
  // The run asks no decoder (--no-decode) where one would have told which
  // old family the stream is.
  DecodeSkipped,
};

// How far a decoder read a frame, in thousandths (FrameReading::Extent).
const uint16_t WholeExtent = 1000;
// The decoder does not say how far it read (Video for Windows' do not).
const uint16_t UnknownExtent = 0xFFFF;

// What one decoder made of a frame, and how far it read it: for an error,
// the share of the picture's macroblocks before it; for a frame decoded
// without one, the share of the frame's bits it took: WholeExtent where it
// ended where the bytes end, less where it left bits unread, more where it
// read past them. A decoder of another family than the stream's reads a
// frame whole only by chance: of 4,692 intra frames of real writers' old
// MS-MPEG4 streams read by another old family's decoder, none was, while
// their own family's decoder read 1,237 of 1,393 whole and the rest to
// their last row (first_frame_verdict.h has the rule).
struct FrameReading {
  FrameDecode Outcome = DecodeNotAsked;
  uint16_t Extent = UnknownExtent;
};

// Whether the decoder read the frame whole, as far as it says: every
// macroblock, no error, and its last bit where the frame's bytes end.
inline bool ReadsWhole(const FrameReading& r) { return r.Outcome == FrameDecoded && r.Extent == WholeExtent; }

struct FirstFrame {
  FrameReach Reach = FrameNotInReach;
  uint64_t At = 0;    // where its bytes begin in the file
  uint32_t Size = 0;  // as its chunk declares it
  BitstreamFacts Facts;
  // Where decoders were asked (first_frame_decode.h): what the decoder the
  // format code selects made of it, as players pick it, and the family of
  // the codec that code names; and what each family's decoder made of it,
  // where asked. What they prove is the verdict's (first_frame_verdict.h).
  FrameReading ByCodes;
  CodecFamily CodesFamily = NoFamily;
  FrameReading ByFamily[FamilyCount];
};
