#include "first_frame_verdict.h"

#include <string.h>

#include "bitstream.h"

CodecFamily StreamFamily(const FirstFrame& frame) {
  if (frame.Reach != FrameRead) return NoFamily;
  return frame.Facts.Kind == OldMsMpeg4Frame ? frame.DecodedFamily : FamilyOfKind(frame.Facts.Kind);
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
  return StreamAllowsFamily(frame, FamilyOf(target)) ? StreamToWrite : StreamContradicted;
}

bool PlaysAsDecoded(const FirstFrame& frame) {
  return frame.Decoded == DecodeNotAsked || frame.Decoded == FrameDecoded || frame.Decoded == DecodeSkipped;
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
