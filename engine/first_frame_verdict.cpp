#include "first_frame_verdict.h"

#include <string.h>

#include "bitstream.h"

// Whether the decoder the codes select says it decoded the frame, whole or
// where it does not say how far it read.
static bool CodesDecodeIt(const FrameReading& r) {
  return ReadsWhole(r) || (r.Outcome == FrameDecoded && r.Extent == UnknownExtent);
}

FamilyJudgement JudgeOldFamily(const FirstFrame& frame) {
  FamilyJudgement judged;
  if (frame.Reach != FrameRead || frame.Facts.Kind != OldMsMpeg4Frame) return judged;
  const FrameReading& codes = frame.ByCodes;
  // The codes' family is an old one's only where they name one; a stream of
  // an old family under codes of another takes none of its decoder's word.
  CodecFamily own = IsOldFamily(frame.CodesFamily) ? frame.CodesFamily : NoFamily;
  if (CodesDecodeIt(codes) && own != NoFamily) return {CodesReadIt, own};
  int whole = 0;
  CodecFamily wholeBy = NoFamily;
  for (int f = NoFamily + 1; f < FamilyCount; f++) {
    if (!IsOldFamily((CodecFamily)f) || !ReadsWhole(frame.ByFamily[f])) continue;
    whole++;
    wholeBy = (CodecFamily)f;
  }
  if (whole == 1) return {OneFamilyReadsIt, wholeBy};
  if (whole > 1) return {SeveralFamiliesReadIt, NoFamily};
  if (own != NoFamily && codes.Outcome == FrameErrorAtEnd) return {CodesStumbleAtEnd, own};
  if (own != NoFamily && codes.Outcome == FrameDecoded) return {CodesReadItShort, NoFamily};
  bool asked = codes.Outcome != DecodeNotAsked && codes.Outcome != DecodeSkipped;
  for (int f = NoFamily + 1; f < FamilyCount; f++) asked |= frame.ByFamily[f].Outcome != DecodeNotAsked;
  return {asked ? NoneReadsIt : NoDecodeEvidence, NoFamily};
}

CodecFamily StreamFamily(const FirstFrame& frame) {
  if (frame.Reach != FrameRead) return NoFamily;
  return frame.Facts.Kind == OldMsMpeg4Frame ? JudgeOldFamily(frame).Family : FamilyOfKind(frame.Facts.Kind);
}

// How well a reading shows the picture, to compare two decoders' readings
// of one frame: a whole one best, then one a decoder says it decoded
// without saying how far, then one to the picture's last row, then one
// without an error that ends short of the frame's bytes or past them (what
// a wrong decoder does, and no right one did), by how near the end, then a
// failure, by how far it read; nothing where no picture came of it.
static int Rank(const FrameReading& r) {
  bool measured = r.Extent != UnknownExtent;
  switch (r.Outcome) {
    case FrameDecoded: {
      if (!measured) return 3000;
      if (r.Extent == WholeExtent) return 4000;
      int off = r.Extent > WholeExtent ? r.Extent - WholeExtent : WholeExtent - r.Extent;
      return 1000 + (off < 1000 ? 1000 - off : 0);
    }
    case FrameErrorAtEnd: return 2000 + (measured ? r.Extent : 0);
    case FrameNotDecoded: return measured ? r.Extent : 0;
    case DecodeNotAsked:
    case DecoderNotOpened:
    case PictureSizeRefused:
    case DecodeSkipped: break;
  }
  return 0;
}

bool MendDecodesAsWell(const FirstFrame& frame, CodecFamily family) {
  if (family <= NoFamily || family >= FamilyCount) return false;
  const FrameReading& mended = frame.ByFamily[family];
  if (mended.Outcome == DecodeNotAsked) return true;
  return Rank(mended) >= Rank(frame.ByCodes);
}

// The bytes say only that the stream is one of the three old families.
static bool OfAnOldFamily(const FirstFrame& frame) {
  return frame.Reach == FrameRead && frame.Facts.Kind == OldMsMpeg4Frame;
}

bool StreamAllowsFamily(const FirstFrame& frame, CodecFamily family) {
  CodecFamily proved = StreamFamily(frame);
  if (proved != NoFamily) return family == proved;
  return !OfAnOldFamily(frame) || IsOldFamily(family);
}

bool CodesContradictStream(CodecId codec, const FirstFrame& frame) {
  return IsKnownCodec(codec) && !StreamAllowsFamily(frame, FamilyOf(codec));
}

StreamVerdict VerdictForStream(CodecId codec, const FirstFrame& frame, CodecId target) {
  if (codec == UnknownCodec || target == NoCodec || !CodesContradictStream(codec, frame))
    return VerdictFor(codec, target);
  if (!StreamAllowsFamily(frame, FamilyOf(target))) return StreamContradicted;
  return MendDecodesAsWell(frame, FamilyOf(target)) ? StreamToWrite : StreamMendWorse;
}

bool PlaysAsDecoded(const FirstFrame& frame) {
  switch (frame.ByCodes.Outcome) {
    case DecodeNotAsked:
    case FrameDecoded:
    case FrameErrorAtEnd:
    case DecodeSkipped: return true;
    case FrameNotDecoded:
    case DecoderNotOpened:
    case PictureSizeRefused: break;
  }
  return false;
}

CodecId CodecPlayersPick(const VideoStream& stream) {
  CodecId codec = CodecOfLoneCode(DecoderCode(stream.Codes));
  // Of one family the two codes pick the same decoders: the codec both
  // name stands (DivX V3 Fast, told from DivX V3 Low by its handler alone).
  return codec == UnknownCodec || SameFamily(codec, stream.Codec) ? stream.Codec : codec;
}

CodecId WritersCodec(const FirstFrame& frame) {
  if (StreamFamily(frame) != Mpeg4Part2Family) return NoCodec;
  const char* writer = frame.Facts.Writer;
  if (strncmp(writer, "XviD", 4) == 0) return Xvid;
  if (strncmp(writer, "DivX4", 5) == 0) return Divx4;
  if (strncmp(writer, "DivX", 4) == 0) return Divx5;
  return FfmpegMpeg4;
}
