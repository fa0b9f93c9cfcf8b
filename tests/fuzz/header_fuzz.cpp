// Fuzzes the probe and the patch over header bytes written to a scratch
// file, and checks what they may do to it:
//  - no byte outside 112-115 and 188-191 ever changes, nor the size, nor the
//    file's attributes;
//  - a patch writes, and says Done, exactly when the file held the usual
//    layout and a codec that offers the target, and then writes the
//    target's codes;
//  - a probe answers what the header says, by the rules worked out here
//    again without the engine's code.
// Three entries are fuzzed: the dialog's ProcessHeader; the command line's
// SwitchHeader (its --strict), with and without recognising codes in any
// letter case, and as a dry run, which never writes; and the command line's
// walk of the chunks, SwitchHeader without Strict, checked against a walk of
// its own here:
//  - no byte changes outside the code offsets of the video streams that may
//    become the target, and those get the target's codes;
//  - what it reports changed is what changed;
//  - RestoreCodes with those changes gives back the input exactly;
//  - a stream's first frame, where the walk read one, is its first chunk in
//    the movie list by a walk of its own here, and what it says decides as
//    the rule worked out here says: codes its stream contradicts are
//    switched only to the stream's own family, and a switch to another is
//    refused.
// A fourth entry reads a frame's bytes alone (ReadBitstream) and checks that
// what it answers is text and facts of one bitstream. A fifth shows a file
// whole, as the command line does: its header and first frames read, each
// first frame handed to this system's decoders (libavcodec where it is
// here, through the program's own calls), and what is said of it in text
// and JSON; nothing may be written, no decoder may be handed a picture size
// out of bounds or more of a frame than is read, and the record must be one
// JSON object.
// A sixth reads the bytes as an --undo log (ReadLogLines, then what it
// would put back): every line bounded, and every write it takes names a
// path with no NUL and changes within a file's reach.
// Input: the first byte picks the target (0 probes); the second's bits say
// read-only (1), SwitchHeader (2), any case (4), dry run (8), the walk (16),
// a frame alone (32), a show (64) and a log (128); the rest is the file,
// the frame or the log.
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "avi_fixture.h"
#include "bitstream.h"
#include "decoders.h"
#include "faulty_files.h"
#include "first_frame_verdict.h"
#include "header_patch.h"
#include "header_switch.h"
#include "logs/undo_log.h"
#include "report/file_report.h"
#include "run/file_work.h"
#include "test_files.h"

static bool CodeIs(const Bytes& file, size_t offset, const char* code) {
  return file.size() >= offset + 4 && memcmp(&file[offset], code, 4) == 0;
}

static FourCC FourCCAt(const Bytes& file, size_t offset) {
  FourCC code = {};
  memcpy(code.Bytes, &file[offset], 4);
  return code;
}

static void Fail(const char* why) {
  fprintf(stderr, "invariant broken: %s\n", why);
  abort();
}

// What a probe must find, from the bytes alone.
static HeaderResult ExpectedProbe(const Bytes& file, CodecId before, bool anyCase = false) {
  if (file.size() < 4) return {CannotRead, before};
  if (!CodeIs(file, 0, "RIFF")) return {NotAvi, before};
  if (file.size() < 12) return {CannotRead, before};
  if (!CodeIs(file, 8, "AVI ")) return {NotAvi, before};
  if (file.size() < 116) return {CannotRead, before};
  FourCC handler = FourCCAt(file, 112);
  return {Done, anyCase ? CodecFromHandlerAnyCase(handler) : CodecFromHandler(handler)};
}

static bool Writable(const Bytes& file, CodecId target, bool anyCase = false) {
  HeaderResult probe = ExpectedProbe(file, NoCodec, anyCase);
  return probe.Status == Done && IsOffered(probe.Codec, target) && file.size() >= 192 &&
         CodeIs(file, 100, "strh") && CodeIs(file, 104, "\x38\0\0\0") && CodeIs(file, 108, "vids") &&
         CodeIs(file, 164, "strf");
}

// The one-open switch's own answers, on top of the checks both share.
static void CheckSwitch(const Bytes& before, const Bytes& after, const SwitchRequest& request,
                        const HeaderFindings& found) {
  HeaderResult probe = ExpectedProbe(before, NoCodec, request.AnyCase);
  // A stream header at 100 of another type than video: its codes are not
  // video codes, which --strict says instead of reading them.
  if (probe.Status == Done && before.size() >= 112 && CodeIs(before, 100, "strh") &&
      !CodeIs(before, 108, "vids")) {
    probe.Status = FirstStreamNotVideo;
  }
  CodecId codec = found.Video.empty() ? (CodecId)NoCodec : found.Video[0].Codec;
  if (codec != (probe.Status == Done ? probe.Codec : (CodecId)NoCodec))
    Fail("the switch read the codec wrong");
  if (probe.Status != Done) {
    if (found.Status != probe.Status || after != before) Fail("the switch read the header wrong");
    return;
  }
  if (request.Target == NoCodec || !IsOffered(probe.Codec, request.Target)) {
    if (found.Status != Done || after != before) Fail("showing, or a switch with nothing to write, wrote");
    return;
  }
  if (!Writable(before, request.Target, request.AnyCase)) {
    if (found.Status != NotWritten || after != before)
      Fail("the switch wrote to a header it must leave alone");
    return;
  }
  if (found.Status != Done) Fail("a usual header of the target's family was not switched");
  bool written = after != before;
  CodecCodes codes = CodesFor(request.Target);
  if (request.DryRun && written) Fail("a dry run wrote");
  if (!request.DryRun && (memcmp(&after[112], codes.Handler.Bytes, 4) != 0 ||
                          memcmp(&after[188], codes.Compression.Bytes, 4) != 0)) {
    Fail("the switch wrote other codes than the target's");
  }
}

static uint32_t Le32At(const Bytes& file, uint64_t at) {
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | (uint32_t)file[at + 3] << 24;
}

// A video stream as this walk finds it: where its codes stand.
struct OracleStream {
  bool HasHandler = false, HasCompression = false;
  uint32_t Handler = 0, Compression = 0;
};

// The chunks of a list between `from` and `to`, as (id offset, data
// offset, data end); false if one runs past `to`.
static bool Chunks(const Bytes& f, uint64_t from, uint64_t to, std::vector<std::array<uint64_t, 3>>* chunks) {
  uint64_t at = from;
  while (at < to && to - at >= 8) {
    uint64_t size = Le32At(f, at + 4), end = at + 8 + size;
    if (end > to) return false;
    chunks->push_back({at, at + 8, end});
    at = end + size % 2;
  }
  return true;
}

// Whether the header could be walked, and its video streams if so.
static bool OracleWalk(const Bytes& f, std::vector<OracleStream>* video, uint64_t* headerListEnd,
                       size_t* streams) {
  if (f.size() < 12 || !CodeIs(f, 0, "RIFF") || !CodeIs(f, 8, "AVI ")) return false;
  uint32_t riffSize = Le32At(f, 4);
  uint64_t end = riffSize == 0 || riffSize == 0xFFFFFFFF
                     ? f.size()
                     : std::min<uint64_t>(8 + (uint64_t)riffSize, f.size());
  // The top level: chunks up to the header list, which must lie whole
  // within the file and the RIFF size.
  uint64_t at = 12;
  for (;;) {
    if (at + 12 > end) return false;
    uint64_t listEnd = at + 8 + Le32At(f, at + 4);
    if (listEnd > end) return false;
    if (CodeIs(f, at, "LIST") && CodeIs(f, at + 8, "hdrl")) break;
    if ((CodeIs(f, at, "LIST") && CodeIs(f, at + 8, "movi")) || CodeIs(f, at, "idx1")) return false;
    at = listEnd + (listEnd - at) % 2;
  }
  std::vector<std::array<uint64_t, 3>> lists;
  uint64_t listSize = Le32At(f, at + 4);
  *headerListEnd = at + 8 + listSize + listSize % 2;
  *streams = 0;
  if (!Chunks(f, at + 12, at + 8 + listSize, &lists)) return false;
  for (const auto& list : lists) {
    if (!CodeIs(f, list[0], "LIST") || list[2] - list[1] < 4 || !CodeIs(f, list[1], "strl")) continue;
    std::vector<std::array<uint64_t, 3>> parts;
    if (!Chunks(f, list[1] + 4, list[2], &parts)) return false;
    OracleStream stream;
    bool isVideo = false, header = false, format = false;
    for (const auto& part : parts) {
      uint64_t size = part[2] - part[1];
      if (CodeIs(f, part[0], "strh") && !header) {
        header = true;
        isVideo = size >= 4 && CodeIs(f, part[1], "vids");
        stream.HasHandler = size >= 8;
        stream.Handler = (uint32_t)part[1] + 4;
      } else if (CodeIs(f, part[0], "strf") && !format) {
        format = true;
        stream.HasCompression = size >= 20;
        stream.Compression = (uint32_t)part[1] + 16;
      }
    }
    if (isVideo) video->push_back(stream);
    ++*streams;
  }
  return true;
}

static bool SameLetters(const FourCC& a, const FourCC& b) {
  for (int i = 0; i < 4; i++) {
    if (tolower(a.Bytes[i]) != tolower(b.Bytes[i])) return false;
  }
  return true;
}

// The first codec of the table whose codes `matches`.
template <typename Matches>
static CodecId FirstRow(Matches matches) {
  for (int id = 1; id < CodecCount; id++) {
    if (id != UnknownCodec && matches(CodecTable[id].Codes)) return (CodecId)id;
  }
  return UnknownCodec;
}

// The codec, by the rules worked out again from the table's rows: both
// codes a codec's; else the handler a codec's handler code, or its format
// code; else by the format code alone, a codec's format code, or its
// handler code.
static CodecId OracleCodec(const Bytes& f, const OracleStream& s) {
  CodecId codec = UnknownCodec;
  FourCC compression = s.HasCompression ? FourCCAt(f, s.Compression) : FourCC{};
  if (s.HasHandler) {
    FourCC handler = FourCCAt(f, s.Handler);
    if (s.HasCompression) {
      codec = FirstRow([&](const CodecCodes& c) {
        return SameLetters(c.Handler, handler) && SameLetters(c.Compression, compression);
      });
    }
    if (codec == UnknownCodec)
      codec = FirstRow([&](const CodecCodes& c) { return SameLetters(c.Handler, handler); });
    if (codec == UnknownCodec) {
      codec = FirstRow([&](const CodecCodes& c) { return SameLetters(c.Compression, handler); });
    }
  }
  if (codec == UnknownCodec && s.HasCompression) {
    codec = FirstRow([&](const CodecCodes& c) { return SameLetters(c.Compression, compression); });
    if (codec == UnknownCodec) {
      codec = FirstRow([&](const CodecCodes& c) { return SameLetters(c.Handler, compression); });
    }
  }
  return codec;
}

// The first chunk of each stream in the movie list, by this walk: the data
// offset of "NNdc" or "NNdb", inside LIST "rec " too; 0 where none is met.
// A chunk counts where its header lies within the file; one whose data
// runs past its list ends the walk.
static std::vector<uint64_t> OracleFirstFrames(const Bytes& f, uint64_t headerListEnd, size_t streams) {
  std::vector<uint64_t> first(streams, 0);
  uint32_t riffSize = Le32At(f, 4);
  uint64_t riffEnd = riffSize == 0 || riffSize == 0xFFFFFFFF ? UINT64_MAX : 8 + (uint64_t)riffSize;
  auto isList = [&](uint64_t at, const char* type) {
    return CodeIs(f, at, "LIST") && Le32At(f, at + 4) >= 4 && CodeIs(f, at + 8, type);
  };
  // Visits the chunks from `at` to `to` while it answers true; false once
  // a chunk breaks or the file ends inside a header.
  std::function<bool(uint64_t, uint64_t, bool, bool)> walk = [&](uint64_t at, uint64_t to, bool inMovie,
                                                                 bool inRecord) {
    while (at + 8 <= to) {
      if (at + 8 > f.size() || (CodeIs(f, at, "LIST") && at + 12 > f.size())) return false;
      uint64_t size = Le32At(f, at + 4), end = at + 8 + size;
      if (end > to) return false;
      if (!inMovie) {
        if (isList(at, "movi")) return walk(at + 12, end, true, false) && false;
        if (CodeIs(f, at, "idx1")) return false;
      } else if (isList(at, "rec ") && !inRecord) {
        if (!walk(at + 12, end, true, true)) return false;
      } else {
        const uint8_t* id = &f[at];
        bool video = isdigit(id[0]) && isdigit(id[1]) && id[2] == 'd' && (id[3] == 'c' || id[3] == 'b');
        size_t n = video ? (size_t)((id[0] - '0') * 10 + (id[1] - '0')) : streams;
        if (n < streams && first[n] == 0) first[n] = at + 8;
      }
      at = end + size % 2;
    }
    return true;
  };
  walk(headerListEnd, riffEnd, false, false);
  return first;
}

// The codec a code names alone: the first row whose format code it is in
// any letter case, else the first whose handler code it is.
static CodecId OracleLoneCode(const FourCC& code) {
  CodecId codec = FirstRow([&](const CodecCodes& c) { return SameLetters(c.Compression, code); });
  return codec != UnknownCodec ? codec
                               : FirstRow([&](const CodecCodes& c) { return SameLetters(c.Handler, code); });
}

// Whether a stream's codes name `codec` already: as the table's pair in any
// letter case, or each alone.
static bool OracleCodesName(const Bytes& f, const OracleStream& s, CodecId codec) {
  const CodecCodes& table = CodecTable[codec].Codes;
  bool pair = true, each = true;
  if (s.HasHandler) {
    pair = pair && SameLetters(FourCCAt(f, s.Handler), table.Handler);
    each = each && OracleLoneCode(FourCCAt(f, s.Handler)) == codec;
  }
  if (s.HasCompression) {
    pair = pair && SameLetters(FourCCAt(f, s.Compression), table.Compression);
    each = each && OracleLoneCode(FourCCAt(f, s.Compression)) == codec;
  }
  return (s.HasHandler || s.HasCompression) && (pair || each);
}

static CodecFamily OracleFamily(FrameKind word) {
  return word == Part2Frame ? Mpeg4Part2Family : word == H264Frame ? H264Family : NoFamily;
}

static bool OldOne(CodecFamily f) { return f == Mpeg4V1Family || f == Mpeg4V2Family || f == Mpeg4V3Family; }

// Whether codes of `family` may stand for a stream whose frame says `word`.
static bool OracleAllows(FrameKind word, CodecFamily family) {
  if (OracleFamily(word) != NoFamily) return family == OracleFamily(word);
  return word != OldMsMpeg4Frame || OldOne(family);
}

static void CheckStreams(const std::string& path, const Bytes& before, const SwitchRequest& request) {
  HeaderFindings found;
  SwitchHeader(path.c_str(), request, &found);
  Bytes after = ReadAll(path);
  if (after.size() != before.size()) Fail("the size changed");

  std::vector<OracleStream> video;
  uint64_t headerListEnd = 0;
  size_t streams = 0;
  bool walked = OracleWalk(before, &video, &headerListEnd, &streams);
  if (walked != (found.Status == Done)) Fail("the walk and the oracle disagree on the header");
  if (!walked) {
    if (after != before) Fail("a header that could not be walked was written");
    return;
  }
  if (found.Video.size() != video.size()) Fail("the walk found other video streams");
  std::vector<uint64_t> frames = OracleFirstFrames(before, headerListEnd, streams);
  Bytes expected = before;
  for (size_t i = 0; i < video.size(); i++) {
    const OracleStream& s = video[i];
    const StreamCodes& codes = found.Video[i].Codes;
    const FirstFrame& frame = found.Video[i].Frame;
    // The walk may stop short of a frame far in; one it read is the first.
    FrameKind word = NoFrameKind;
    if (frame.Reach != FrameNotInReach) {
      if ((size_t)codes.Number >= frames.size() || frame.At != frames[codes.Number])
        Fail("the walk took another chunk for a stream's first frame");
      if (frame.Reach == FrameRead) {
        BitstreamFacts facts;
        size_t size = std::min<size_t>({frame.Size, FrameBytesRead, before.size() - frame.At});
        ReadBitstream(&before[frame.At], size, &facts);
        if (facts.Kind != frame.Facts.Kind) Fail("the walk read a frame's bytes wrong");
        word = facts.Kind;
      }
    }
    if (s.HasHandler != codes.HasHandler || (s.HasHandler && s.Handler != codes.HandlerOffset) ||
        s.HasCompression != codes.HasCompression ||
        (s.HasCompression && s.Compression != codes.CompressionOffset)) {
      Fail("the walk put a stream's codes elsewhere");
    }
    CodecId codec = OracleCodec(before, s);
    if (found.Video[i].Codec != codec) Fail("the walk recognised another codec");
    // A stream of the target itself gets its own codes too, where the
    // target is one of the dialog's nine or its codes do not name it
    // already; codes its frame contradicts only those of the stream's own
    // family.
    bool itself = codec == request.Target && codec != UnknownCodec &&
                  (request.Target <= LastCodec || !OracleCodesName(before, s, codec));
    bool switched = IsOffered(codec, request.Target) || itself;
    if (codec != UnknownCodec && !OracleAllows(word, CodecTable[codec].Family))
      switched = request.Target != NoCodec && OracleAllows(word, CodecTable[request.Target].Family);
    if (request.Target == NoCodec || request.DryRun || !switched) continue;
    CodecCodes to = CodesFor(request.Target);
    if (s.HasHandler) memcpy(&expected[s.Handler], to.Handler.Bytes, 4);
    if (s.HasCompression) memcpy(&expected[s.Compression], to.Compression.Bytes, 4);
  }
  if (after != expected) Fail("the switch wrote other bytes than the codes of the streams it may switch");
  if (request.DryRun) return;
  for (const CodeChange& c : found.Changes) {
    if (memcmp(&after[c.Offset], c.After.Bytes, 4) != 0 || memcmp(&before[c.Offset], c.Before.Bytes, 4) != 0)
      Fail("the changes reported are not the ones made");
  }
  if (found.Changes.empty()) return;
  HeaderFindings undone;
  RestoreCodes(path.c_str(), found.Changes, false, &undone);
  if (undone.Status != Done || ReadAll(path) != before) Fail("the undo did not give back the input");
}

static bool IsText(const char* text, size_t room) {
  size_t n = strnlen(text, room);
  if (n == room) return false;
  for (size_t i = 0; i < n; i++) {
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  }
  return true;
}

// A frame's bytes alone: what the reader answers is of one bitstream.
static void CheckFrame(const uint8_t* frame, size_t size) {
  BitstreamFacts facts;
  // A copy of its own, so that a read past it shows.
  std::vector<uint8_t> bytes(frame, frame + size);
  ReadBitstream(bytes.data(), bytes.size(), &facts);
  if (!IsText(facts.Writer, sizeof facts.Writer) || !IsText(facts.Profile, sizeof facts.Profile))
    Fail("a writer or profile that is no text");
  bool part2Traits = facts.Packed != NotRead || facts.Qpel != NotRead || facts.Gmc != NotRead;
  if (part2Traits && facts.Kind != Part2Frame) Fail("traits of MPEG-4 Part 2 in another bitstream");
  bool pictured = facts.Interlaced != NotRead || facts.Width || facts.Height;
  if (pictured && facts.Kind != Part2Frame && facts.Kind != H264Frame) Fail("a picture of no bitstream");
  if (facts.Width > 0xFFFF || facts.Height > 0xFFFF) Fail("a picture larger than a stream codes");
  bool said = facts.Writer[0] || facts.Profile[0];
  if (said && facts.Kind != Part2Frame && facts.Kind != H264Frame)
    Fail("a writer or profile of no bitstream");
}

// What a decoder may be handed: a picture within the bounds, and no more of
// a frame than a decode reads.
static void CheckHanded(const FrameToDecode& frame) {
  if (!PictureSizeDecodable(frame.Width, frame.Height, frame.Family))
    Fail("a decoder was handed a size out of bounds");
  if (frame.Size == 0 || frame.Size > MostFrameDecoded)
    Fail("a decoder was handed a frame of no size or too long");
}

// What a decoder may say it read: an error somewhere in the picture, or a
// frame read short of its bytes, whole or past them, at most twice over.
static FrameReading CheckedReading(const FrameReading& r) {
  bool erred = r.Outcome == FrameErrorAtEnd || r.Outcome == FrameNotDecoded;
  if (r.Extent != UnknownExtent && r.Extent > (erred ? WholeExtent - 1 : 2 * WholeExtent))
    Fail("a decoder's reading past what it can read");
  if (r.Outcome == FrameErrorAtEnd && r.Extent == UnknownExtent) Fail("an error at the end of no place");
  return r;
}

static FrameReading CheckedByCode(const FourCC& code, const FrameToDecode& frame) {
  CheckHanded(frame);
  return CheckedReading(SystemDecoders.ByCode(code, frame));
}

static FrameReading CheckedByFamily(CodecFamily family, const FrameToDecode& frame) {
  CheckHanded(frame);
  return CheckedReading(SystemDecoders.ByFamily(family, frame));
}

// A file shown whole, every stream's first frame decoded.
static void CheckShow(const std::string& path, const Bytes& before) {
  static const FrameDecoders Checked = {CheckedByCode, CheckedByFamily};
  SwitchRequest request = {NoCodec, false, false, false, nullptr, nullptr};
  request.Decoders = &Checked;
  request.Decode = DecodeEvery;
  FileReport report = ProcessFile(PlaceOf(path), request, RegularFile, {});
  std::string line = ReportLine(report), record = ReportJson(report);
  if (ReadAll(path) != before) Fail("a show wrote");
  if (line.find('\n') != std::string::npos) Fail("a show's line holds a line end");
  if (!nlohmann::json::accept(record) || !nlohmann::json::parse(record).is_object())
    Fail("a show's record is no JSON object");
  for (const VideoStream& v : report.Found.Video) {
    bool refused = v.Frame.ByCodes.Outcome == PictureSizeRefused;
    if (refused == PictureSizeDecodable(v.Codes.Width, v.Codes.Height, FamilyOf(CodecPlayersPick(v))) &&
        v.Frame.Reach == FrameRead)
      Fail("a frame's picture size was refused within the bounds, or taken past them");
  }
}

// The bytes as an --undo log.
static void CheckLog(const uint8_t* bytes, size_t size) {
  FILE* log = tmpfile();
  if (!log) Fail("no scratch file for the log");
  if (fwrite(bytes, 1, size, log) != size) Fail("the log could not be written");
  rewind(log);
  LogLines lines;
  if (!ReadLogLines(log, &lines, [] { return false; })) Fail("a log in a file could not be read");
  fclose(log);
  for (const LoggedWrite& w : WritesToUndo(lines.Records)) {
    if (w.Path.empty() || w.Path.find('\0') != std::string::npos) Fail("a write to a path with a NUL");
    for (const CodeChange& c : w.Changes) {
      if (c.Offset > UINT32_MAX - 4) Fail("a change out of a file's reach");
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16384) return 0;
  if (data[1] & 128) {
    CheckLog(data + 2, size - 2);
    return 0;
  }
  if (data[1] & 32) {
    CheckFrame(data + 2, size - 2);
    return 0;
  }
  if (data[1] & 64) {
    Bytes file(data + 2, data + size);
    CheckShow(MakeFile("fuzz-show.avi", file), file);
    return 0;
  }
  // The dialog's patch and --strict take the dialog's nine; a walked
  // switch any codec of the table.
  CodecId target = (CodecId)(data[0] % 10);
  CodecId anyTarget = (CodecId)(data[0] % CodecCount);
  if (anyTarget == UnknownCodec) anyTarget = NoCodec;
  bool readOnly = data[1] & 1;
  bool oneOpen = data[1] & 2;
  SwitchRequest request = {target, (data[1] & 16) == 0, (data[1] & 4) != 0, (data[1] & 8) != 0, nullptr,
                           nullptr};
  Bytes before(data + 2, data + size);
  std::string path = MakeFile("fuzz.avi", before);
  if (readOnly) SetReadOnly(path, true);
  uint32_t attributes = RawAttributes(path);

  // The seam refuses to write a read-only file, as Windows does even for
  // root, so a patch that forgot to lift the attribute shows.
  FileFaults faults;
  InjectFileFaults inject(&faults);
  const CodecId earlier = AngelPotionV2;
  HeaderOutcome = {Done, earlier};
  if (data[1] & 16) {
    request.Target = anyTarget;
    CheckStreams(path, before, request);
    if (RawAttributes(path) != attributes) Fail("the attributes changed");
    return 0;
  }
  HeaderFindings found;
  if (oneOpen) {
    SwitchHeader(path.c_str(), request, &found);
  } else {
    ProcessHeader(path.c_str(), target);
  }
  HeaderResult got = HeaderOutcome;
  Bytes after = ReadAll(path);

  if (after.size() != before.size()) Fail("the size changed");
  if (RawAttributes(path) != attributes) Fail("the attributes changed");
  for (size_t i = 0; i < before.size(); i++) {
    bool inCodes = (i >= 112 && i < 116) || (i >= 188 && i < 192);
    if (!inCodes && after[i] != before[i]) Fail("a byte outside the two codes changed");
  }

  if (oneOpen) {
    CheckSwitch(before, after, request, found);
    return 0;
  }
  HeaderResult probe = ExpectedProbe(before, earlier);
  if (target == NoCodec) {
    if (after != before) Fail("a probe wrote");
    if (got.Status != probe.Status || got.Codec != probe.Codec) Fail("the probe read the header wrong");
    return 0;
  }
  if (Writable(before, target)) {
    CodecCodes codes = CodesFor(target);
    if (got.Status != Done) Fail("a usual header of the target's family was not written");
    if (got.Codec != probe.Codec) Fail("the patch did not report the codec it replaced");
    if (memcmp(&after[112], codes.Handler.Bytes, 4) != 0 ||
        memcmp(&after[188], codes.Compression.Bytes, 4) != 0) {
      Fail("the patch wrote other codes than the target's");
    }
  } else {
    if (after != before) Fail("the patch wrote to a header it must leave alone");
    if (got.Status != NotWritten) Fail("a patch that wrote nothing did not say NotWritten");
  }
  return 0;
}
