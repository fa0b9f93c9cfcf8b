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
