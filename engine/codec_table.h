// The nine MPEG-4 family codecs this program can switch between, with the
// codes an AVI header carries for each and which codecs may replace which.
#pragma once

#include <stdint.h>

typedef uint8_t CodecId;

enum : CodecId {
  NoCodec = 0,  // as a target: only probe the file
  MsMpeg4V1 = 1,
  MsMpeg4V2 = 2,
  MsMpeg4V3 = 3,
  DivxV1 = 4,
  DivxV2 = 5,
  DivxV3Low = 6,
  DivxV3Fast = 7,
  AngelPotionV1 = 8,
  AngelPotionV2 = 9,
  UnknownCodec = 10,  // a probe met a handler code outside the table
};

const int CodecCount = 11;
const int MaxOffers = 3;

// The known codecs are the ids from FirstCodec to LastCodec, in table order.
const CodecId FirstCodec = MsMpeg4V1;
const CodecId LastCodec = AngelPotionV2;

// Four bytes in file order: Bytes[0] lies at the lowest file offset.
struct FourCC {
  uint8_t Bytes[4];
};

struct CodecCodes {
  FourCC Handler;      // fccHandler of the stream header
  FourCC Compression;  // biCompression of the stream format
};

struct OfferList {
  CodecId Ids[MaxOffers];
  int Count;
};

struct CodecEntry {
  CodecId Id;               // the row's own id, which the compiler checks
  const char* DisplayName;  // UTF-8
  CodecCodes Codes;
  OfferList Offers;  // the first is preselected
  bool ListEnabled;
};

extern const CodecEntry CodecTable[CodecCount];

bool SameFourCC(const FourCC& a, const FourCC& b);

// An ASCII letter in lower case, or in upper case; any other byte as it is.
char LowerAscii(char c);
char UpperAscii(char c);

// Whether two texts are the same with ASCII letters in any case: the names
// and codes are ASCII, and whatever else a user types must match exactly.
bool SameTextIgnoringCase(const char* a, const char* b);

// One of the nine, 1 to 9.
bool IsKnownCodec(CodecId id);

// The known codec whose handler code equals `code`, else UnknownCodec.
CodecId CodecFromHandler(const FourCC& code);

// The same, with the letters of the code in any case ("MP43", "Div3"), as
// many muxers write them. Only the command line offers this; the dialog
// recognises the exact codes.
CodecId CodecFromHandlerAnyCase(const FourCC& code);

// The known codec a stream format's compression code names, in any letter
// case, else UnknownCodec. DIV3 names DivX V3 Low: DivX V3 Fast declares
// the same compression code, and only its handler code tells them apart.
// A handler code standing there names its codec too ("DIV4", which some
// writers put in the format for DivX V3 Fast).
CodecId CodecFromCompression(const FourCC& code);

// For ids 1 to 9 only.
CodecCodes CodesFor(CodecId id);
// The handler code as text ("div3").
const char* HandlerText(CodecId id);
OfferList Offers(CodecId id);
bool ListEnabled(CodecId id);

// Whether a file of codec `from` (1 to 9) may be switched to `to`: the two
// are of one family, and `to` is not `from` itself.
bool IsOffered(CodecId from, CodecId to);

// The name of the family a known codec belongs to: "MPEG-4 V1", "V2", "V3",
// each named for the Microsoft codec in it; "" for any other id.
const char* FamilyName(CodecId id);

// Whether two known codecs are of one family.
bool SameFamily(CodecId a, CodecId b);

// For ids 0 to 10.
const char* DisplayName(CodecId id);

// The first entry, in table order, whose display name equals `text` exactly.
// Answers false when no name matches.
bool CodecFromDisplayName(const char* text, CodecId* id);

// A known codec from its display name ("DivX V3 Fast") or its handler code
// ("div4"), whole, with ASCII letters in any case, as a user types it.
// Answers false for anything else.
bool CodecFromName(const char* name, CodecId* id);
