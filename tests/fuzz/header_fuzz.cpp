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
//  - RestoreCodes with those changes gives back the input exactly.
// Input: the first byte picks the target (0 probes); the second's bits say
// read-only (1), SwitchHeader (2), any case (4), dry run (8) and
// the walk (16); the rest is the file.
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "avi_fixture.h"
#include "faulty_files.h"
#include "header_patch.h"
#include "header_switch.h"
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
static bool OracleWalk(const Bytes& f, std::vector<OracleStream>* video) {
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
  if (!Chunks(f, at + 12, at + 8 + Le32At(f, at + 4), &lists)) return false;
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

static void CheckStreams(const std::string& path, const Bytes& before, const SwitchRequest& request) {
  HeaderFindings found;
  SwitchHeader(path.c_str(), request, &found);
  Bytes after = ReadAll(path);
  if (after.size() != before.size()) Fail("the size changed");

  std::vector<OracleStream> video;
  bool walked = OracleWalk(before, &video);
  if (walked != (found.Status == Done)) Fail("the walk and the oracle disagree on the header");
  if (!walked) {
    if (after != before) Fail("a header that could not be walked was written");
    return;
  }
  if (found.Video.size() != video.size()) Fail("the walk found other video streams");
  Bytes expected = before;
  for (size_t i = 0; i < video.size(); i++) {
    const OracleStream& s = video[i];
    const StreamCodes& codes = found.Video[i].Codes;
    if (s.HasHandler != codes.HasHandler || (s.HasHandler && s.Handler != codes.HandlerOffset) ||
        s.HasCompression != codes.HasCompression ||
        (s.HasCompression && s.Compression != codes.CompressionOffset)) {
      Fail("the walk put a stream's codes elsewhere");
    }
    CodecId codec = OracleCodec(before, s);
    if (found.Video[i].Codec != codec) Fail("the walk recognised another codec");
    // A stream of the target itself gets the table's codes too.
    bool switched = IsOffered(codec, request.Target) || codec == request.Target;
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16384) return 0;
  // The dialog's patch and --strict take the dialog's nine; a walked
  // switch any codec of the table.
  CodecId target = (CodecId)(data[0] % 10);
  CodecId anyTarget = (CodecId)(data[0] % CodecCount);
  if (anyTarget == UnknownCodec) anyTarget = NoCodec;
  bool readOnly = data[1] & 1;
  bool oneOpen = data[1] & 2;
  SwitchRequest request = {target, (data[1] & 16) == 0, (data[1] & 4) != 0, (data[1] & 8) != 0, nullptr};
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
