// How far a libavcodec decoder read a frame, from the lines its log gave
// for real files here (the MS-MPEG4 decoders of FFmpeg 5.1; H.264's as it
// words its errors).
#include <gtest/gtest.h>

#include <vector>

#include "libavcodec_log.h"

// Checks ReadingFromLog against logs a libavcodec decoder wrote. Each case feeds its lines into a
// fresh DecodeLog through NoteLogLine, then asks for the reading with the decode's result, the
// picture's size and the frame's byte count. Both the outcome and the extent are compared.
TEST(LibavcodecLog, SaysHowFarTheDecoderReadTheFrame) {
  // One decode: its log lines in the order written, whether a frame came out, the picture's size
  // as given (a negative height included) and the frame's length in bytes.
  struct Case {
    const char* What;
    std::vector<const char*> Lines;
    bool Decoded;  // the decode gave a frame
    int32_t Width, Height;
    uint32_t Bytes;
    FrameReading Reading;
  };
  // Where an error names a macroblock, the expected extent is the share of macroblocks before it,
  // in thousandths. MB 61 at 176x160 is x 1, y 5, so 5 * 11 + 1 = 56 of 110, giving 509. H.264's
  // MB 3 4 at 160x128 is 43 of 80, giving 537.
  const Case cases[] = {
      {"read whole, nothing said", {}, true, 176, 160, 8382, {FrameDecoded, WholeExtent}},
      // 176x160: 11 macroblocks a row, 10 rows; N = x + y * 12.
      {"VLC's taller header: an error at the start of the last row (99 of 110)",
       {"cbpy vlc invalid at 0 9\n", "Error at MB: 108\n"},
       false,
       176,
       160,
       7799,
       {FrameErrorAtEnd, 900}},
      {"the wrong family's decoder, half way",
       {"ac-tex damaged at 1 5\n", "\n", "error while decoding block: 1 x 5 (0)\n", "Error at MB: 61\n",
        "I-frame too long, ignoring ext header\n"},
       false,
       176,
       160,
       8382,
       {FrameNotDecoded, 509}},
      {"only the first error counts",
       {"Error at MB: 13\n", "Error at MB: 108\n"},
       false,
       176,
       160,
       8382,
       {FrameNotDecoded, 109}},
      {"a top-down picture's height", {"Error at MB: 108\n"}, false, 176, -160, 8382, {FrameErrorAtEnd, 900}},
      {"decoded, but most of the bytes left unread",
       {"discarding 22640 junk bits at end, next would be F064B0\n",
        "I-frame too long, ignoring ext header\n"},
       true,
       160,
       120,
       3683,
       {FrameDecoded, 231}},
      {"decoded, but past the frame's end",
       {"overreading 12 bits\n"},
       true,
       160,
       120,
       645,
       {FrameDecoded, 1003}},
      {"H.264's words",
       {"error while decoding MB 3 4, bytestream 37\n"},
       false,
       160,
       128,
       900,
       {FrameNotDecoded, 537}},
      {"the picture header refused: nothing says where",
       {"invalid startcode\n", "header damaged\n"},
       false,
       176,
       160,
       8382,
       {FrameNotDecoded, UnknownExtent}},
      {"a place past the picture says nothing",
       {"Error at MB: 5000\n"},
       false,
       176,
       160,
       8382,
       {FrameNotDecoded, UnknownExtent}},
      {"one row of macroblocks: an error there is no error at the end",
       {"Error at MB: 3\n"},
       false,
       160,
       16,
       100,
       {FrameNotDecoded, 300}},
      {"an error said of a frame that came out concealed",
       {"Error at MB: 61\n"},
       true,
       176,
       160,
       8382,
       {FrameNotDecoded, 509}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // A new log for each case, so an error noted for one case cannot become the first error of the
    // next.
    DecodeLog log;
    for (const char* line : c.Lines) NoteLogLine(line, &log);
    FrameReading r = ReadingFromLog(c.Decoded, log, c.Width, c.Height, c.Bytes);
    // EXPECT rather than ASSERT, so one failing case still lets the rest run.
    EXPECT_EQ(r.Outcome, c.Reading.Outcome);
    EXPECT_EQ(r.Extent, c.Reading.Extent);
  }
}
