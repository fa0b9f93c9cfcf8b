// The one decision of the dialog's patch and of --strict: the codes at 112
// and 188 are written only in a header of the usual layout that declares a
// codec of the target's family, as read within the same open. Each case runs
// through the decision itself and through both policies over it.
#include "fixed_offsets.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_printers.h"
#include "header_patch.h"
#include "header_switch.h"
#include "test_files.h"

struct FixedCase {
  const char* What;
  Bytes File;
  bool AnyCase;
  HeaderStatus Status;  // of the decision, and of --strict
  StreamVerdict Verdict;
  CodecId Codec;  // as read; NoCodec when the handler code was not reached
  // The first stream is audio: --strict, which looks at its type, says so
  // (FirstStreamNotVideo) and reads no codes.
  bool AudioFirst = false;
};

TEST(FixedOffsets, WritesOnlyAUsualHeaderOfTheTargetsFamily) {
  Bytes usual = AviHeader("div3", "DIV3");
  const FixedCase cases[] = {
      {"stream header of 56 bytes", usual, false, Done, StreamToWrite, DivxV3Low},
      {"file of 192 bytes", Prefix(usual, 192), false, Done, StreamToWrite, DivxV3Low},
      {"upper case, recognised in any case", AviHeader("DIV3", "DIV3"), true, Done, StreamToWrite, DivxV3Low},
      // 188 lies in biHeight here; writing there would ruin the picture size.
      {"stream header of 64 bytes", AviHeaderLaidOut("vids", 64, "div3", "DIV3"), false, NotWritten,
       StreamUnusualLayout, DivxV3Low},
      // The format's id where a 56-byte header would end it, but the header
      // says 64 bytes: 188 is still biHeight.
      {"stream header of 64 bytes, \"strf\" at 164 within it",
       With(AviHeaderLaidOut("vids", 64, "div3", "DIV3"), 164, "strf"), false, NotWritten,
       StreamUnusualLayout, DivxV3Low},
      // biCompression stands at 180 here; only half of the switch would land.
      {"stream header of 48 bytes", AviHeaderLaidOut("vids", 48, "div3", "DIV3"), false, NotWritten,
       StreamUnusualLayout, DivxV3Low},
      {"no stream header chunk", With(usual, 100, "JUNK"), false, NotWritten, StreamUnusualLayout, DivxV3Low},
      {"no stream format chunk", With(usual, 164, "JUNK"), false, NotWritten, StreamUnusualLayout, DivxV3Low},
      {"\"strd\" where the format stands", With(usual, 164, "strd"), false, NotWritten, StreamUnusualLayout,
       DivxV3Low},
      {"audio first stream", AviHeaderLaidOut("auds", 56, "div3", "DIV3"), false, NotWritten,
       StreamUnusualLayout, DivxV3Low, true},
      {"file of 150 bytes", Prefix(usual, 150), false, NotWritten, StreamUnusualLayout, DivxV3Low},
      {"file of 191 bytes", Prefix(usual, 191), false, NotWritten, StreamUnusualLayout, DivxV3Low},
      // As if the file was replaced after the dialog's probe.
      {"another family", AviHeader("mp42", "MP42"), false, Done, StreamRefused, MsMpeg4V2},
      {"the target itself", AviHeader("mp43", "MP43"), false, Done, StreamAlready, MsMpeg4V3},
      {"an unknown codec", AviHeader("XVID", "XVID"), false, Done, StreamUnknown, UnknownCodec},
      {"upper case, exact", AviHeader("DIV3", "DIV3"), false, Done, StreamUnknown, UnknownCodec},
      {"not RIFF", BytesOf("plain text, replaced meanwhile", 400), false, NotAvi, StreamShown, NoCodec},
      {"100 bytes", Prefix(usual, 100), false, CannotRead, StreamShown, NoCodec},
      {"empty", {}, false, CannotRead, StreamShown, NoCodec},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.What);
    bool writes = c.Verdict == StreamToWrite;
    Bytes written = writes ? With(With(c.File, 112, "mp43"), 188, "MP43") : c.File;
    std::string path = MakeFile("fixed.avi", c.File);

    FileHandle file = Files->Open(path.c_str(), ReadOnly);
    FixedOffsetsFindings decided;
    DecideAtFixedOffsets(file, {{MsMpeg4V3, nullptr}, c.AnyCase, false}, &decided);
    Files->Close(file);
    EXPECT_EQ(decided.Status, c.Status);
    EXPECT_EQ(decided.Stream.Codes.HasHandler, c.Codec != NoCodec);
    if (c.Codec != NoCodec) {
      EXPECT_EQ(decided.Stream.Codec, c.Codec);
      EXPECT_EQ(decided.Stream.Verdict, c.Verdict);
    }
    EXPECT_EQ(decided.ChangeCount, writes ? 2 : 0);

    // --strict reports the decision as it is.
    HeaderFindings strict;
    SwitchHeader(path.c_str(), SwitchRequest{MsMpeg4V3, true, c.AnyCase, false, nullptr, nullptr}, &strict);
    EXPECT_EQ(strict.Status, c.AudioFirst ? FirstStreamNotVideo : c.Status);
    ASSERT_EQ(strict.Video.size(), c.Codec != NoCodec && !c.AudioFirst ? 1u : 0u);
    if (!strict.Video.empty()) {
      EXPECT_EQ(strict.Video[0].Verdict, c.Verdict);
    }
    EXPECT_EQ(ReadAll(path), written);
    if (c.AnyCase) continue;  // the dialog recognises exact codes only

    // The dialog writes or says NotWritten; the codec is the one it read.
    MakeFile("fixed.avi", c.File);
    HeaderOutcome = {Done, AngelPotionV2};
    ProcessHeader(path.c_str(), MsMpeg4V3);
    EXPECT_EQ(HeaderOutcome.Status, writes ? Done : NotWritten);
    EXPECT_EQ(HeaderOutcome.Codec, c.Codec != NoCodec ? c.Codec : (CodecId)AngelPotionV2);
    EXPECT_EQ(ReadAll(path), written);
  }
}
