// What the decoders' readings of a stream's first frame prove: the family
// of an old MS-MPEG4 stream, whether it plays under its codes, and whether
// codes of another family would decode it at least as well. Each reading
// below is one a real file gave libavcodec here (first_frame.h has the
// figures), or, marked so, what a Video for Windows decoder says.
#include <gtest/gtest.h>

#include <string>

#include "first_frame_verdict.h"

namespace {

const FrameReading NotAsked = {};
const FrameReading Whole = {FrameDecoded, WholeExtent};
// A Video for Windows decoder says it decoded the frame, not how far.
const FrameReading SaysDecoded = {FrameDecoded, UnknownExtent};
const FrameReading SaysFailed = {FrameNotDecoded, UnknownExtent};

FrameReading Failed(uint16_t extent) { return {FrameNotDecoded, extent}; }
FrameReading ErrorAtEnd(uint16_t extent) { return {FrameErrorAtEnd, extent}; }
FrameReading Short(uint16_t extent) { return {FrameDecoded, extent}; }

// An old MS-MPEG4 stream's first frame under codes of `codes`, read so by
// the decoder they select and by each old family's.
FirstFrame OldFrame(CodecFamily codes, FrameReading byCodes, FrameReading v1 = {}, FrameReading v2 = {},
                    FrameReading v3 = {}) {
  FirstFrame frame;
  frame.Reach = FrameRead;
  frame.Facts.Kind = OldMsMpeg4Frame;
  frame.CodesFamily = codes;
  frame.ByCodes = byCodes;
  frame.ByFamily[Mpeg4V1Family] = v1;
  frame.ByFamily[Mpeg4V2Family] = v2;
  frame.ByFamily[Mpeg4V3Family] = v3;
  return frame;
}

}  // namespace

// The codes stand unless the decoder they select does not read the frame
// whole and another family's decoder alone does. How far the codes'
// decoder reads decides nothing alone: a wrong one stumbles in the last
// row too, and a lenient one decodes without an error and leaves most of
// the bytes unread.
TEST(FamilyEvidence, TheCodesStandUnlessAnotherFamilysDecoderAloneReadsTheFrameWhole) {
  struct Case {
    const char* What;
    FirstFrame Frame;
    FamilyEvidence Evidence;
    CodecFamily Family;
    bool Plays;  // under its codes, as far as the decoders tell: decoded, and of their family
  };
  const Case cases[] = {
      {"a V2 stream under V2 codes, read whole", OldFrame(Mpeg4V2Family, Whole), CodesReadIt, Mpeg4V2Family,
       true},
      {"Video for Windows says it decoded it", OldFrame(Mpeg4V3Family, SaysDecoded), CodesReadIt,
       Mpeg4V3Family, true},
      // VLC's taller header: every decoder stumbles at the last row at best.
      {"VLC's V2 stream a row short of its header",
       OldFrame(Mpeg4V2Family, ErrorAtEnd(900), Failed(0), ErrorAtEnd(900), Failed(136)), CodesStumbleAtEnd,
       Mpeg4V2Family, true},
      // The fault this rule mends: a lenient V3 decoder, decoding without an
      // error and reading a quarter of the bytes, once named the stream.
      {"a V2 stream its decoder stumbles on at the end, which V3's decodes without an error",
       OldFrame(Mpeg4V2Family, ErrorAtEnd(975), Failed(0), ErrorAtEnd(975), Short(232)), CodesStumbleAtEnd,
       Mpeg4V2Family, true},
      {"a V2 stream under V3 codes", OldFrame(Mpeg4V3Family, Failed(509), Failed(0), Whole, Failed(509)),
       OneFamilyReadsIt, Mpeg4V2Family, false},
      // A wrong decoder stumbles in the last row too (V3's on V2 streams, up
      // to 99% of the picture): the whole reading decides.
      {"a V2 stream under V3 codes whose decoder errs in the last row",
       OldFrame(Mpeg4V3Family, ErrorAtEnd(990), Failed(0), Whole, ErrorAtEnd(990)), OneFamilyReadsIt,
       Mpeg4V2Family, false},
      {"GStreamer's V2 stream under V3 codes, which V3's decoder decodes short",
       OldFrame(Mpeg4V3Family, Short(232), Failed(0), Whole, Short(232)), OneFamilyReadsIt, Mpeg4V2Family,
       false},
      {"no decoder here takes its codes, V2's reads it whole",
       OldFrame(Mpeg4V2Family, NotAsked, Failed(0), Whole, Failed(20)), OneFamilyReadsIt, Mpeg4V2Family,
       true},
      {"decoded without an error but short, and no other family's whole",
       OldFrame(Mpeg4V3Family, Short(450), Failed(0), Failed(10), Short(450)), CodesReadItShort, NoFamily,
       true},
      {"two families' decoders read it whole", OldFrame(Mpeg4V1Family, Failed(0), Failed(0), Whole, Whole),
       SeveralFamiliesReadIt, NoFamily, false},
      {"a frame cut short: its decoder fails, none reads it",
       OldFrame(Mpeg4V3Family, Failed(30), Failed(0), Failed(0), Failed(30)), NoneReadsIt, NoFamily, false},
      {"a V2 stream a row short, under V3 codes: V2's reads only to its last row",
       OldFrame(Mpeg4V3Family, Failed(136), Failed(0), ErrorAtEnd(900), Failed(136)), NoneReadsIt, NoFamily,
       false},
      // Video for Windows: another family's decoder saying it decoded the
      // frame proves nothing, a lenient one decodes anything.
      {"Video for Windows: its codes' decoder fails, another says it decodes",
       OldFrame(Mpeg4V2Family, SaysFailed, NotAsked, SaysFailed, SaysDecoded), NoneReadsIt, NoFamily, false},
      {"no decoder asked", OldFrame(Mpeg4V3Family, NotAsked), NoDecodeEvidence, NoFamily, true},
      {"--no-decode", OldFrame(Mpeg4V3Family, {DecodeSkipped, UnknownExtent}), NoDecodeEvidence, NoFamily,
       true},
      // Codes of MPEG-4 Part 2 over an old stream: their decoder's word is
      // no old family's.
      {"an old stream under Part 2 codes that their decoder reads",
       OldFrame(Mpeg4Part2Family, Whole, Failed(0), Failed(5), Failed(2)), NoneReadsIt, NoFamily, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FamilyJudgement judged = JudgeOldFamily(c.Frame);
    EXPECT_EQ(judged.Evidence, c.Evidence);
    EXPECT_EQ(judged.Family, c.Family);
    EXPECT_EQ(StreamFamily(c.Frame), c.Family);
    EXPECT_EQ(PlaysAsDecoded(c.Frame) && StreamAllowsFamily(c.Frame, c.Frame.CodesFamily), c.Plays);
  }
}

// A write across a contradiction is made only where the decoder of the
// stream's own family reads the frame at least as well as the one its
// codes select: never where the frame's word and the decoders' disagree.
TEST(FamilyEvidence, AMendIsMadeOnlyWhereItsCodesDecodeTheFrameAtLeastAsWell) {
  struct Case {
    const char* What;
    FrameReading ByCodes, ByFamily;
    bool Mended;
  };
  const Case cases[] = {
      {"its family's decoder reads it whole, its codes' fails", Failed(0), Whole, true},
      {"both read it whole", Whole, Whole, true},
      {"its codes' decoder reads it whole, its family's fails", Whole, Failed(100), false},
      {"its family's stumbles at the last row, its codes' decodes it short", Short(232), ErrorAtEnd(900),
       true},
      {"its family's decodes it short, its codes' stumbles at the last row", ErrorAtEnd(900), Short(232),
       false},
      {"both fail, its family's further in", Failed(100), Failed(400), true},
      {"both fail, its codes' further in", Failed(400), Failed(100), false},
      {"its family's decoder not asked: the frame's word stands", Failed(0), NotAsked, true},
      {"Video for Windows: both say they decode it", SaysDecoded, SaysDecoded, true},
      {"Video for Windows: its family's says it fails", SaysDecoded, SaysFailed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FirstFrame frame;
    frame.Reach = FrameRead;
    frame.Facts.Kind = Part2Frame;
    frame.CodesFamily = Mpeg4V3Family;
    frame.ByCodes = c.ByCodes;
    frame.ByFamily[Mpeg4Part2Family] = c.ByFamily;
    EXPECT_EQ(MendDecodesAsWell(frame, Mpeg4Part2Family), c.Mended);
  }
}
