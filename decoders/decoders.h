// Which decoders here take each codec: so that the user learns which switch
// makes a file play here, and --to playable can make it; and what they make
// of a stream's first frame (first_frame_decode.h). On Windows the installed
// ones, looked up; elsewhere players decode with libavcodec, which is asked,
// where one is installed.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "codec_table.h"
#include "first_frame_decode.h"

enum DecoderKind {
  VideoForWindowsDriver,     // an installable compressor (ICM), "vidc" drivers
  DirectShowFilter,          // a registered filter, with its merit
  DmoDecoder,                // a DirectX Media Object of the video decoder category
  MediaFoundationTransform,  // an MFT of the video decoder category
  LibavcodecDecoder,         // FFmpeg's, which players elsewhere decode with
  DecoderKindCount           // not a kind: how many there are
};

struct Decoder {
  DecoderKind Kind;
  std::string Name;  // as the decoder names itself, UTF-8
  std::string Id;    // its CLSID, or for a driver its name in the registry ("vidc.xvid")
  std::string Code;  // the code it takes ("MP43"); through Media Foundation's
                     // map, "DIV3=MP43": DIV3 is taken as MP43
  uint32_t Merit;    // a DirectShow filter's merit, else 0
  // Whether the system would use it on its own: every decoder but a
  // DirectShow filter of a merit too low for graphs to pick.
  bool Plays;
};

// Why no decoder here takes a codec, where that is known.
struct NoDecoderReason {
  enum Kind {
    NotKnown,              // nothing to say: Windows' decoders are looked up
    NoLibavcodec,          // no libavcodec is installed here
    TakenForAnotherCodec,  // libavcodec takes Code for TakenFor, whose decoder cannot read it
    CodeUnknown,           // libavcodec knows no decoder for Code
    NoDecoderBuiltIn,      // libavcodec takes Code for its codec, but was built without its decoder
    KindCount              // not a reason: how many there are
  } Why = NotKnown;
  std::string Code;      // the format code a decoder is picked by
  std::string TakenFor;  // the codec libavcodec takes it for
};

NoDecoderReason WhyNoDecoder(CodecId id);

// What the decoder a player here picks for a stream of `code` makes of the
// stream's first frame: on Windows a Video for Windows decompressor, which
// says only whether it decoded it; elsewhere libavcodec's, which says too
// how far it read (FrameReading). DecodeNotAsked where none takes the code,
// or the decoder cannot be asked.
FrameReading DecodeByCode(const FourCC& code, const FrameToDecode& frame);

// The same with the decoder of `family`: the one its codes select.
FrameReading DecodeByFamily(CodecFamily family, const FrameToDecode& frame);

// Both, as a switch asks them (SwitchRequest::Decoders).
extern const FrameDecoders SystemDecoders;

// Whether this system's decoders can be asked at all: on Windows always;
// elsewhere whether a libavcodec is installed, loading it if not yet.
bool DecodersCanBeAsked();

// For the tests' own build of the program (test_switches.h): as on a
// machine without libavcodec, which is then never loaded. Before anything
// is asked of the decoders; on Windows nothing.
void LeaveLibavcodecOut();

// The decoders that take a known codec: on Windows in the order looked up
// (Video for Windows, DirectShow, DMO, Media Foundation); elsewhere
// libavcodec's, if it decodes the codec. Each is looked up once per codec
// and run, by whichever thread asks first.
const std::vector<Decoder>& DecodersOf(CodecId id);

// Whether a decoder here that the system would use takes codec `id`.
bool PlaysHere(CodecId id);

// For --to playable: for each codec, what it becomes so that it plays
// here: itself if it plays, else the first of its offers that plays, else
// NoCodec (no decoder here for its family). With `nineOnly` (--strict),
// only the dialog's nine, of the dialog's offers.
void PlayableTargets(CodecId targets[CodecCount], bool nineOnly = false);

// For a stream whose own first frame says which family it is: the first
// codec of each family, in table order, that plays here, else NoCodec.
CodecId PlayableOfFamily(CodecFamily family);
void PlayableByFamily(CodecId targets[FamilyCount]);
