/*
 * Reads the first stream's codes of an AVI file at fixed byte offsets and decides whether they
 * should change, without writing anything. ReadFixedHandler checks the RIFF and AVI signatures and
 * fetches the handler code, which DecideAtFixedOffsets maps to a codec and a verdict for the
 * target. Only when a switch is due does HasUsualLayout confirm the layout, and then the two code
 * changes are planned.
 */
#include "fixed_offsets.h"

const LayoutMark UsualLayout[LayoutMarkCount] = {
    {StreamHeaderOffset, StreamHeaderChunk},
    {StreamHeaderOffset + 4, {{56, 0, 0, 0}}},  // the stream header's size, little-endian
    {StreamTypeOffset, VideoStreamType},
    {StreamFormatOffset, StreamFormatChunk},
};

HeaderStatus ReadFixedHandler(FileHandle file, FourCC* handler) {
  FourCC riff, riffSize, form;
  if (!ReadCode(file, 0, &riff)) return CannotRead;
  if (!SameFourCC(riff, RiffSignature)) return NotAvi;
  // The RIFF size is read only so that a short file fails; its value is never checked.
  if (!ReadCode(file, 4, &riffSize) || !ReadCode(file, 8, &form)) return CannotRead;
  if (!SameFourCC(form, AviForm)) return NotAvi;
  return ReadCode(file, HandlerCodeOffset, handler) ? Done : CannotRead;
}

bool HasUsualLayout(FileHandle file, FourCC* compression) {
  for (const LayoutMark& mark : UsualLayout) {
    FourCC code;
    // The first mark that is missing or differs ends the check, so the compression code is read
    // only in the usual layout.
    if (!ReadCode(file, mark.Offset, &code) || !SameFourCC(code, mark.Code)) return false;
  }
  return ReadCode(file, CompressionCodeOffset, compression);
}

void DecideAtFixedOffsets(FileHandle file, const FixedOffsetsRequest& request, FixedOffsetsFindings* found) {
  *found = {};
  StreamCodes& codes = found->Stream.Codes;
  // The offsets are filled in before any read, so the findings carry them even when the status is
  // not Done.
  codes = {
      0, VideoStreamType, false, {}, HandlerCodeOffset, false, {}, CompressionCodeOffset, 0, 0, false, 0, 0,
      0};
  found->Stream.Verdict = StreamShown;
  found->Stream.Becomes = NoCodec;

  found->Status = ReadFixedHandler(file, &codes.Handler);
  if (found->Status != Done) return;
  // A stream header at 100 whose type is not "vids" (audio first, say)
  // holds no video codes at 112 and 188.
  FourCC header, type;
  // Only a header found where expected with a non-video type stops here; an unreadable header
  // falls through.
  if (request.Describe && ReadCode(file, StreamHeaderOffset, &header) &&
      SameFourCC(header, StreamHeaderChunk) && ReadCode(file, StreamTypeOffset, &type) &&
      !SameFourCC(type, VideoStreamType)) {
    found->Status = FirstStreamNotVideo;
    return;
  }
  codes.HasHandler = true;
  found->Stream.Codec =
      request.AnyCase ? CodecFromHandlerAnyCase(codes.Handler) : CodecFromHandler(codes.Handler);

  if (request.Targets.Switches()) {
    VideoStream& stream = found->Stream;
    CodecId target = request.Targets.TargetFor(stream.Codec);
    stream.Verdict = VerdictFor(stream.Codec, target);
    if (stream.Verdict == StreamToWrite) {
      codes.HasCompression = HasUsualLayout(file, &codes.Compression);
      if (codes.HasCompression) {
        CodecCodes targetCodes = CodesFor(target);
        found->Changes[0] = {HandlerCodeOffset, codes.Handler, targetCodes.Handler};
        found->Changes[1] = {CompressionCodeOffset, codes.Compression, targetCodes.Compression};
        found->ChangeCount = 2;
        stream.Becomes = target;
      } else {
        stream.Verdict = StreamUnusualLayout;
        found->Status = NotWritten;
      }
    }
  }
  // The compression code is read here without the layout check when no switch has read it.
  if (request.Describe && !codes.HasCompression) {
    codes.HasCompression = ReadCode(file, CompressionCodeOffset, &codes.Compression);
  }
}
