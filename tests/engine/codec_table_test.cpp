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

// The dialog's rule takes a handler code as it is; --strict --any-case in
// any letter case; both only among the nine.
TEST(CodecTable, HandlerCodesOfTheNineMatchExactlyOrInAnyCase) {
  struct Case {
    const char* Code;
    CodecId Exactly, InAnyCase;
  };
  const Case cases[] = {
      {"div3", DivxV3Low, DivxV3Low},
      {"DIV3", UnknownCodec, DivxV3Low},
      {"Mp43", UnknownCodec, MsMpeg4V3},
      {"MP43", UnknownCodec, MsMpeg4V3},
      {"DIV4", UnknownCodec, DivxV3Fast},
      {"div5", UnknownCodec, UnknownCodec},  // the command line's, past the nine
      {"xvid", UnknownCodec, UnknownCodec},
      {"XVID", UnknownCodec, UnknownCodec},
      {"DX50", UnknownCodec, UnknownCodec},
      {"h264", UnknownCodec, UnknownCodec},
      {"mp4v", UnknownCodec, UnknownCodec},
      {" div", UnknownCodec, UnknownCodec},
      {"\0\0\0\0", UnknownCodec, UnknownCodec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    FourCC code;
    memcpy(code.Bytes, c.Code, 4);
    EXPECT_EQ(CodecFromHandler(code), c.Exactly);
    EXPECT_EQ(CodecFromHandlerAnyCase(code), c.InAnyCase);
  }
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

// Every codec of the table, the nine and those past them.
static std::vector<CodecId> EveryCodec() {
  std::vector<CodecId> ids;
  for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) ids.push_back(id);
  return ids;
}

static std::string CodesText(CodecId id) {
  return CodeText(CodesFor(id).Handler) + "/" + CodeText(CodesFor(id).Compression);
}

// What the rows must be, whatever rows there are: each names one codec by
// its name and by the codes a switch writes; each offers its family, and
// the rows past the nine are the command line's alone.
TEST(CodecTable, EveryRowNamesOneCodecAndOffersItsFamily) {
  std::vector<CodecId> all = EveryCodec();
  EXPECT_EQ(all.size(), size_t(CodecCount - 2)) << "every id but NoCodec and UnknownCodec";
  for (CodecId id : all) {
    SCOPED_TRACE(DisplayName(id));
    EXPECT_TRUE(IsKnownCodec(id));
    EXPECT_NE(FamilyOf(id), NoFamily);
    EXPECT_STRNE(FamilyName(id), "");

    // The codes a switch writes are read back as this codec, and no other
    // row has them, in any letter case.
    FourCC handler = CodesFor(id).Handler, compression = CodesFor(id).Compression;
    bool byCompression = true;
    EXPECT_EQ(CodecOfCodes(&handler, &compression, &byCompression), id);
    EXPECT_FALSE(byCompression);
    // Its name and its listed code name it to --to.
    CodecId named = NoCodec;
    EXPECT_TRUE(CodecFromName(DisplayName(id), &named) && named == id);
    EXPECT_TRUE(CodecFromName(NameCodeText(id), &named) && named == id) << NameCodeText(id);
    for (CodecId other : all) {
      if (other == id) continue;
      EXPECT_FALSE(SameTextIgnoringCase(CodesText(id).c_str(), CodesText(other).c_str()))
          << DisplayName(other);
      EXPECT_FALSE(SameTextIgnoringCase(DisplayName(id), DisplayName(other)));
    }

    // It may become every other codec of its family and nothing else: the
    // dialog's offers first, in their order, then the rest in table order.
    FamilyList family = FamilyOffers(id);
    std::vector<CodecId> offered(family.Ids, family.Ids + family.Count), expected = OffersOf(id);
    for (CodecId other : all) {
      if (other != id && SameFamily(id, other) && !IsOffered(id, other)) ADD_FAILURE() << DisplayName(other);
      if (other != id && SameFamily(id, other) &&
          std::find(expected.begin(), expected.end(), other) == expected.end())
        expected.push_back(other);
      EXPECT_EQ(IsOffered(id, other), IsOffered(other, id)) << DisplayName(other);
    }
    EXPECT_EQ(std::vector<int>(offered.begin(), offered.end()),
              std::vector<int>(expected.begin(), expected.end()));

    // Past the nine, the dialog neither recognises nor names nor offers it.
    if (IsDialogCodec(id)) continue;
    EXPECT_GT(id, LastCodec);
    EXPECT_EQ(CodecFromHandler(handler), UnknownCodec);
    CodecId id2 = NoCodec;
    EXPECT_FALSE(CodecFromDisplayName(DisplayName(id), &id2));
    EXPECT_EQ(Offers(id).Count, 0);
  }
  for (CodecId id = FirstCodec; id <= LastCodec; id++) {
    for (CodecId offer : OffersOf(id)) EXPECT_TRUE(IsDialogCodec(offer));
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

// A code alone (--to CODE, a stream with a format code only) is looked up
// among the compression codes first, then the handler codes. No code of the
// table tells the two orders apart: where a code is both a compression code
// and a handler code, both are of the same codec ("DIV3", "divx"). A row
// that made them differ would have to decide which it means; this fails
// then.
TEST(CodecTable, ALoneCodeNamesOneCodecWhicheverPlaceIsAskedFirst) {
  auto first = [](const std::string& code, bool handler) -> CodecId {
    for (CodecId id : EveryCodec()) {
      const FourCC& c = handler ? CodesFor(id).Handler : CodesFor(id).Compression;
      if (SameTextIgnoringCase(CodeText(c).c_str(), code.c_str())) return id;
    }
    return UnknownCodec;
  };
  for (CodecId id : EveryCodec()) {
    for (const FourCC& c : {CodesFor(id).Handler, CodesFor(id).Compression}) {
      std::string code = CodeText(c);
      SCOPED_TRACE(code);
      CodecId compressionFirst = first(code, false) != UnknownCodec ? first(code, false) : first(code, true);
      CodecId handlerFirst = first(code, true) != UnknownCodec ? first(code, true) : first(code, false);
      EXPECT_EQ(compressionFirst, handlerFirst);
      CodecId named = UnknownCodec;
      EXPECT_TRUE(CodecFromName(code.c_str(), &named));
      EXPECT_EQ(named, compressionFirst);
    }
  }
}
