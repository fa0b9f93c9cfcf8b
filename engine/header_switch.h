// The work on one file of a caller that takes every video stream (the
// command line): which codec each declares, switching every stream that
// may become the target, and putting back the exact bytes an earlier
// switch replaced. Only the codes of video
// streams are ever written, through the one open that read them, after
// reading them again; the attributes are touched only when a read-only file
// must be written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "avi_header.h"
#include "codec_table.h"
#include "file_access.h"

// The family a stream's first frame proves: MPEG-4 Part 2 or H.264 by its
// bytes, or an old family a decoder of it proved; NoFamily where it
// proves none.
CodecFamily StreamFamily(const FirstFrame& frame);

// Whether a stream's first frame says its codes are of a family it is not:
// it is MPEG-4 Part 2 or H.264 under codes of another family, or an old
// MS-MPEG4 stream under codes of MPEG-4 Part 2 or H.264.
bool CodesContradictStream(CodecId codec, const FirstFrame& frame);

// Whether codes of `family` may stand for the stream, as far as its first
// frame tells: any family where it tells nothing.
bool StreamAllowsFamily(const FirstFrame& frame, CodecFamily family);

// VerdictFor, with what the stream's first frame says. Where it says the
// codes are of a family the stream is not, a target of the stream's own
// family is written across the codes' family, which the stream proves, and
// any other (its own codec too) is StreamContradicted: it would keep or
// make codes the stream contradicts. Where the stream agrees with its
// codes, or tells nothing, the verdict is VerdictFor's.
StreamVerdict VerdictForStream(CodecId codec, const FirstFrame& frame, CodecId target);

struct HeaderFindings {
  HeaderStatus Status;
  std::vector<VideoStream> Video;   // in the file's order
  std::vector<CodeChange> Changes;  // made, or in a dry run due
  // For NotFound, for CannotRead where a read failed, and for CannotWrite:
  // why the open, the read or the write failed, as the system says.
  FileFailure Why = NoFileFailure;
  // CannotWrite came of a write that failed (and was put back), not of an
  // open for writing.
  bool WriteFailed = false;
  // The read-only attribute, lifted to write the file, could not be put
  // back: the file was written, but is read-only no more.
  bool ReadOnlyLost = false;
};

// A stream's first frame to decode: its bytes, as far as read, and the
// picture's size as the stream's format gives it, which a decoder is handed
// only where PictureSizeDecodable.
struct FrameToDecode {
  const uint8_t* Bytes;
  uint32_t Size;
  int32_t Width, Height;
};

// Whether what a decoder made of the stream's first frame, if one was
// asked, lets it play: not where the decoder failed on it, would not open
// for it, or was never handed a picture of its size.
bool PlaysAsDecoded(const FirstFrame& frame);

// The decoders a run may ask about a stream's first frame (decoders.h gives
// this system's): the one a code selects, as a player picks it, and one of
// a family's.
struct FrameDecoders {
  FrameDecode (*ByCode)(const FourCC& code, const FrameToDecode& frame);
  FrameDecode (*ByFamily)(CodecFamily family, const FrameToDecode& frame);
};

// Which streams' first frames a decoder is asked about.
enum DecodeWhen : uint8_t {
  DecodeNever,  // an undo
  // Where what becomes of the stream depends on which family it is, and its
  // bytes cannot tell (an old MS-MPEG4 stream) or contradict its codes: in a
  // show and --to playable every such stream; in a switch to a codec named,
  // an old MS-MPEG4 stream whose target is of an old family.
  DecodeWhereNeeded,
  // --no-decode: none; a stream that would have been is marked so
  // (DecodeSkipped), to say what decoding would have told.
  DecodeNone,
  DecodeEvery,  // every stream whose first frame was read
};

// The codec a player picks a stream's decoder by (DecoderCode): its format
// code's, which libavcodec, DirectShow and Media Foundation go by; where
// that names none, the codec its codes declare. Video for Windows goes by
// the handler code first: a stream whose two codes name codecs of other
// families plays or not as the player picks.
CodecId CodecPlayersPick(const VideoStream& stream);

// The codec whose codes a stream's writer puts, as its first frame names the
// writer: for MPEG-4 Part 2, Xvid's, DivX's, or, for ffmpeg's and a stream
// that names no writer, FFmpeg MPEG-4's, so that decoders read it as its
// writer meant (libavcodec takes a stream that names no writer under XVID
// for Xvid's, and decodes it with Xvid's IDCT); NoCodec for any other.
CodecId WritersCodec(const FirstFrame& frame);

// Whether a stream's two codes already name `codec`: as a pair, in any
// letter case, or each of them on its own (ffmpeg's DX50/DX50, MEncoder's
// XVID/XVID and h264/h264).
bool CodesName(const StreamCodes& stream, CodecId codec);

// A decoder is given at most this much of a frame: more than any first
// frame of a standard-definition stream holds.
const uint32_t MostFrameDecoded = 1 << 20;

struct SwitchRequest {
  CodecId Target;  // NoCodec: only read
  // The dialog's rules: the first stream's codes at the fixed offsets,
  // written only in a header of the usual layout, recognised in the table's
  // letter case unless AnyCase. Otherwise the header's chunks are walked and
  // every code recognised in any case.
  bool Strict;
  bool AnyCase;
  bool DryRun;  // decide as for a switch, but write nothing
  // Where given, a target for each codec instead of Target: a stream whose
  // players pick codec c (CodecPlayersPick) becomes TargetByCodec[c]; c
  // itself leaves it as it is, NoCodec means no codec of its family is
  // wanted (StreamNoTarget). A stream of MPEG-4 Part 2 that is to become
  // another codec becomes its writer's (WritersCodec) where that is one's
  // own target.
  const CodecId* TargetByCodec;
  // With TargetByCodec: where a stream's first frame says its codes are of
  // a family it is not, it becomes TargetByFamily[the family it is]
  // instead, across its codes' family (NoCodec: none of that family is
  // wanted).
  const CodecId* TargetByFamily;
  // Where given, the decoders asked about the streams' first frames, when
  // Decode says; what they make of one is the stream's Frame.Decoded.
  const FrameDecoders* Decoders = nullptr;
  DecodeWhen Decode = DecodeNever;

  TargetChoice Targets() const { return {Target, TargetByCodec}; }
  bool Switches() const { return Targets().Switches(); }
  CodecId TargetFor(CodecId codec) const { return Targets().TargetFor(codec); }
};

// Called once per file, with the first handle that opened it, before
// anything is read through it: a caller working on several files at once
// may hold the work back there until others on the same file are done.
typedef std::function<void(FileHandle file)> OpenedHook;

// A write planned and not yet made: the file open for writing, and where
// its read-only attribute was lifted for the write, the attributes to put
// back once it is made.
struct HeldWrite {
  FileHandle File = NoFile;  // NoFile: no write is held
  std::string Path;
  bool AttributesLifted = false;
  uint32_t Attributes = 0;
};

struct FileHooks {
  OpenedHook Opened;
  // Where given, a write that is due is not made here: the call returns
  // with the changes planned and the write held in *Hold (else NoFile
  // there), and FinishHeldWrite makes or drops it. So a caller keeping a
  // write-ahead log puts the changes on storage before any byte of them is
  // written, and may plan further files meanwhile.
  HeldWrite* Hold = nullptr;
};

// Done: the header was read and the changes, if any, written (or, in a dry
// run, found due); each video stream's verdict tells what became of it.
// NotWritten: the codes changed between the look and the write, or (with
// Strict) the header is not laid out as usual. Otherwise why the file could
// not be read or written.
void SwitchHeader(const char* path, const SwitchRequest& request, HeaderFindings* found,
                  const FileHooks& hooks = {});

// Makes the write SwitchHeader or RestoreCodes held (FileHooks::Hold),
// after reading the codes once more, or, unless `write`, drops it
// (NotWritten); closes the file and puts back its attributes either way.
void FinishHeldWrite(HeldWrite* held, bool write, HeaderFindings* found);

// Puts each change's Before back where a video stream's code still holds
// its After. A code that holds its Before already is left as it is (a run
// stopped before it wrote there); a code that holds neither means the file
// has changed since, and then nothing is written (NotWritten).
void RestoreCodes(const char* path, const std::vector<CodeChange>& changes, bool dryRun,
                  HeaderFindings* found, const FileHooks& hooks = {});
