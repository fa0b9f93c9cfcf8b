#include "report/bitstream_report.h"

#include <stdio.h>

#include <vector>

#include "logs/json_text.h"
#include "lossy_utf8.h"
#include "report/messages.h"

// "a, b and c".
static std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); i++) {
    if (i) text += i + 1 == items.size() ? std::string(" ") + Text(TextAnd) + " " : ", ";
    text += items[i];
  }
  return text;
}

static std::vector<std::string> Traits(const BitstreamFacts& f) {
  std::vector<std::string> traits;
  if (f.Packed == Present) traits.push_back(Text(TextPackedBitstream));
  if (f.Qpel == Present) traits.push_back(Text(TextQuarterPixel));
  if (f.Gmc == Present) traits.push_back(Text(TextGmc));
  if (f.Interlaced == Present) traits.push_back(Text(TextInterlaced));
  return traits;
}

// Who wrote it, its profile and traits, each where the frame says it.
static std::string FactsInWords(const BitstreamFacts& f) {
  std::string text;
  for (const std::string& item : {std::string(f.Writer), std::string(f.Profile)}) {
    if (!item.empty()) text += (text.empty() ? "" : ", ") + item;
  }
  for (const std::string& trait : Traits(f)) text += (text.empty() ? "" : ", ") + trait;
  return text;
}

std::string StreamFamilyName(const FirstFrame& frame) {
  CodecFamily family = StreamFamily(frame);
  return family == NoFamily ? Text(TextOldFamilies) : FamilyName(family);
}

std::string StreamFamilyInWords(const FirstFrame& frame) {
  std::string said = StreamFamily(frame) == NoFamily ? Text(TextOldMsMpeg4) : FactsInWords(frame.Facts);
  return StreamFamilyName(frame) + (said.empty() ? "" : " (" + said + ")");
}

std::string FrameInWords(const FirstFrame& frame) {
  if (frame.Reach == FrameEmpty) return std::string(" (") + Text(TextFrameEmpty) + ")";
  if (frame.Reach != FrameRead) return "";
  if (frame.Facts.Kind == NoFrameKind) return std::string(" (") + Text(TextFrameSaysNothing) + ")";
  std::string said = FactsInWords(frame.Facts);
  return said.empty() ? "" : " (" + said + ")";
}

std::string TraitsWarning(const FirstFrame& frame, CodecId target) {
  if (StreamFamily(frame) != Mpeg4Part2Family) return "";
  std::vector<std::string> traits = Traits(frame.Facts);
  if (traits.empty()) return "";
  std::string code((const char*)CodesFor(target).Compression.Bytes, 4);
  return " (" + Filled(TextStreamHas, {code, Listed(traits)}) + ")";
}

std::string ReadingWarning(const FirstFrame& frame, CodecId target) {
  bool namesNoWriter = StreamFamily(frame) == Mpeg4Part2Family && !frame.Facts.Writer[0];
  return target == Xvid && namesNoWriter ? " (" + std::string(Text(TextXvidsIdct)) + ")" : "";
}

static std::string JsonText(const char* text) { return text[0] ? JsonString(LossyUtf8(text)) : "null"; }

// true or false, or null where the stream's headers did not say.
static const char* JsonTrait(Trait t) { return t == NotRead ? "null" : t == Present ? "true" : "false"; }

static std::string JsonSize(uint32_t n) { return n ? std::to_string(n) : "null"; }

// Whether the decoder the codes select gave a picture players show: decoded
// it, or read it to its last row; null where none was handed it.
static const char* DecodedJson(FrameDecode decoded) {
  switch (decoded) {
    case FrameDecoded:
    case FrameErrorAtEnd: return "true";
    case FrameNotDecoded: return "false";
    case DecodeNotAsked:
    case DecoderNotOpened:
    case PictureSizeRefused:
    case DecodeSkipped: break;
  }
  return "null";
}

// Where that decoder stopped at an error: the share of the picture it read
// before it, 0 to 1; null where it erred nowhere or does not say.
static std::string ErrorAtJson(const FrameReading& r) {
  bool erred = r.Outcome == FrameErrorAtEnd || r.Outcome == FrameNotDecoded;
  if (!erred || r.Extent == UnknownExtent) return "null";
  char text[16];
  snprintf(text, sizeof text, "%.3g", r.Extent / 1000.0);
  return text;
}

// Whether the family said is proven: by the bytes, or by a decoder that read
// the frame whole or said it decoded it; false where the decoders leave it
// open; null where nothing was asked of an old stream, or no frame read.
static const char* FamilyCertainJson(const FirstFrame& frame) {
  if (frame.Reach != FrameRead || frame.Facts.Kind == NoFrameKind) return "null";
  if (frame.Facts.Kind != OldMsMpeg4Frame) return "true";
  switch (JudgeOldFamily(frame).Evidence) {
    case NoDecodeEvidence: return "null";
    case CodesReadIt:
    case OneFamilyReadsIt: return "true";
    case CodesStumbleAtEnd:
    case CodesReadItShort:
    case SeveralFamiliesReadIt:
    case NoneReadsIt: break;
  }
  return "false";
}

// The old families whose decoders read the frame so.
static std::string FamiliesWhere(const FirstFrame& frame, bool (*read)(const FrameReading&)) {
  std::vector<std::string> families;
  for (int f = NoFamily + 1; f < FamilyCount; f++) {
    if (IsOldFamily((CodecFamily)f) && read(frame.ByFamily[f]))
      families.push_back(FamilyName((CodecFamily)f));
  }
  return Listed(families);
}

static bool ReadToLastRow(const FrameReading& r) { return r.Outcome == FrameErrorAtEnd; }

static bool DecodedUnmeasured(const FrameReading& r) {
  return r.Outcome == FrameDecoded && r.Extent == UnknownExtent;
}

std::string FamilyDoubt(const FirstFrame& frame) {
  std::string why;
  switch (JudgeOldFamily(frame).Evidence) {
    case CodesReadItShort: why = Text(TextCodesReadShort); break;
    case SeveralFamiliesReadIt: why = Filled(TextSeveralReadWhole, {FamiliesWhere(frame, ReadsWhole)}); break;
    case NoneReadsIt: {
      std::string toLastRow = FamiliesWhere(frame, ReadToLastRow);
      std::string unmeasured = FamiliesWhere(frame, DecodedUnmeasured);
      if (!toLastRow.empty()) {
        why = Filled(TextReadToLastRow, {toLastRow});
      } else if (!unmeasured.empty()) {
        why = Filled(TextDecodesUnmeasured, {unmeasured});
      }
      break;
    }
    case NoDecodeEvidence:
    case CodesReadIt:
    case CodesStumbleAtEnd:
    case OneFamilyReadsIt: break;
  }
  return why.empty() ? "" : Filled(TextFamilyNotCertain, {why});
}

std::string DecodeFailedInWords(const FirstFrame& frame, const std::string& code) {
  const FrameReading& r = frame.ByCodes;
  std::string where;
  if (r.Extent != UnknownExtent)
    where = r.Extent < 10 ? Text(TextFailedAtStart)
                          : Filled(TextFailedAfter, {std::to_string(r.Extent / 10) + "%"});
  std::string doubt = FamilyDoubt(frame);
  return Filled(TextDecoderFailed, {code, where}) + ": " + (doubt.empty() ? Text(TextMayBeDamaged) : doubt);
}

std::string ErrorAtEndNote(const FirstFrame& frame) {
  return frame.ByCodes.Outcome == FrameErrorAtEnd ? ", " + std::string(Text(TextErrorAtEnd)) : "";
}

std::string BitstreamMember(const FirstFrame& frame) {
  CodecFamily family = StreamFamily(frame);
  const BitstreamFacts& f = frame.Facts;
  return std::string(",\"bitstream\":{\"family\":") +
         (family == NoFamily ? "null" : JsonString(FamilyName(family))) +
         ",\"writer\":" + JsonText(f.Writer) + ",\"profile\":" + JsonText(f.Profile) +
         ",\"packed\":" + JsonTrait(f.Packed) + ",\"qpel\":" + JsonTrait(f.Qpel) +
         ",\"gmc\":" + JsonTrait(f.Gmc) + ",\"interlaced\":" + JsonTrait(f.Interlaced) +
         ",\"width\":" + JsonSize(f.Width) + ",\"height\":" + JsonSize(f.Height) +
         ",\"decoded\":" + DecodedJson(frame.ByCodes.Outcome) +
         ",\"error_at\":" + ErrorAtJson(frame.ByCodes) + ",\"family_certain\":" + FamilyCertainJson(frame) +
         "}";
}
