#include "first_frame_decode.h"

#include <memory>
#include <new>

#include "first_frame_verdict.h"

bool PictureSizeDecodable(int32_t width, int32_t height) {
  int64_t rows = height < 0 ? -(int64_t)height : height;
  return width >= 1 && width <= MostPictureSide && rows >= 1 && rows <= MostPictureSide;
}

// Asks the decoders about the stream's first frame, read whole as far as
// MostFrameDecoded: the one its format code selects; and where that one did
// not decode a stream of an old family, each old family's, so that the one
// that decodes it names the family (where exactly one does).
static void DecodeFirstFrame(FileHandle file, const FrameDecoders& decoders, VideoStream* v) {
  FirstFrame& frame = v->Frame;
  if (!PictureSizeDecodable(v->Codes.Width, v->Codes.Height)) {
    frame.Decoded = PictureSizeRefused;
    return;
  }
  uint32_t size = frame.Size < MostFrameDecoded ? frame.Size : MostFrameDecoded;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
  if (!bytes) {
    frame.Decoded = DecoderNotOpened;
    return;
  }
  int32_t got = Files->ReadAt(file, (uint32_t)frame.At, bytes.get(), size);
  if (got <= 0) return;
  FrameToDecode input = {bytes.get(), (uint32_t)got, v->Codes.Width, v->Codes.Height};
  frame.Decoded = decoders.ByCode(DecoderCode(v->Codes), input);
  if (frame.Facts.Kind != OldMsMpeg4Frame) return;
  // The decoder asked is the one the format code selects: where it decoded
  // the stream, the stream is of that code's family.
  CodecFamily decodedAs = FamilyOf(CodecPlayersPick(*v));
  if (frame.Decoded == FrameDecoded && IsOldFamily(decodedAs)) {
    frame.DecodedFamily = decodedAs;
    return;
  }
  int decodedBy = 0;
  for (int family = NoFamily + 1; family < FamilyCount; family++) {
    if (!IsOldFamily((CodecFamily)family) || decoders.ByFamily((CodecFamily)family, input) != FrameDecoded)
      continue;
    frame.DecodedFamily = (CodecFamily)family;
    decodedBy++;
  }
  if (decodedBy != 1) frame.DecodedFamily = NoFamily;
}

// Whether what becomes of the stream depends on which family it is, and its
// bytes cannot tell it (DecodeWhereNeeded).
static bool DecodeNeeded(CodecId switchTarget, const VideoStream& v) {
  bool old = v.Frame.Facts.Kind == OldMsMpeg4Frame;
  if (switchTarget != NoCodec) return old && IsOldFamily(FamilyOf(switchTarget));
  return old || CodesContradictStream(v.Codec, v.Frame);
}

void DecodeFirstFrames(FileHandle file, const FrameDecoders& decoders, DecodeWhen when, CodecId switchTarget,
                       std::vector<VideoStream>* video) {
  if (when == DecodeNever) return;
  for (VideoStream& v : *video) {
    if (v.Frame.Reach != FrameRead) continue;
    bool needed = DecodeNeeded(switchTarget, v);
    if (when == DecodeEvery || (when == DecodeWhereNeeded && needed)) {
      DecodeFirstFrame(file, decoders, &v);
    } else if (when == DecodeNone && needed) {
      v.Frame.Decoded = DecodeSkipped;
    }
  }
}
