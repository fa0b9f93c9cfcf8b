// Every codec this program knows, with the codes an AVI header carries for
// it and the family of codecs it may be switched among. The dialog knows
// the nine of 1999-2001 (ids 1 to 9) and nothing past them; the command
// line knows every row: further codes of the nine's three families, and the
// codecs of MPEG-4 Part 2 and H.264 that today's writers put.
#pragma once

#include <stdint.h>

typedef uint8_t CodecId;

enum : CodecId {
  NoCodec = 0,  // as a target: only probe the file
  // The dialog's nine, in the order of its table.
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
  // The command line's codecs, past the dialog's table, so that none of the
  // dialog's lookups ever reaches them (codec_table.cpp checks that).
  MsMpeg4V1Mp41 = 11,
  MsMpeg4V3Mpg3,
  DivxV3Div5,
  DivxV3Div6,
  DivxV3Dvx3,
  CoolCodecCol0,
  CoolCodecCol1,
  Xvid,
  Divx4,
  Divx5,
  FfmpegMpeg4,
  Mpeg4Visual,
  MsMpeg4Mp4s,
  MsMpeg4M4s2,
  ThreeIvxD4,
  H264,
  X264,
  CodecCount
};

// The dialog's table: NoCodec, the nine, UnknownCodec.
const int DialogCodecCount = UnknownCodec + 1;
const int MaxOffers = 3;

// The nine are the ids from FirstCodec to LastCodec, in table order.
const CodecId FirstCodec = MsMpeg4V1;
const CodecId LastCodec = AngelPotionV2;

// A family: the codes under which one bitstream is stored, so that any of
// its decoders takes a file of any of them. A switch stays in its family.
enum CodecFamily : uint8_t {
  NoFamily,
  Mpeg4V1Family,
  Mpeg4V2Family,
  Mpeg4V3Family,
  Mpeg4Part2Family,
  H264Family,
  FamilyCount
};

// Four bytes in file order: Bytes[0] lies at the lowest file offset.
struct FourCC {
  uint8_t Bytes[4];
};

// A code as the number Windows, libavformat and the RIFF format keep it:
// the first character in the lowest byte.
uint32_t FourCCNumber(const FourCC& code);

// What is known of a family: its name, and whether it is one of the three
// old MS-MPEG4 families, whose streams carry no start code, so that their
// bytes tell only that they are one of the three (the dialog's nine are all
// of them).
struct FamilyRow {
  CodecFamily Id;  // the row's own id, which the compiler checks
  const char* Name;
  bool Old;
};

extern const FamilyRow Families[FamilyCount];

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
  CodecCodes Codes;         // as the codec's own writer puts them
  CodecFamily Family;
};

extern const CodecEntry CodecTable[CodecCount];

bool SameFourCC(const FourCC& a, const FourCC& b);
// The same with ASCII letters in any case ("DX50" and "dx50").
bool SameFourCCAnyCase(const FourCC& a, const FourCC& b);

// An ASCII letter in lower case, or in upper case; any other byte as it is.
char LowerAscii(char c);
char UpperAscii(char c);

// Whether two texts are the same with ASCII letters in any case: the names
// and codes are ASCII, and whatever else a user types must match exactly.
bool SameTextIgnoringCase(const char* a, const char* b);

// Any codec of the table: the nine, and the command line's further ones.
bool IsKnownCodec(CodecId id);

// One of the dialog's nine, 1 to 9.
bool IsDialogCodec(CodecId id);

// The codecs one after another, from FirstCodec: the next known codec after
// `id`, or CodecCount after the last.
CodecId NextCodec(CodecId id);

// The one of the nine whose handler code equals `code`, else UnknownCodec:
// the dialog's rule.
CodecId CodecFromHandler(const FourCC& code);

// The same, with the letters of the code in any case ("MP43", "Div3"):
// --strict --any-case, which keeps to the nine.
CodecId CodecFromHandlerAnyCase(const FourCC& code);

// The codec a stream's codes declare, as the command line reads them, in
// any letter case: the codec both codes are the codes of; else the one
// whose handler code the handler is; else the one whose format code it is
// (a writer that puts one code in both places, as ffmpeg's -vtag does);
// else, where the handler names none (VLC writes it byte-reversed, "3VID",
// some writers leave zeros) or is missing, the one the compression code
// names on its own: the first row whose compression code it is (DIV3 is
// DivX V3 Low: DivX V3 Fast declares the same, and only its handler tells
// them apart), else the first whose handler code it is ("DIV4"), and then
// `byCompression` says so. UnknownCodec where neither names one.
CodecId CodecOfCodes(const FourCC* handler, const FourCC* compression, bool* byCompression);

// The codec a code names on its own, as a stream format's compression code
// or typed after --to, in any letter case: the first row whose compression
// code it is, else the first whose handler code it is; UnknownCodec where
// it is neither.
CodecId CodecOfLoneCode(const FourCC& code);

// For known codecs only.
CodecCodes CodesFor(CodecId id);
// The handler code as text ("div3").
const char* HandlerText(CodecId id);
// The code that names the codec to --to, as text in lower case, as lists
// show it: its handler code, unless another codec's codes claim that first
// ("divx" is DivX 4's; DivX 5 is "dx50").
const char* NameCodeText(CodecId id);

// The dialog's offers and whether its list is enabled, for the nine.
OfferList Offers(CodecId id);
bool ListEnabled(CodecId id);

// Whether a file of codec `from` may be switched to `to`: the two are of
// one family, and `to` is not `from` itself.
bool IsOffered(CodecId from, CodecId to);

// The codecs a known codec may become, as the command line lists them: for
// one of the nine, the dialog's offers first, in their order; then every
// other codec of its family, in table order.
struct FamilyList {
  CodecId Ids[CodecCount];
  int Count;
};
FamilyList FamilyOffers(CodecId id);

CodecFamily FamilyOf(CodecId id);
// "MPEG-4 V1", "MPEG-4 V2", "MPEG-4 V3" (each named for the Microsoft codec
// in it), "MPEG-4 Part 2", "H.264"; "" for no family.
const char* FamilyName(CodecFamily family);
const char* FamilyName(CodecId id);

// Whether two known codecs are of one family.
bool SameFamily(CodecId a, CodecId b);

// One of the three old MS-MPEG4 families (FamilyRow::Old).
bool IsOldFamily(CodecFamily family);

// For any id of the table.
const char* DisplayName(CodecId id);

// The first entry of the dialog's table, in table order, whose display name
// equals `text` exactly. Answers false when no name matches.
bool CodecFromDisplayName(const char* text, CodecId* id);

// A known codec from its display name ("DivX V3 Fast") or any of its codes
// ("div4", "DX50"), whole, with ASCII letters in any case, as a user types
// it: a name first, then a compression code, then a handler code, each in
// table order. Answers false for anything else.
bool CodecFromName(const char* name, CodecId* id);
