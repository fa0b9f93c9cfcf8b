/*
 * Holds the header's signatures and the logic over a stream's two FourCCs: which one a player
 * decodes by, which codec they name, and what verdict a switch earns. WriteIfUnchanged groups
 * planned changes into spans, rereads and checks every span before writing any, then writes span
 * by span and puts earlier spans back if a write fails. StatusAfterWrite maps that outcome to a
 * HeaderStatus.
 */
#include "avi_header.h"

#include <stdlib.h>
#include <string.h>

const FourCC RiffSignature = {{'R', 'I', 'F', 'F'}};
const FourCC AviForm = {{'A', 'V', 'I', ' '}};
const FourCC StreamHeaderChunk = {{'s', 't', 'r', 'h'}};
const FourCC StreamFormatChunk = {{'s', 't', 'r', 'f'}};
const FourCC VideoStreamType = {{'v', 'i', 'd', 's'}};

bool ReadCode(FileHandle file, uint32_t offset, FourCC* code) {
  return Files->ReadAt(file, offset, code->Bytes, 4) == 4;
}

FourCC DecoderCode(const StreamCodes& stream) {
  return stream.HasCompression ? stream.Compression : stream.Handler;
}

CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression) {
  return CodecOfCodes(stream.HasHandler ? &stream.Handler : nullptr,
                      stream.HasCompression ? &stream.Compression : nullptr, byCompression);
}

bool CodesName(const StreamCodes& s, CodecId codec) {
  if (!s.HasHandler && !s.HasCompression) return false;
  CodecCodes table = CodesFor(codec);
  // A missing code passes either test; with both codes missing the function has already answered
  // false.
  bool pair = (!s.HasHandler || SameFourCCAnyCase(s.Handler, table.Handler)) &&
              (!s.HasCompression || SameFourCCAnyCase(s.Compression, table.Compression));
  // Each present code alone maps to the codec, so codes that differ from the table's pair can
  // still name it.
  bool each = (!s.HasHandler || CodecOfLoneCode(s.Handler) == codec) &&
              (!s.HasCompression || CodecOfLoneCode(s.Compression) == codec);
  return pair || each;
}

StreamVerdict VerdictFor(CodecId codec, CodecId target) {
  // The order matters: an unknown codec is reported before a missing target, and an already
  // matching codec before the family check.
  if (codec == UnknownCodec) return StreamUnknown;
  if (target == NoCodec) return StreamNoTarget;
  if (codec == target) return StreamAlready;
  return IsOffered(codec, target) ? StreamToWrite : StreamRefused;
}

namespace {
struct Span {
  size_t First, End;  // the changes it holds
  uint32_t From, To;  // the bytes it covers
  uint32_t Buffer;    // where they stand in the buffers
};
}  // namespace

// Room on the stack for the spans and bytes of nearly every write: a
// file's streams' codes lie within a few hundred bytes of each other.
static const size_t SpansOnStack = 8;
static const uint32_t BytesOnStack = 2048;

WriteOutcome WriteIfUnchanged(FileHandle file, const CodeChange* changes, size_t count, FileFailure* why) {
  if (count == 0) return CodesWritten;
  Span spansHere[SpansOnStack];
  Span* spans = count <= SpansOnStack ? spansHere : (Span*)malloc(count * sizeof(Span));
  if (!spans) return WriteFailed;
  size_t spanCount = 0;
  for (size_t i = 0; i < count; i++) {
    uint32_t at = changes[i].Offset;
    Span* last = spanCount ? &spans[spanCount - 1] : nullptr;
    // A change joins the last span only at or after its end, and only while the grown span stays
    // within SpanLimit. For example, changes at 112 and 188 make one span, 112 to 192, of 80
    // bytes; an offset below the last end starts a new span.
    if (last && at >= last->To && at + 4 - last->From <= SpanLimit) {
      last->End = i + 1;
      last->To = at + 4;
    } else {
      spans[spanCount++] = {i, i + 1, at, at + 4, 0};
    }
  }
  uint32_t total = 0;
  for (size_t s = 0; s < spanCount; s++) {
    // The spans' bytes lie back to back in each buffer; Buffer is the running total of the sizes
    // of the spans before it.
    spans[s].Buffer = total;
    total += spans[s].To - spans[s].From;
  }
  // The bytes as read, then as they are to be.
  uint8_t bytesHere[2 * BytesOnStack];
  uint8_t* before = total <= BytesOnStack ? bytesHere : (uint8_t*)malloc(2 * (size_t)total);
  if (!before) {
    if (spans != spansHere) free(spans);
    return WriteFailed;
  }
  // after is the second half of the same 2*total bytes, so freeing before releases both halves.
  uint8_t* after = before + total;

  WriteOutcome outcome = CodesWritten;
  for (size_t s = 0; s < spanCount && outcome == CodesWritten; s++) {
    const Span& span = spans[s];
    uint32_t size = span.To - span.From;
    if (Files->ReadAt(file, span.From, before + span.Buffer, size) != (int32_t)size) {
      outcome = CodesChanged;
      break;
    }
    memcpy(after + span.Buffer, before + span.Buffer, size);
    for (size_t i = span.First; i < span.End; i++) {
      uint32_t at = span.Buffer + (changes[i].Offset - span.From);
      // A mismatch sets CodesChanged but this span's loop still finishes; no later span is read
      // and nothing is written.
      if (memcmp(before + at, changes[i].Before.Bytes, 4) != 0) outcome = CodesChanged;
      memcpy(after + at, changes[i].After.Bytes, 4);
    }
  }
  for (size_t s = 0; s < spanCount && outcome == CodesWritten; s++) {
    if (Files->WriteAt(file, spans[s].From, after + spans[s].Buffer, spans[s].To - spans[s].From)) continue;
    if (why) *why = Files->WhyFailed();
    // Back to what was read, from this span down to the first; there is
    // nothing more to try if that fails too.
    for (size_t back = s + 1; back-- > 0;) {
      Files->WriteAt(file, spans[back].From, before + spans[back].Buffer, spans[back].To - spans[back].From);
    }
    outcome = WriteFailed;
  }
  if (before != bytesHere) free(before);
  if (spans != spansHere) free(spans);
  return outcome;
}

HeaderStatus StatusAfterWrite(WriteOutcome outcome) {
  switch (outcome) {
    case CodesWritten: return Done;
    case CodesChanged: return NotWritten;
    case WriteFailed: break;
  }
  return CannotWrite;
}
