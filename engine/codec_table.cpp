#include "codec_table.h"

#include <string.h>

#define CODE(s) {{(uint8_t)s[0], (uint8_t)s[1], (uint8_t)s[2], (uint8_t)s[3]}}

// Offers stay within three families: {1, 4}, {2, 5, 9} and {3, 6, 7, 8}.
// DivX V3 Fast declares the same compression code as DivX V3 Low; only its
// handler code "div4" tells them apart.
const CodecEntry CodecTable[CodecCount] = {
    {"", {}, {{}, 0}, false},
    {"Microsoft MPEG4 V1", {CODE("mpg4"), CODE("MPG4")}, {{DivxV1}, 1}, false},
    {"Microsoft MPEG4 V2", {CODE("mp42"), CODE("MP42")}, {{DivxV2, AngelPotionV2}, 2}, true},
    {"Microsoft MPEG4 V3", {CODE("mp43"), CODE("MP43")}, {{DivxV3Low, DivxV3Fast, AngelPotionV1}, 3}, true},
    {"DivX V1", {CODE("div1"), CODE("DIV1")}, {{MsMpeg4V1}, 1}, false},
    {"DivX V2", {CODE("div2"), CODE("DIV2")}, {{MsMpeg4V2, AngelPotionV2}, 2}, true},
    {"DivX V3 Low", {CODE("div3"), CODE("DIV3")}, {{MsMpeg4V3, AngelPotionV1, DivxV3Fast}, 3}, true},
    {"DivX V3 Fast", {CODE("div4"), CODE("DIV3")}, {{MsMpeg4V3, AngelPotionV1, DivxV3Low}, 3}, true},
    {"Angel Potion V1", {CODE("ap41"), CODE("AP41")}, {{MsMpeg4V3, DivxV3Low, DivxV3Fast}, 3}, true},
    {"Angel Potion V2", {CODE("ap42"), CODE("AP42")}, {{MsMpeg4V2, DivxV2}, 2}, true},
    {"Неизвестно", {}, {{}, 0}, false},
};

bool SameFourCC(const FourCC& a, const FourCC& b) {
  return memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
}

CodecId CodecFromHandler(const FourCC& code) {
  for (CodecId id = MsMpeg4V1; id <= AngelPotionV2; id++) {
    if (SameFourCC(CodecTable[id].Codes.Handler, code)) return id;
  }
  return UnknownCodec;
}

CodecCodes CodesFor(CodecId id) { return CodecTable[id].Codes; }

OfferList Offers(CodecId id) { return CodecTable[id].Offers; }

bool ListEnabled(CodecId id) { return CodecTable[id].ListEnabled; }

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
