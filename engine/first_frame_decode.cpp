#include "first_frame_decode.h"

#include <memory>
#include <new>

#include "first_frame_verdict.h"

int64_t MostPicturePixels(CodecFamily family) {
  const int64_t MacroblockPixels = 16 * 16;
  return family == H264Family ? 139264 * MacroblockPixels : 4096 * 4096;
}

bool PictureSizeDecodable(int32_t width, int32_t height, CodecFamily family) {
  int64_t rows = height < 0 ? -(int64_t)height : height;
  return width >= 1 && width <= MostPictureSide && rows >= 1 && rows <= MostPictureSide &&
         (int64_t)width * rows <= MostPicturePixels(family);
}

// Asks the decoders about the stream's first frame, read whole as far as
// MostFrameDecoded: the one its format code selects; where that one does
// not read a stream of an old family whole, each old family's, whose
// readings the verdict weighs; and where the frame's bytes contradict the
// codes, the stream's own family's, which a write across them is checked
// against.
static void DecodeFirstFrame(FileHandle file, const FrameDecoders& decoders, VideoStream* v) {
  FirstFrame& frame = v->Frame;
  CodecFamily codes = FamilyOf(CodecPlayersPick(*v));
  if (!PictureSizeDecodable(v->Codes.Width, v->Codes.Height, codes)) {
    frame.ByCodes.Outcome = PictureSizeRefused;
    return;
  }
  uint32_t size = frame.Size < MostFrameDecoded ? frame.Size : MostFrameDecoded;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
  if (!bytes) {
    frame.ByCodes.Outcome = DecoderNotOpened;
    return;
  }
  int32_t got = Files->ReadAt(file, (uint32_t)frame.At, bytes.get(), size);
  if (got <= 0) return;
  FrameToDecode input = {bytes.get(), (uint32_t)got, v->Codes.Width, v->Codes.Height, codes};
  frame.ByCodes = decoders.ByCode(DecoderCode(v->Codes), input);
  frame.CodesFamily = codes;
  auto askFamily = [&](CodecFamily family) {
    input.Family = family;
    frame.ByFamily[family] = decoders.ByFamily(family, input);
  };
  if (frame.Facts.Kind == OldMsMpeg4Frame) {
    if (JudgeOldFamily(frame).Evidence == CodesReadIt) return;
    for (int family = NoFamily + 1; family < FamilyCount; family++) {
      if (IsOldFamily((CodecFamily)family)) askFamily((CodecFamily)family);
    }
  } else if (CodesContradictStream(CodecPlayersPick(*v), frame)) {
    askFamily(StreamFamily(frame));
  }
}

// Whether what becomes of the stream depends on which family it is, and its
// bytes cannot tell it or contradict its codes (DecodeWhereNeeded).
static bool DecodeNeeded(CodecId switchTarget, const VideoStream& v) {
  bool old = v.Frame.Facts.Kind == OldMsMpeg4Frame;
  bool contradicted =
      CodesContradictStream(v.Codec, v.Frame) || CodesContradictStream(CodecPlayersPick(v), v.Frame);
  if (switchTarget != NoCodec) return (old && IsOldFamily(FamilyOf(switchTarget))) || (!old && contradicted);
  return old || contradicted;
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
      v.Frame.ByCodes.Outcome = DecodeSkipped;
    }
  }
}
