#include "codec_table.h"

#include <string.h>

#include "byte_order.h"
#include "table_rows.h"

static constexpr FourCC Code(const char (&s)[5]) {
  return {{(uint8_t)s[0], (uint8_t)s[1], (uint8_t)s[2], (uint8_t)s[3]}};
}

// A row a line, so that the table reads as one; each row's codes are those
// its own writer puts. Where other writers put other codes for the same
// codec, the command line still knows it by them: in any letter case, by
// either code. A codec known only by its code is named by it.
// clang-format off
constexpr CodecEntry CodecTable[CodecCount] = {
    {NoCodec, "", {}, NoFamily},
    // The dialog's nine. DivX V3 Fast declares the same compression code as
    // DivX V3 Low; only its handler code "div4" tells them apart.
    {MsMpeg4V1, "Microsoft MPEG4 V1", {Code("mpg4"), Code("MPG4")}, Mpeg4V1Family},
    {MsMpeg4V2, "Microsoft MPEG4 V2", {Code("mp42"), Code("MP42")}, Mpeg4V2Family},
    {MsMpeg4V3, "Microsoft MPEG4 V3", {Code("mp43"), Code("MP43")}, Mpeg4V3Family},
    {DivxV1, "DivX V1", {Code("div1"), Code("DIV1")}, Mpeg4V1Family},
    {DivxV2, "DivX V2", {Code("div2"), Code("DIV2")}, Mpeg4V2Family},
    {DivxV3Low, "DivX V3 Low", {Code("div3"), Code("DIV3")}, Mpeg4V3Family},
    {DivxV3Fast, "DivX V3 Fast", {Code("div4"), Code("DIV3")}, Mpeg4V3Family},
    {AngelPotionV1, "Angel Potion V1", {Code("ap41"), Code("AP41")}, Mpeg4V3Family},
    {AngelPotionV2, "Angel Potion V2", {Code("ap42"), Code("AP42")}, Mpeg4V2Family},
    {UnknownCodec, "Неизвестно", {}, NoFamily},
    // Microsoft's second code for its V1 codec, in files of its Windows
    // Media tools.
    {MsMpeg4V1Mp41, "MP41", {Code("mp41"), Code("MP41")}, Mpeg4V1Family},
    // The V3 stream under the codes of other builds of Microsoft's codec and
    // of DivX ;-) 3 ("Cool Codec" among them); ffmpeg's and MEncoder's
    // writers put any of them, in capitals, when asked (-vtag, -ffourcc).
    {MsMpeg4V3Mpg3, "MPG3", {Code("mpg3"), Code("MPG3")}, Mpeg4V3Family},
    {DivxV3Div5, "DIV5", {Code("div5"), Code("DIV5")}, Mpeg4V3Family},
    {DivxV3Div6, "DIV6", {Code("div6"), Code("DIV6")}, Mpeg4V3Family},
    {DivxV3Dvx3, "DVX3", {Code("dvx3"), Code("DVX3")}, Mpeg4V3Family},
    {CoolCodecCol0, "COL0", {Code("col0"), Code("COL0")}, Mpeg4V3Family},
    {CoolCodecCol1, "COL1", {Code("col1"), Code("COL1")}, Mpeg4V3Family},
    // MPEG-4 Part 2, Simple and Advanced Simple profile. Xvid's own codec
    // for Windows writes xvid/XVID; MEncoder with Xvid XVID/XVID, ffmpeg's
    // libxvid encoder xvid/xvid.
    {Xvid, "Xvid", {Code("xvid"), Code("XVID")}, Mpeg4Part2Family},
    // DivX 4 writes divx/DIVX. DivX 5 and 6 keep "divx" as the handler and
    // declare DX50 in the format, which is what tells the two apart; ffmpeg
    // with -vtag writes DIVX/DIVX or DX50/DX50, GStreamer's avimux DIVX/DIVX
    // for any MPEG-4 Part 2 stream.
    {Divx4, "DivX 4", {Code("divx"), Code("DIVX")}, Mpeg4Part2Family},
    {Divx5, "DivX 5", {Code("divx"), Code("DX50")}, Mpeg4Part2Family},
    // ffmpeg's own mpeg4 encoder, and MEncoder's, which uses it.
    {FfmpegMpeg4, "FFmpeg MPEG-4", {Code("FMP4"), Code("FMP4")}, Mpeg4Part2Family},
    // The codes Windows' own MPEG-4 Part 2 decoder takes without a map:
    // MPEG-4 Visual as ISO names it, and Microsoft's ISO MPEG-4 codec (MP4S)
    // and its version 1.1 (M4S2). ffmpeg writes each with -vtag, in both places.
    {Mpeg4Visual, "MP4V", {Code("mp4v"), Code("MP4V")}, Mpeg4Part2Family},
    {MsMpeg4Mp4s, "MP4S", {Code("mp4s"), Code("MP4S")}, Mpeg4Part2Family},
    {MsMpeg4M4s2, "M4S2", {Code("m4s2"), Code("M4S2")}, Mpeg4Part2Family},
    {ThreeIvxD4, "3ivx D4", {Code("3iv2"), Code("3IV2")}, Mpeg4Part2Family},
    // H.264 as AVI writers store it, with start codes (Annex B). ffmpeg's
    // libx264 encoder and GStreamer write H264/H264, MEncoder's x264
    // h264/h264; x264's own codec for Video for Windows x264/X264. AVC1 is
    // not of the family: its decoders on Windows take the stream without
    // start codes, as MP4 files hold it; nor is DAVC, which no Windows
    // decoder takes.
    {H264, "H.264", {Code("H264"), Code("H264")}, H264Family},
    {X264, "x264", {Code("x264"), Code("X264")}, H264Family},
};
// clang-format on

// clang-format off
constexpr FamilyRow Families[FamilyCount] = {
    {NoFamily, "", false},
    // The old ones each named for the Microsoft codec in it.
    {Mpeg4V1Family, "MPEG-4 V1", true},
    {Mpeg4V2Family, "MPEG-4 V2", true},
    {Mpeg4V3Family, "MPEG-4 V3", true},
    {Mpeg4Part2Family, "MPEG-4 Part 2", false},
    {H264Family, "H.264", false},
};
// clang-format on
static_assert(RowsInOrder(Families, FamilyCount), "each Families row stands at its own id");

// The dialog's offers, for the nine: each stays in its family and never
// names the codec itself.
struct DialogOffersRow {
  CodecId Id;
  OfferList Offers;  // the first is preselected
  bool ListEnabled;
};

// clang-format off
static constexpr DialogOffersRow DialogOffers[DialogCodecCount] = {
    {NoCodec, {{}, 0}, false},
    {MsMpeg4V1, {{DivxV1}, 1}, false},
    {MsMpeg4V2, {{DivxV2, AngelPotionV2}, 2}, true},
    {MsMpeg4V3, {{DivxV3Low, DivxV3Fast, AngelPotionV1}, 3}, true},
    {DivxV1, {{MsMpeg4V1}, 1}, false},
    {DivxV2, {{MsMpeg4V2, AngelPotionV2}, 2}, true},
    {DivxV3Low, {{MsMpeg4V3, AngelPotionV1, DivxV3Fast}, 3}, true},
    {DivxV3Fast, {{MsMpeg4V3, AngelPotionV1, DivxV3Low}, 3}, true},
    {AngelPotionV1, {{MsMpeg4V3, DivxV3Low, DivxV3Fast}, 3}, true},
    {AngelPotionV2, {{MsMpeg4V2, DivxV2}, 2}, true},
    {UnknownCodec, {{}, 0}, false},
};
// clang-format on

static constexpr bool IsNine(CodecId id) { return id >= FirstCodec && id <= LastCodec; }

// A codec's row: one of the nine or one past the dialog's table.
static constexpr bool IsCodec(int id) {
  return IsNine((CodecId)id) || (id > UnknownCodec && id < CodecCount);
}

// The dialog's part of the table is fixed: the nine stand at 1 to 9, of the
// three old families, and UnknownCodec at 10, so that every row added for
// the command line lies past what the dialog looks at; their offers name
// only the nine, of their own family. A row left out leaves the last ones
// zeroed: no name, no codes.
static constexpr bool DialogPartFixed() {
  for (int id = 0; id < CodecCount; id++) {
    const CodecEntry& row = CodecTable[id];
    if (!row.DisplayName) return false;
    bool known = IsCodec(id);
    if (known && (row.Codes.Handler.Bytes[0] == 0 || row.Family == NoFamily)) return false;
    if (IsNine((CodecId)id) != (known && Families[row.Family].Old && id < DialogCodecCount)) return false;
    if (!known && row.Family != NoFamily) return false;
  }
  for (int id = FirstCodec; id <= LastCodec; id++) {
    const OfferList& offers = DialogOffers[id].Offers;
    if (offers.Count == 0) return false;
    for (int i = 0; i < offers.Count; i++) {
      CodecId to = offers.Ids[i];
      if (!IsNine(to) || to == id || CodecTable[to].Family != CodecTable[id].Family) return false;
    }
  }
  return CodecTable[UnknownCodec].DisplayName[0] != '\0';
}
static_assert(DialogPartFixed(), "the dialog's nine at 1 to 9, UnknownCodec at 10, the rest past them");
static_assert(RowsInOrder(CodecTable, CodecCount), "each CodecTable row stands at its own id");
static_assert(RowsInOrder(DialogOffers, DialogCodecCount), "each DialogOffers row stands at its own id");

// The codes as text, made from the table when compiled.
struct CodeTexts {
  char Of[CodecCount][5];
};
static constexpr CodeTexts MakeHandlerTexts() {
  CodeTexts texts = {};
  for (int id = 0; id < CodecCount; id++) {
    for (int i = 0; i < 4; i++) texts.Of[id][i] = (char)CodecTable[id].Codes.Handler.Bytes[i];
  }
  return texts;
}
static constexpr CodeTexts Handlers = MakeHandlerTexts();

static constexpr char ConstLower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// A code in lower case as one number, to compare codes in any letter case
// at the cost of one comparison: every file's codes are looked up.
static constexpr uint32_t LowerCode(const FourCC& code) {
  uint32_t lowered = 0;
  for (int i = 0; i < 4; i++) lowered |= (uint32_t)(uint8_t)ConstLower((char)code.Bytes[i]) << (8 * i);
  return lowered;
}

// Each row's two codes so, made when compiled. Rows of no codec never
// match: a code in lower case holds no capital.
struct LowerCodes {
  uint32_t Handler[CodecCount], Compression[CodecCount];
};
static constexpr LowerCodes MakeLowerCodes() {
  LowerCodes codes = {};
  for (int id = 0; id < CodecCount; id++) {
    codes.Handler[id] = IsCodec(id) ? LowerCode(CodecTable[id].Codes.Handler) : 0x41414141;
    codes.Compression[id] = IsCodec(id) ? LowerCode(CodecTable[id].Codes.Compression) : 0x41414141;
  }
  return codes;
}
static constexpr LowerCodes Lowered = MakeLowerCodes();

// The first codec, in table order, whose code among `codes` is `code`;
// else UnknownCodec.
static constexpr CodecId FirstWith(const uint32_t (&codes)[CodecCount], uint32_t code) {
  for (int id = FirstCodec; id < CodecCount; id++) {
    if (codes[id] == code) return (CodecId)id;
  }
  return UnknownCodec;
}

// The codec a code names on its own (in a stream's format, or typed after
// --to): the first row whose compression code it is, else the first whose
// handler code it is.
static constexpr CodecId CodecOfCode(const FourCC& code) {
  uint32_t c = LowerCode(code);
  CodecId codec = FirstWith(Lowered.Compression, c);
  return codec != UnknownCodec ? codec : FirstWith(Lowered.Handler, c);
}

// The code --to takes for each codec: its handler code, unless that names
// another codec first; then its compression code.
static constexpr FourCC NameCode(int id) {
  const CodecCodes& codes = CodecTable[id].Codes;
  return CodecOfCode(codes.Handler) == id ? codes.Handler : codes.Compression;
}

// The code --to takes for each codec, as text in lower case.
static constexpr CodeTexts MakeNameCodeTexts() {
  CodeTexts texts = {};
  for (int id = 1; id < CodecCount; id++) {
    FourCC code = NameCode(id);
    for (int i = 0; i < 4; i++) texts.Of[id][i] = ConstLower((char)code.Bytes[i]);
  }
  return texts;
}
static constexpr CodeTexts NameCodes = MakeNameCodeTexts();

// Every codec is named by one of its codes, which --help lists.
static constexpr bool EveryCodecHasACode() {
  for (int id = 1; id < CodecCount; id++) {
    if (IsCodec(id) && CodecOfCode(NameCode(id)) != id) return false;
  }
  return true;
}
static_assert(EveryCodecHasACode(), "a codec whose codes both name others first can be chosen by name only");

bool SameFourCC(const FourCC& a, const FourCC& b) { return memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0; }

bool SameFourCCAnyCase(const FourCC& a, const FourCC& b) { return LowerCode(a) == LowerCode(b); }

uint32_t FourCCNumber(const FourCC& code) { return Le32(code.Bytes); }

char LowerAscii(char c) { return ConstLower(c); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

bool IsKnownCodec(CodecId id) { return IsCodec(id); }

bool IsDialogCodec(CodecId id) { return IsNine(id); }

CodecId NextCodec(CodecId id) {
  do {
    id++;
  } while (id < CodecCount && !IsKnownCodec(id));
  return id;
}

CodecId CodecFromHandler(const FourCC& code) {
  for (CodecId id = FirstCodec; id <= LastCodec; id++) {
    if (SameFourCC(CodecTable[id].Codes.Handler, code)) return id;
  }
  return UnknownCodec;
}

CodecId CodecFromHandlerAnyCase(const FourCC& code) {
  uint32_t h = LowerCode(code);
  for (CodecId id = FirstCodec; id <= LastCodec; id++) {
    if (Lowered.Handler[id] == h) return id;
  }
  return UnknownCodec;
}

CodecId CodecOfCodes(const FourCC* handler, const FourCC* compression, bool* byCompression) {
  *byCompression = false;
  CodecId codec = UnknownCodec;
  if (handler) {
    uint32_t h = LowerCode(*handler);
    for (int id = FirstCodec; compression && id < CodecCount && codec == UnknownCodec; id++) {
      if (Lowered.Handler[id] == h && Lowered.Compression[id] == LowerCode(*compression)) codec = (CodecId)id;
    }
    if (codec == UnknownCodec) codec = FirstWith(Lowered.Handler, h);
    if (codec == UnknownCodec) codec = FirstWith(Lowered.Compression, h);
  }
  if (codec != UnknownCodec || !compression) return codec;
  codec = CodecOfCode(*compression);
  *byCompression = codec != UnknownCodec;
  return codec;
}

CodecId CodecOfLoneCode(const FourCC& code) { return CodecOfCode(code); }

CodecCodes CodesFor(CodecId id) { return CodecTable[id].Codes; }

const char* HandlerText(CodecId id) { return Handlers.Of[id]; }

const char* NameCodeText(CodecId id) { return NameCodes.Of[id]; }

OfferList Offers(CodecId id) { return IsNine(id) ? DialogOffers[id].Offers : OfferList{{}, 0}; }

bool ListEnabled(CodecId id) { return IsNine(id) && DialogOffers[id].ListEnabled; }

CodecFamily FamilyOf(CodecId id) { return id < CodecCount ? CodecTable[id].Family : NoFamily; }

bool SameFamily(CodecId a, CodecId b) { return FamilyOf(a) != NoFamily && FamilyOf(a) == FamilyOf(b); }

bool IsOffered(CodecId from, CodecId to) { return from != to && SameFamily(from, to); }

bool IsOldFamily(CodecFamily family) { return family < FamilyCount && Families[family].Old; }

FamilyList FamilyOffers(CodecId id) {
  FamilyList list = {{}, 0};
  OfferList dialog = Offers(id);
  for (int i = 0; i < dialog.Count; i++) list.Ids[list.Count++] = dialog.Ids[i];
  for (CodecId other = FirstCodec; other < CodecCount; other = NextCodec(other)) {
    bool listed = false;
    for (int i = 0; i < dialog.Count; i++) listed = listed || dialog.Ids[i] == other;
    if (!listed && IsOffered(id, other)) list.Ids[list.Count++] = other;
  }
  return list;
}

const char* FamilyName(CodecFamily family) { return family < FamilyCount ? Families[family].Name : ""; }

const char* FamilyName(CodecId id) { return FamilyName(FamilyOf(id)); }

const char* DisplayName(CodecId id) { return CodecTable[id].DisplayName; }

bool CodecFromDisplayName(const char* text, CodecId* id) {
  for (int i = 0; i < DialogCodecCount; i++) {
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
  CodecId found = UnknownCodec;
  for (CodecId c = FirstCodec; c < CodecCount && found == UnknownCodec; c = NextCodec(c)) {
    if (SameTextIgnoringCase(name, DisplayName(c))) found = c;
  }
  if (found == UnknownCodec && strlen(name) == 4) {
    FourCC code;
    memcpy(code.Bytes, name, 4);
    found = CodecOfCode(code);
  }
  if (found == UnknownCodec) return false;
  *id = found;
  return true;
}
