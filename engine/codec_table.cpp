#include "codec_table.h"

#include <string.h>

#include "table_rows.h"

static constexpr FourCC Code(const char (&s)[5]) {
  return {{(uint8_t)s[0], (uint8_t)s[1], (uint8_t)s[2], (uint8_t)s[3]}};
}

// Offers stay within three families: {1, 4}, {2, 5, 9} and {3, 6, 7, 8}.
// DivX V3 Fast declares the same compression code as DivX V3 Low; only its
// handler code "div4" tells them apart.
// A row a line, so that the table reads as one.
// clang-format off
constexpr CodecEntry CodecTable[CodecCount] = {
    {NoCodec, "", {}, {{}, 0}, false},
    {MsMpeg4V1, "Microsoft MPEG4 V1", {Code("mpg4"), Code("MPG4")}, {{DivxV1}, 1}, false},
    {MsMpeg4V2, "Microsoft MPEG4 V2", {Code("mp42"), Code("MP42")}, {{DivxV2, AngelPotionV2}, 2}, true},
    {MsMpeg4V3, "Microsoft MPEG4 V3", {Code("mp43"), Code("MP43")}, {{DivxV3Low, DivxV3Fast, AngelPotionV1}, 3}, true},
    {DivxV1, "DivX V1", {Code("div1"), Code("DIV1")}, {{MsMpeg4V1}, 1}, false},
    {DivxV2, "DivX V2", {Code("div2"), Code("DIV2")}, {{MsMpeg4V2, AngelPotionV2}, 2}, true},
    {DivxV3Low, "DivX V3 Low", {Code("div3"), Code("DIV3")}, {{MsMpeg4V3, AngelPotionV1, DivxV3Fast}, 3}, true},
    {DivxV3Fast, "DivX V3 Fast", {Code("div4"), Code("DIV3")}, {{MsMpeg4V3, AngelPotionV1, DivxV3Low}, 3}, true},
    {AngelPotionV1, "Angel Potion V1", {Code("ap41"), Code("AP41")}, {{MsMpeg4V3, DivxV3Low, DivxV3Fast}, 3}, true},
    {AngelPotionV2, "Angel Potion V2", {Code("ap42"), Code("AP42")}, {{MsMpeg4V2, DivxV2}, 2}, true},
    {UnknownCodec, "Неизвестно", {}, {{}, 0}, false},
};
// clang-format on

// A row left out leaves the last ones zeroed: no name, no codes, no offers.
static constexpr bool EveryRowFilledIn() {
  for (int id = 0; id < CodecCount; id++) {
    const CodecEntry& row = CodecTable[id];
    if (!row.DisplayName) return false;
    bool known = id >= FirstCodec && id <= LastCodec;
    if (known && (row.Offers.Count == 0 || row.Codes.Handler.Bytes[0] == 0)) return false;
  }
  return CodecTable[UnknownCodec].DisplayName[0] != '\0';
}
static_assert(EveryRowFilledIn(), "CodecTable needs a row for every CodecId");
static_assert(RowsInOrder(CodecTable, CodecCount), "each CodecTable row stands at its own id");

// The handler codes as text, made from the table when compiled.
struct HandlerTexts {
  char Of[CodecCount][5];
};
static constexpr HandlerTexts MakeHandlerTexts() {
  HandlerTexts texts = {};
  for (int id = 0; id < CodecCount; id++) {
    for (int i = 0; i < 4; i++) texts.Of[id][i] = (char)CodecTable[id].Codes.Handler.Bytes[i];
  }
  return texts;
}
static constexpr HandlerTexts Handlers = MakeHandlerTexts();

bool SameFourCC(const FourCC& a, const FourCC& b) { return memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

static bool SameIgnoringCase(const FourCC& a, const FourCC& b) {
  for (int i = 0; i < 4; i++) {
    if (LowerAscii((char)a.Bytes[i]) != LowerAscii((char)b.Bytes[i])) return false;
  }
  return true;
}

bool IsKnownCodec(CodecId id) { return id >= FirstCodec && id <= LastCodec; }

CodecId CodecFromHandler(const FourCC& code) {
  for (CodecId id = FirstCodec; id <= LastCodec; id++) {
    if (SameFourCC(CodecTable[id].Codes.Handler, code)) return id;
  }
  return UnknownCodec;
}

CodecId CodecFromHandlerAnyCase(const FourCC& code) {
  for (CodecId id = FirstCodec; id <= LastCodec; id++) {
    if (SameIgnoringCase(CodecTable[id].Codes.Handler, code)) return id;
  }
  return UnknownCodec;
}

CodecId CodecFromCompression(const FourCC& code) {
  // Table order decides between the two rows that declare DIV3.
  for (CodecId id = FirstCodec; id <= LastCodec; id++) {
    if (SameIgnoringCase(CodecTable[id].Codes.Compression, code)) return id;
  }
  return CodecFromHandlerAnyCase(code);
}

CodecCodes CodesFor(CodecId id) { return CodecTable[id].Codes; }

const char* HandlerText(CodecId id) { return Handlers.Of[id]; }

OfferList Offers(CodecId id) { return CodecTable[id].Offers; }

bool IsOffered(CodecId from, CodecId to) {
  OfferList offers = Offers(from);
  for (int i = 0; i < offers.Count; i++) {
    if (offers.Ids[i] == to) return true;
  }
  return false;
}

bool ListEnabled(CodecId id) { return CodecTable[id].ListEnabled; }

// A family is named for its Microsoft codec: that codec and the codecs it
// may become. Answers the Microsoft codec, or NoCodec for an unknown id.
static CodecId FamilyOf(CodecId id) {
  for (CodecId member = MsMpeg4V1; member <= MsMpeg4V3; member++) {
    if (IsKnownCodec(id) && (member == id || IsOffered(id, member))) return member;
  }
  return NoCodec;
}

const char* FamilyName(CodecId id) {
  static const char* const Families[] = {"MPEG-4 V1", "MPEG-4 V2", "MPEG-4 V3"};
  CodecId family = FamilyOf(id);
  return family == NoCodec ? "" : Families[family - MsMpeg4V1];
}

bool SameFamily(CodecId a, CodecId b) { return FamilyOf(a) != NoCodec && FamilyOf(a) == FamilyOf(b); }

const char* DisplayName(CodecId id) { return CodecTable[id].DisplayName; }

bool CodecFromDisplayName(const char* text, CodecId* id) {
  for (int i = 0; i < CodecCount; i++) {
    if (strcmp(CodecTable[i].DisplayName, text) == 0) {
      *id = (CodecId)i;
      return true;
    }
  }
  return false;
}

bool SameTextIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; a++, b++) {
    if (LowerAscii(*a) != LowerAscii(*b)) return false;
  }
  return *a == *b;
}

bool CodecFromName(const char* name, CodecId* id) {
  for (CodecId c = FirstCodec; c <= LastCodec; c++) {
    if (SameTextIgnoringCase(name, DisplayName(c)) || SameTextIgnoringCase(name, HandlerText(c))) {
      *id = c;
      return true;
    }
  }
  return false;
}
