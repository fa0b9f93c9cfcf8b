// The decoders of this Windows, asked of each of its four ways of decoding
// video. Every library is loaded when first needed, so that the program
// loads on any Windows from XP on (Media Foundation came with Vista, its
// MFTEnumEx with 7) and a run that never asks pays nothing at its start.
#include <windows.h>

#include <mfapi.h>
#include <mfidl.h>
#include <mftransform.h>
#include <oleauto.h>
#include <strmif.h>
#include <vfw.h>

#include <dmoreg.h>
#include <mediaobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "decoders.h"
#include "wide_strings.h"

namespace {

// The GUIDs asked for, as the platform's headers give them.
const GUID VideoMajorType = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const GUID FilterMapper2Class = {
    0xcda42200, 0xbd88, 0x11d0, {0xbd, 0x4e, 0x00, 0xa0, 0xc9, 0x11, 0xce, 0x86}};
const GUID FilterMapper2Interface = {
    0xb79bb0b0, 0x33c1, 0x11d1, {0xab, 0xe1, 0x00, 0xa0, 0xc9, 0x05, 0xf3, 0x75}};
const GUID PropertyBagInterface = {
    0x55272a00, 0x42cb, 0x11ce, {0x81, 0x35, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};
const GUID DmoVideoDecoders = {0x4a69b442, 0x28be, 0x4991, {0x96, 0x9c, 0xb5, 0x00, 0xad, 0xf5, 0xd8, 0xa8}};
const GUID MftVideoDecoders = {0xd6c02d4b, 0x6833, 0x45b4, {0x97, 0x1a, 0x05, 0xa4, 0xb0, 0x4b, 0xab, 0x91}};
const GUID MftFriendlyName = {0x314ffbae, 0x5b41, 0x4c95, {0x9c, 0x19, 0x4e, 0x7d, 0x58, 0x6f, 0xac, 0xe3}};
const GUID MftClass = {0x6821c42b, 0x65a4, 0x4e82, {0x99, 0xbc, 0x9a, 0x88, 0x20, 0x5e, 0xcd, 0x0c}};

// MFTEnumEx, of Windows 7, which the headers for XP leave out, and the
// kinds of transform asked for: every one a player may use, best first
// (not those kept for transcoding, nor those a licence must unlock).
typedef HRESULT(WINAPI* EnumerateTransforms)(GUID category, UINT32 flags, const MFT_REGISTER_TYPE_INFO* input,
                                             const MFT_REGISTER_TYPE_INFO* output, IMFActivate*** found,
                                             UINT32* count);
const UINT32 SyncTransforms = 0x1, AsyncTransforms = 0x2, HardwareTransforms = 0x4, LocalTransforms = 0x10,
             SortedAndFiltered = 0x40;

// Filters of this merit or less are never picked by a graph on its own.
const DWORD MeritDoNotUse = 0x200000;

// A four-character code as text, from the DWORD Windows keeps it as
// (FourCCNumber).
std::string AsText(DWORD code) {
  char text[4] = {(char)code, (char)(code >> 8), (char)(code >> 16), (char)(code >> 24)};
  return std::string(text, 4);
}

// The media subtype of a four-character code: the code, then the GUID
// DirectShow and Media Foundation keep for every one of them.
GUID SubtypeOf(DWORD code) {
  GUID subtype = VideoMajorType;
  subtype.Data1 = code;
  return subtype;
}

std::string Utf8(const wchar_t* text) { return text ? Utf8FromWide(text) : std::string(); }

// The C runtime's formatting, not USER32's wsprintf: a console program
// needs nothing of USER32.
std::string GuidText(const GUID& g) {
  char text[64];
  snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned long)g.Data1,
           g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
           g.Data4[6], g.Data4[7]);
  return text;
}

// Video for Windows is asked one call at a time: Wine's msvfw32 keeps the
// decompressors open in a list without a lock, and two workers' ICLocate or
// ICOpen at once corrupt it and crash the program; Windows does not promise
// better of the drivers either. A file's decode takes milliseconds.
std::mutex VideoForWindows;

template <typename Function>
Function Find(HMODULE library, const char* name) {
  return library ? (Function)(void*)GetProcAddress(library, name) : nullptr;
}

// The codes a file of the codec may carry, each once: its compression
// code, its handler code, and that in capitals ("DIV3", "div4", "DIV4").
std::vector<DWORD> CodesOf(CodecId id) {
  CodecCodes codes = CodesFor(id);
  FourCC upper = codes.Handler;
  for (uint8_t& b : upper.Bytes) b = (uint8_t)UpperAscii((char)b);
  std::vector<DWORD> all;
  for (const FourCC& code : {codes.Compression, codes.Handler, upper}) {
    DWORD d = FourCCNumber(code);
    bool seen = false;
    for (DWORD a : all) seen |= a == d;
    if (!seen) all.push_back(d);
  }
  return all;
}

void Add(std::vector<Decoder>* found, const Decoder& decoder) {
  for (const Decoder& d : *found) {
    if (d.Kind == decoder.Kind && d.Id == decoder.Id) return;  // taken already, by another code
  }
  found->push_back(decoder);
}

// Video for Windows' calls, from msvfw32, loaded once, with the lookup's
// and the decode's alike; every one is on Windows XP.
struct VideoForWindowsCalls {
  HMODULE Library = LoadLibraryW(L"msvfw32.dll");
  BOOL(VFWAPI* Info)(DWORD, DWORD, ICINFO*) = Find<decltype(Info)>(Library, "ICInfo");
  HIC(VFWAPI* Open)(DWORD, DWORD, UINT) = Find<decltype(Open)>(Library, "ICOpen");
  HIC(VFWAPI* Locate)
  (DWORD, DWORD, LPBITMAPINFOHEADER, LPBITMAPINFOHEADER, WORD) = Find<decltype(Locate)>(Library, "ICLocate");
  LRESULT(VFWAPI* Send)(HIC, UINT, DWORD_PTR, DWORD_PTR) = Find<decltype(Send)>(Library, "ICSendMessage");
  LRESULT(VFWAPI* GetInfo)(HIC, ICINFO*, DWORD) = Find<decltype(GetInfo)>(Library, "ICGetInfo");
  DWORD(VFWAPIV* Decompress)
  (HIC, DWORD, LPBITMAPINFOHEADER, LPVOID, LPBITMAPINFOHEADER,
   LPVOID) = Find<decltype(Decompress)>(Library, "ICDecompress");
  LRESULT(VFWAPI* Close)(HIC) = Find<decltype(Close)>(Library, "ICClose");
  bool Ready() const { return Info && Open && Locate && Send && GetInfo && Decompress && Close; }
};

const VideoForWindowsCalls& VideoForWindowsDll() {
  static VideoForWindowsCalls calls;
  return calls;
}

// Video for Windows: every installed video compressor that, opened to
// decompress, accepts a picture of the code (what ICLocate asks each).
void AskVideoForWindows(const std::vector<DWORD>& codes, std::vector<Decoder>* found) {
  std::lock_guard<std::mutex> oneAtATime(VideoForWindows);
  const VideoForWindowsCalls& vfw = VideoForWindowsDll();
  if (!vfw.Ready()) return;
  ICINFO driver;
  for (DWORD i = 0; (driver = ICINFO(), driver.dwSize = sizeof driver, vfw.Info(ICTYPE_VIDEO, i, &driver));
       i++) {
    HIC decompressor = vfw.Open(ICTYPE_VIDEO, driver.fccHandler, ICMODE_DECOMPRESS);
    if (!decompressor) continue;
    for (DWORD code : codes) {
      BITMAPINFOHEADER picture = {};
      picture.biSize = sizeof picture;
      picture.biWidth = 320;
      picture.biHeight = 240;
      picture.biPlanes = 1;
      picture.biBitCount = 24;
      picture.biCompression = code;
      if (vfw.Send(decompressor, ICM_DECOMPRESS_QUERY, (DWORD_PTR)&picture, 0) != ICERR_OK) continue;
      ICINFO about = {};
      about.dwSize = sizeof about;
      vfw.GetInfo(decompressor, &about, sizeof about);
      std::string name = Utf8(about.szDescription[0] ? about.szDescription : about.szName);
      Add(found, {VideoForWindowsDriver, name, "vidc." + AsText(driver.fccHandler), AsText(code), 0, true});
    }
    vfw.Close(decompressor);
  }
}

// The COM and Automation calls the others need, from ole32 and oleaut32.
struct Com {
  HMODULE Ole = LoadLibraryW(L"ole32.dll");
  HMODULE Automation = LoadLibraryW(L"oleaut32.dll");
  decltype(&CoInitializeEx) Initialize = Find<decltype(&CoInitializeEx)>(Ole, "CoInitializeEx");
  decltype(&CoUninitialize) Uninitialize = Find<decltype(&CoUninitialize)>(Ole, "CoUninitialize");
  decltype(&CoCreateInstance) Create = Find<decltype(&CoCreateInstance)>(Ole, "CoCreateInstance");
  decltype(&CoTaskMemFree) Free = Find<decltype(&CoTaskMemFree)>(Ole, "CoTaskMemFree");
  decltype(&VariantClear) ClearVariant = Find<decltype(&VariantClear)>(Automation, "VariantClear");
  bool Ready() const { return Initialize && Uninitialize && Create && Free && ClearVariant; }
};

const Com& Calls() {
  static Com com;
  return com;
}

// A string property of a filter's moniker.
std::string Property(IPropertyBag* bag, const wchar_t* name) {
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = nullptr;
  std::string text;
  if (SUCCEEDED(bag->Read(name, &value, nullptr)) && value.vt == VT_BSTR) text = Utf8(value.bstrVal);
  Calls().ClearVariant(&value);
  return text;
}

// A filter's merit, from its registration data (REGFILTER2: a version, then
// the merit).
DWORD MeritOf(IPropertyBag* bag) {
  VARIANT value;
  value.vt = VT_EMPTY;
  DWORD merit = 0;
  if (SUCCEEDED(bag->Read(L"FilterData", &value, nullptr)) && value.vt == (VT_ARRAY | VT_UI1) &&
      value.parray && value.parray->rgsabound[0].cElements >= 8) {
    memcpy(&merit, (const BYTE*)value.parray->pvData + 4, 4);
  }
  Calls().ClearVariant(&value);
  return merit;
}

// DirectShow: the registered filters with an input pin for the code's
// subtype, named exactly (no wildcard), and an output pin.
void AskDirectShow(const std::vector<DWORD>& codes, std::vector<Decoder>* found) {
  const Com& com = Calls();
  IFilterMapper2* mapper = nullptr;
  if (FAILED(com.Create(FilterMapper2Class, nullptr, CLSCTX_INPROC_SERVER, FilterMapper2Interface,
                        (void**)&mapper))) {
    return;
  }
  for (DWORD code : codes) {
    GUID types[2] = {VideoMajorType, SubtypeOf(code)};
    IEnumMoniker* filters = nullptr;
    if (FAILED(mapper->EnumMatchingFilters(&filters, 0, TRUE, 0, TRUE, 1, types, nullptr, nullptr, FALSE,
                                           TRUE, 0, nullptr, nullptr, nullptr)) ||
        !filters) {
      continue;
    }
    for (IMoniker* filter = nullptr; filters->Next(1, &filter, nullptr) == S_OK; filter->Release()) {
      IPropertyBag* bag = nullptr;
      if (FAILED(filter->BindToStorage(nullptr, nullptr, PropertyBagInterface, (void**)&bag))) continue;
      DWORD merit = MeritOf(bag);
      Add(found, {DirectShowFilter, Property(bag, L"FriendlyName"), Property(bag, L"CLSID"), AsText(code),
                  merit, merit > MeritDoNotUse});
      bag->Release();
    }
    filters->Release();
  }
  mapper->Release();
}

// DMOs of the video decoder category that take the code, keyed ones too.
void AskDmo(const std::vector<DWORD>& codes, std::vector<Decoder>* found) {
  static HMODULE dmo = LoadLibraryW(L"msdmo.dll");
  auto enumerate = Find<decltype(&DMOEnum)>(dmo, "DMOEnum");
  if (!enumerate) return;
  for (DWORD code : codes) {
    DMO_PARTIAL_MEDIATYPE type = {VideoMajorType, SubtypeOf(code)};
    IEnumDMO* dmos = nullptr;
    if (FAILED(enumerate(DmoVideoDecoders, DMO_ENUMF_INCLUDE_KEYED, 1, &type, 0, nullptr, &dmos)) || !dmos)
      continue;
    CLSID id;
    for (wchar_t* name = nullptr; dmos->Next(1, &id, &name, nullptr) == S_OK; name = nullptr) {
      Add(found, {DmoDecoder, Utf8(name), GuidText(id), AsText(code), 0, true});
      Calls().Free(name);
    }
    dmos->Release();
  }
}

// The registry calls of the two below, from advapi32.
struct Registry {
  HMODULE Library = LoadLibraryW(L"advapi32.dll");
  decltype(&RegOpenKeyExW) Open = Find<decltype(&RegOpenKeyExW)>(Library, "RegOpenKeyExW");
  decltype(&RegQueryValueExW) Query = Find<decltype(&RegQueryValueExW)>(Library, "RegQueryValueExW");
  decltype(&RegCloseKey) Close = Find<decltype(&RegCloseKey)>(Library, "RegCloseKey");
  bool Ready() const { return Open && Query && Close; }
};

const Registry& RegistryCalls() {
  static Registry registry;
  return registry;
}

// The code Media Foundation's AVI source reads a code as, from its map in
// the registry, if it maps it to another; else 0.
DWORD MappedCode(DWORD code) {
  const Registry& registry = RegistryCalls();
  HKEY map;
  if (!registry.Ready() || registry.Open(HKEY_CLASSES_ROOT, L"MediaFoundation\\MapVideo4cc", 0,
                                         KEY_QUERY_VALUE, &map) != ERROR_SUCCESS) {
    return 0;
  }
  // The value is named by the code in hex, its first character first.
  char hex[9];
  snprintf(hex, sizeof hex, "%02X%02X%02X%02X", (unsigned)(code & 0xFF), (unsigned)((code >> 8) & 0xFF),
           (unsigned)((code >> 16) & 0xFF), (unsigned)(code >> 24));
  std::wstring name = WideFromUtf8(hex);
  DWORD mapped = 0, type = 0, size = sizeof mapped;
  if (registry.Query(map, name.c_str(), nullptr, &type, (BYTE*)&mapped, &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    mapped = 0;
  registry.Close(map);
  return mapped;
}

// A transform's name as MFTRegister keeps it: the default value of its key
// (where the transform's own attributes name none, as under Wine).
std::string RegisteredTransformName(const GUID& id) {
  const Registry& registry = RegistryCalls();
  if (!registry.Ready()) return "";
  // The key is the class, with its braces or, as some systems write it,
  // without.
  HKEY transform = nullptr;
  for (std::string name : {GuidText(id), GuidText(id).substr(1, 36)}) {
    std::string key = "MediaFoundation\\Transforms\\" + name;
    if (registry.Open(HKEY_CLASSES_ROOT, WideFromUtf8(key).c_str(), 0, KEY_QUERY_VALUE, &transform) ==
        ERROR_SUCCESS)
      break;
    transform = nullptr;
  }
  if (!transform) return "";
  wchar_t name[256] = L"";
  DWORD type = 0, size = sizeof name - sizeof(wchar_t);
  if (registry.Query(transform, nullptr, nullptr, &type, (BYTE*)name, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    name[0] = 0;
  registry.Close(transform);
  return Utf8(name);
}

// Media Foundation transforms of the video decoder category that take the
// code, or the code Media Foundation maps it to; MFTEnumEx came with
// Windows 7.
void AskMediaFoundation(const std::vector<DWORD>& codes, std::vector<Decoder>* found) {
  static HMODULE platform = LoadLibraryW(L"mfplat.dll");
  auto enumerate = Find<EnumerateTransforms>(platform, "MFTEnumEx");
  if (!enumerate) return;
  for (DWORD code : codes) {
    for (DWORD asked : {code, MappedCode(code)}) {
      if (!asked) continue;
      MFT_REGISTER_TYPE_INFO type = {VideoMajorType, SubtypeOf(asked)};
      IMFActivate** transforms = nullptr;
      UINT32 count = 0;
      UINT32 flags =
          SyncTransforms | AsyncTransforms | HardwareTransforms | LocalTransforms | SortedAndFiltered;
      if (FAILED(enumerate(MftVideoDecoders, flags, &type, nullptr, &transforms, &count))) continue;
      for (UINT32 i = 0; i < count; i++) {
        wchar_t* name = nullptr;
        UINT32 length = 0;
        transforms[i]->GetAllocatedString(MftFriendlyName, &name, &length);
        GUID id = GUID_NULL;
        transforms[i]->GetGUID(MftClass, &id);
        std::string takes = asked == code ? AsText(code) : AsText(code) + "=" + AsText(asked);
        std::string shown = name && *name ? Utf8(name) : RegisteredTransformName(id);
        Add(found, {MediaFoundationTransform, shown, GuidText(id), takes, 0, true});
        Calls().Free(name);
        transforms[i]->Release();
      }
      Calls().Free(transforms);
    }
  }
}

std::vector<Decoder> LookUp(CodecId id) {
  std::vector<Decoder> found;
  std::vector<DWORD> codes = CodesOf(id);
  AskVideoForWindows(codes, &found);
  const Com& com = Calls();
  if (!com.Ready()) return found;
  // This thread's own apartment, for as long as the asking takes.
  HRESULT initialised = com.Initialize(nullptr, COINIT_MULTITHREADED);
  AskDirectShow(codes, &found);
  AskDmo(codes, &found);
  AskMediaFoundation(codes, &found);
  if (SUCCEEDED(initialised)) com.Uninitialize();
  return found;
}

std::vector<Decoder> Found[CodecCount];
std::once_flag Asked[CodecCount];

// The decompressor ICLocate finds for a picture of the code, as Video for
// Windows picks one for a player, asked to decompress the frame to 24-bit
// RGB of its size; or DecodeNotAsked where none takes the code. The
// decompressor is a third party's, which trusts the sizes it is told: the
// picture is bounded first (PictureSizeDecodable), its buffer sized in
// 64-bit arithmetic, and the frame handed over with zeros after it, as
// libavcodec-based decoders read past a frame's end.
FrameDecode DecompressWithVideoForWindows(DWORD code, const FrameToDecode& frame) {
  const VideoForWindowsCalls& vfw = VideoForWindowsDll();
  if (!vfw.Ready()) return DecodeNotAsked;
  if (!PictureSizeDecodable(frame.Width, frame.Height, frame.Family)) return PictureSizeRefused;
  const uint32_t Padding = 64;
  uint64_t rows = frame.Height < 0 ? -(int64_t)frame.Height : frame.Height;
  uint64_t pictureSize = (((uint64_t)frame.Width * 3 + 3) & ~(uint64_t)3) * rows;
  BITMAPINFOHEADER in = {};
  in.biSize = sizeof in;
  in.biWidth = frame.Width;
  in.biHeight = frame.Height;
  in.biPlanes = 1;
  in.biBitCount = 24;
  in.biCompression = code;
  in.biSizeImage = frame.Size;
  BITMAPINFOHEADER out = in;
  out.biCompression = BI_RGB;
  out.biHeight = (LONG)rows;
  out.biSizeImage = (DWORD)pictureSize;
  std::lock_guard<std::mutex> oneAtATime(VideoForWindows);
  HIC decompressor = vfw.Locate(ICTYPE_VIDEO, 0, &in, NULL, ICMODE_DECOMPRESS);
  if (!decompressor) return DecodeNotAsked;
  FrameDecode result = DecoderNotOpened;
  uint8_t* input = (uint8_t*)malloc((size_t)frame.Size + Padding);
  uint8_t* picture = (uint8_t*)malloc((size_t)pictureSize);
  if (input && picture) {
    memcpy(input, frame.Bytes, frame.Size);
    memset(input + frame.Size, 0, Padding);
    if (vfw.Send(decompressor, ICM_DECOMPRESS_BEGIN, (DWORD_PTR)&in, (DWORD_PTR)&out) == ICERR_OK) {
      result = vfw.Decompress(decompressor, 0, &in, input, &out, picture) == ICERR_OK ? FrameDecoded
                                                                                      : FrameNotDecoded;
      vfw.Send(decompressor, ICM_DECOMPRESS_END, 0, 0);
    } else {
      result = FrameNotDecoded;
    }
  }
  free(picture);
  free(input);
  vfw.Close(decompressor);
  return result;
}

}  // namespace

// A Video for Windows decompressor says whether it decoded a frame, not how
// far it read it: a lenient one decodes any bytes, so that its word proves
// no family (UnknownExtent).
FrameReading DecodeByCode(const FourCC& code, const FrameToDecode& frame) {
  return {DecompressWithVideoForWindows(FourCCNumber(code), frame), UnknownExtent};
}

// A family's decoder: the first any of its codes finds.
FrameReading DecodeByFamily(CodecFamily family, const FrameToDecode& frame) {
  for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) {
    if (FamilyOf(id) != family) continue;
    for (DWORD code : CodesOf(id)) {
      FrameDecode decoded = DecompressWithVideoForWindows(code, frame);
      if (decoded != DecodeNotAsked) return {decoded, UnknownExtent};
    }
  }
  return {};
}

const FrameDecoders SystemDecoders = {DecodeByCode, DecodeByFamily};

// Windows' decoders are looked up, and what is not found is not explained.
NoDecoderReason WhyNoDecoder(CodecId) { return {}; }

bool DecodersCanBeAsked() { return true; }

void LeaveLibavcodecOut() {}

const std::vector<Decoder>& DecodersOf(CodecId id) {
  if (!IsKnownCodec(id)) return Found[0];
  std::call_once(Asked[id], [id] { Found[id] = LookUp(id); });
  return Found[id];
}
