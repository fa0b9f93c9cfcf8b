// Fuzzes the probe and the patch over header bytes written to a scratch
// file, and checks what they may do to it:
//  - no byte outside 112-115 and 188-191 ever changes, nor the size, nor the
//    file's attributes;
//  - a patch writes, and says Done, exactly when the file held the usual
//    layout and a codec that offers the target, and then writes the
//    target's codes;
//  - a probe answers what the header says, by the rules worked out here
//    again without the engine's code.
// Both entries are fuzzed: the dialog's ProcessHeader and the command
// line's SwitchHeader, the latter with and without recognising codes in any
// letter case, and as a dry run, which never writes.
// Input: the first byte picks the target (0 probes); the second's bits say
// read-only (1), SwitchHeader (2), any case (4) and dry run (8); the rest
// is the file.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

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
  if (found.Codec != (probe.Status == Done ? probe.Codec : (CodecId)NoCodec))
    Fail("the switch read the codec wrong");
  if (probe.Status != Done) {
    if (found.Status != probe.Status || after != before) Fail("the switch read the header wrong");
    return;
  }
  if (request.Target == NoCodec || probe.Codec == request.Target) {
    if (found.Status != Done || after != before) Fail("showing or an unneeded switch wrote");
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  CodecId target = (CodecId)(data[0] % 10);
  bool readOnly = data[1] & 1;
  bool oneOpen = data[1] & 2;
  SwitchRequest request = {target, (data[1] & 4) != 0, (data[1] & 8) != 0};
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
