#include "codec_table.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "avi_fixture.h"
#include "test_files.h"

static std::vector<CodecId> OffersOf(CodecId id) {
  OfferList offers = Offers(id);
  return std::vector<CodecId>(offers.Ids, offers.Ids + offers.Count);
}

struct KnownCodec {
  CodecId Id;
  const char* Name;
  const char* Handler;
  const char* Compression;
  std::vector<CodecId> Offers;
  bool ListEnabled;
};

static const KnownCodec Known[] = {
    {MsMpeg4V1, "Microsoft MPEG4 V1", "mpg4", "MPG4", {DivxV1}, false},
    {MsMpeg4V2, "Microsoft MPEG4 V2", "mp42", "MP42", {DivxV2, AngelPotionV2}, true},
    {MsMpeg4V3, "Microsoft MPEG4 V3", "mp43", "MP43", {DivxV3Low, DivxV3Fast, AngelPotionV1}, true},
    {DivxV1, "DivX V1", "div1", "DIV1", {MsMpeg4V1}, false},
    {DivxV2, "DivX V2", "div2", "DIV2", {MsMpeg4V2, AngelPotionV2}, true},
    {DivxV3Low, "DivX V3 Low", "div3", "DIV3", {MsMpeg4V3, AngelPotionV1, DivxV3Fast}, true},
    // Shares its compression code with DivX V3 Low; the handler tells them apart.
    {DivxV3Fast, "DivX V3 Fast", "div4", "DIV3", {MsMpeg4V3, AngelPotionV1, DivxV3Low}, true},
    {AngelPotionV1, "Angel Potion V1", "ap41", "AP41", {MsMpeg4V3, DivxV3Low, DivxV3Fast}, true},
    {AngelPotionV2, "Angel Potion V2", "ap42", "AP42", {MsMpeg4V2, DivxV2}, true},
};

TEST(CodecTable, EveryKnownCodecHasItsNameCodesAndOffers) {
  for (const KnownCodec& c : Known) {
    SCOPED_TRACE(c.Name);
    EXPECT_STREQ(DisplayName(c.Id), c.Name);
    EXPECT_EQ(CodeText(CodesFor(c.Id).Handler), c.Handler);
    EXPECT_EQ(CodeText(CodesFor(c.Id).Compression), c.Compression);
    EXPECT_EQ(OffersOf(c.Id), c.Offers);
    EXPECT_EQ(ListEnabled(c.Id), c.ListEnabled);

    EXPECT_EQ(CodecFromHandler(CodesFor(c.Id).Handler), c.Id);
    CodecId found = NoCodec;
    ASSERT_TRUE(CodecFromDisplayName(c.Name, &found));
    EXPECT_EQ(found, c.Id);
  }
}

TEST(CodecTable, OffersStayInTheFamilyAndCanBeUndone) {
  for (const KnownCodec& c : Known) {
    for (CodecId target : c.Offers) {
      SCOPED_TRACE(std::string(c.Name) + " -> " + DisplayName(target));
      EXPECT_NE(target, c.Id);
      std::vector<CodecId> back = OffersOf(target);
      EXPECT_NE(std::find(back.begin(), back.end(), c.Id), back.end());
    }
  }
}

TEST(CodecTable, HandlerCodesMatchExactlyAndCaseSensitively) {
  const char* unknown[] = {"DIV3", "MP43", "DIV4", "Div3", "div5", "xvid", "mp4v", " div"};
  for (const char* code : unknown) {
    FourCC c;
    memcpy(c.Bytes, code, 4);
    EXPECT_EQ(CodecFromHandler(c), UnknownCodec) << code;
  }
  FourCC zeros = {{0, 0, 0, 0}};
  EXPECT_EQ(CodecFromHandler(zeros), UnknownCodec);
}

TEST(CodecTable, DisplayNamesMatchWholeAndCaseSensitively) {
  CodecId id = AngelPotionV2;
  ASSERT_TRUE(CodecFromDisplayName("", &id));
  EXPECT_EQ(id, NoCodec);
  ASSERT_TRUE(CodecFromDisplayName(U8("Неизвестно").c_str(), &id));
  EXPECT_EQ(id, UnknownCodec);
  EXPECT_STREQ(DisplayName(UnknownCodec), U8("Неизвестно").c_str());  // UTF-8

  const char* nothing[] = {"divx v1", "DIVX V1", "DivX V1 ", " DivX V1", "DivX", "DivX V3"};
  for (const char* text : nothing) {
    id = AngelPotionV2;
    EXPECT_FALSE(CodecFromDisplayName(text, &id)) << text;
    EXPECT_EQ(id, AngelPotionV2);
  }
}

// The command line's codecs: each with its own writer's codes and its
// family, past the dialog's table.
struct FamilyCodec {
  CodecId Id;
  const char* Name;
  const char* Handler;
  const char* Compression;
  const char* Family;
};

static const FamilyCodec Further[] = {
    {MsMpeg4V1Mp41, "MP41", "mp41", "MP41", "MPEG-4 V1"},
    {MsMpeg4V3Mpg3, "MPG3", "mpg3", "MPG3", "MPEG-4 V3"},
    {DivxV3Div5, "DIV5", "div5", "DIV5", "MPEG-4 V3"},
    {DivxV3Div6, "DIV6", "div6", "DIV6", "MPEG-4 V3"},
    {DivxV3Dvx3, "DVX3", "dvx3", "DVX3", "MPEG-4 V3"},
    {CoolCodecCol0, "COL0", "col0", "COL0", "MPEG-4 V3"},
    {CoolCodecCol1, "COL1", "col1", "COL1", "MPEG-4 V3"},
    {Xvid, "Xvid", "xvid", "XVID", "MPEG-4 Part 2"},
    {Divx4, "DivX 4", "divx", "DIVX", "MPEG-4 Part 2"},
    {Divx5, "DivX 5", "divx", "DX50", "MPEG-4 Part 2"},
    {FfmpegMpeg4, "FFmpeg MPEG-4", "FMP4", "FMP4", "MPEG-4 Part 2"},
    {Mpeg4Visual, "MP4V", "mp4v", "MP4V", "MPEG-4 Part 2"},
    {MsMpeg4Mp4s, "MP4S", "mp4s", "MP4S", "MPEG-4 Part 2"},
    {MsMpeg4M4s2, "M4S2", "m4s2", "M4S2", "MPEG-4 Part 2"},
    {ThreeIvxD4, "3ivx D4", "3iv2", "3IV2", "MPEG-4 Part 2"},
    {H264, "H.264", "H264", "H264", "H.264"},
    {X264, "x264", "x264", "X264", "H.264"},
};

TEST(CodecTable, FurtherCodecsAreTheCommandLinesAndNeverTheDialogs) {
  for (const FamilyCodec& c : Further) {
    SCOPED_TRACE(c.Name);
    EXPECT_STREQ(DisplayName(c.Id), c.Name);
    EXPECT_EQ(CodeText(CodesFor(c.Id).Handler), c.Handler);
    EXPECT_EQ(CodeText(CodesFor(c.Id).Compression), c.Compression);
    EXPECT_STREQ(FamilyName(c.Id), c.Family);
    EXPECT_TRUE(IsKnownCodec(c.Id));
    EXPECT_FALSE(IsDialogCodec(c.Id));
    // The dialog neither recognises nor names it, nor offers it.
    EXPECT_EQ(CodecFromHandler(CodesFor(c.Id).Handler), UnknownCodec);
    CodecId id = NoCodec;
    EXPECT_FALSE(CodecFromDisplayName(c.Name, &id));
    EXPECT_EQ(Offers(c.Id).Count, 0);
  }
  for (const KnownCodec& nine : Known) {
    for (int i = 0; i < Offers(nine.Id).Count; i++) EXPECT_TRUE(IsDialogCodec(Offers(nine.Id).Ids[i]));
  }
}

static FourCC Four(const char* text) {
  FourCC code;
  memcpy(code.Bytes, text, 4);
  return code;
}

// How the command line reads a stream's two codes, in any letter case.
TEST(CodecTable, BothCodesDecideWhereAHandlerCodeIsShared) {
  struct Case {
    const char* Handler;  // null: none
    const char* Compression;
    CodecId Codec;
    bool ByCompression;  // the compression code alone told it
  };
  const Case cases[] = {
      {"divx", "DX50", Divx5, false},        // DivX 5's own writer
      {"divx", "DIVX", Divx4, false},        // DivX 4's
      {"DIVX", "DIVX", Divx4, false},        // ffmpeg -vtag DIVX
      {"DX50", "DX50", Divx5, false},        // ffmpeg -vtag DX50: the handler is a format code
      {"divx", "XVID", Divx4, false},        // a handler alone decides, the first in table order
      {"xvid", "xvid", Xvid, false},         // ffmpeg's libxvid
      {"FMP4", "FMP4", FfmpegMpeg4, false},  // ffmpeg's mpeg4
      {"H264", "H264", H264, false},         // libx264 through ffmpeg
      {"x264", "X264", X264, false},         // x264vfw
      {"div3", "DIV3", DivxV3Low, false},    // the nine as the dialog reads them
      {"DIV3", "DIV3", DivxV3Low, false},    // in capitals
      {"div4", "DIV3", DivxV3Fast, false},   // the handler decides
      {"mp43", "DIV3", MsMpeg4V3, false},
      {"avc1", "AVC1", UnknownCodec, false},  // not of the H.264 family: its decoders want no start codes
      {"DAVC", "DAVC", UnknownCodec, false},
      // A handler that names none (VLC's, byte-reversed): the compression
      // code on its own, the first row whose compression code it is, else
      // whose handler code.
      {"3VID", "DIV3", DivxV3Low, true},
      {"\0\0\0\0", "DX50", Divx5, true},
      {nullptr, "DX50", Divx5, true},
      {"3VID", "DIV4", DivxV3Fast, true},
      {"3VID", "avc1", UnknownCodec, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Handler ? c.Handler : "(none)") + "/" + c.Compression);
    FourCC handler = c.Handler ? Four(c.Handler) : FourCC{}, compression = Four(c.Compression);
    bool byCompression = !c.ByCompression;
    EXPECT_EQ(CodecOfCodes(c.Handler ? &handler : nullptr, &compression, &byCompression), c.Codec);
    EXPECT_EQ(byCompression, c.ByCompression);
  }
}

TEST(CodecTable, ANameOrAnyCodeNamesACodec) {
  struct Case {
    const char* Typed;
    CodecId Codec;
    const char* Listed;  // the code lists give it, or null
  };
  const Case cases[] = {
      {"dx50", Divx5, "dx50"},
      {"DX50", Divx5, "dx50"},
      {"DivX 5", Divx5, "dx50"},
      {"divx", Divx4, "divx"},
      {"XVID", Xvid, "xvid"},
      {"x264", X264, "x264"},
      {"h264", H264, "h264"},
      {"H.264", H264, "h264"},
      {"fmp4", FfmpegMpeg4, "fmp4"},
      {"div3", DivxV3Low, "div3"},
      {"DIV3", DivxV3Low, "div3"},
      {"div4", DivxV3Fast, "div4"},
      {"mp41", MsMpeg4V1Mp41, "mp41"},
      {"col1", CoolCodecCol1, "col1"},
      {"divx", Divx4, "divx"},
      {"avc1", UnknownCodec, nullptr},
      {"DivX V", UnknownCodec, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    CodecId id = NoCodec;
    EXPECT_EQ(CodecFromName(c.Typed, &id), c.Codec != UnknownCodec);
    if (c.Codec == UnknownCodec) continue;
    EXPECT_EQ(id, c.Codec);
    EXPECT_STREQ(NameCodeText(id), c.Listed);
  }
}

// The command line offers a codec the rest of its family: the dialog's
// offers first, in their order, then the others in table order.
TEST(CodecTable, FamilyOffersGoTheDialogsFirst) {
  auto offers = [](CodecId id) {
    FamilyList list = FamilyOffers(id);
    return std::vector<CodecId>(list.Ids, list.Ids + list.Count);
  };
  EXPECT_EQ(offers(DivxV3Low),
            (std::vector<CodecId>{MsMpeg4V3, AngelPotionV1, DivxV3Fast, MsMpeg4V3Mpg3, DivxV3Div5, DivxV3Div6,
                                  DivxV3Dvx3, CoolCodecCol0, CoolCodecCol1}));
  EXPECT_EQ(offers(MsMpeg4V1Mp41), (std::vector<CodecId>{MsMpeg4V1, DivxV1}));
  EXPECT_EQ(offers(H264), (std::vector<CodecId>{X264}));
  EXPECT_EQ(offers(Divx5), (std::vector<CodecId>{Xvid, Divx4, FfmpegMpeg4, Mpeg4Visual, MsMpeg4Mp4s,
                                                 MsMpeg4M4s2, ThreeIvxD4}));
  EXPECT_FALSE(IsOffered(Xvid, DivxV3Low));
  EXPECT_FALSE(IsOffered(H264, Xvid));
}
