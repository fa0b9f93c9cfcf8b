// Systems other than Windows: players decode with libavcodec, which is asked
// how it takes each code, as the Windows lookup asks Windows. It is loaded
// only when a run asks about decoders, by the names of the versions Debian
// and Ubuntu ship, so that the program has no dependency on it and costs a
// run that does not ask nothing.
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <string>

#include "decoders.h"
#include "libavcodec_log.h"

namespace {

// The few calls asked of libavformat and libavcodec, by their C names. An
// AVCodecID is an int; an AVCodec begins with its name, in every version.
// Nothing else of theirs is read: the calls that decode a frame take and
// give only pointers, and set a decoder's fields through its options.
struct Libavcodec {
  typedef const void* (*RiffVideoTags)();                                  // avformat_get_riff_video_tags
  typedef int (*CodecIdOfTag)(const void* const* tags, unsigned int tag);  // av_codec_get_id
  typedef const void* (*FindDecoder)(int id);                              // avcodec_find_decoder
  typedef const char* (*CodecName)(int id);                                // avcodec_get_name
  RiffVideoTags Tags = nullptr;
  CodecIdOfTag IdOf = nullptr;
  FindDecoder Decoder = nullptr;
  CodecName Name = nullptr;
  bool Loaded() const { return Tags && IdOf && Decoder && Name; }

  // For decoding a frame; where any is missing (an older or newer
  // libavcodec), no frame is decoded, and nothing is said of one.
  void* (*AllocContext)(const void* codec) = nullptr;                       // avcodec_alloc_context3
  int (*Open)(void* context, const void* codec, void** options) = nullptr;  // avcodec_open2
  void (*FreeContext)(void** context) = nullptr;                            // avcodec_free_context
  int (*SetOption)(void* object, const char* name, int64_t value, int flags) = nullptr;  // av_opt_set_int
  int (*SetSize)(void* object, const char* name, int width, int height,
                 int flags) = nullptr;                                     // av_opt_set_image_size
  void* (*PacketAlloc)() = nullptr;                                        // av_packet_alloc
  void (*PacketFree)(void** packet) = nullptr;                             // av_packet_free
  int (*PacketFromData)(void* packet, uint8_t* data, int size) = nullptr;  // av_packet_from_data
  void* (*FrameAlloc)() = nullptr;                                         // av_frame_alloc
  void (*FrameFree)(void** frame) = nullptr;                               // av_frame_free
  int (*SendPacket)(void* context, const void* packet) = nullptr;          // avcodec_send_packet
  int (*ReceiveFrame)(void* context, void* frame) = nullptr;               // avcodec_receive_frame
  void* (*Malloc)(size_t size) = nullptr;                                  // av_malloc
  void (*Free)(void* pointer) = nullptr;                                   // av_free
  void (*SetLogLevel)(int level) = nullptr;                                // av_log_set_level
  // Where missing, nothing is known of how far a decoder read a frame.
  void (*SetLogCallback)(void (*callback)(void*, int, const char*,
                                          va_list)) = nullptr;  // av_log_set_callback
  bool CanDecode() const {
    return AllocContext && Open && FreeContext && SetOption && SetSize && PacketAlloc && PacketFree &&
           PacketFromData && FrameAlloc && FrameFree && SendPacket && ReceiveFrame && Malloc && Free &&
           SetLogLevel;
  }
};

// FFmpeg 8, 7, 6, 5 and 4: Debian 13 and 12, Ubuntu 25.04 to 20.04.
const int Versions[] = {62, 61, 60, 59, 58};

template <typename Function>
Function Find(void* library, const char* name) {
  return (Function)dlsym(library, name);
}

bool LeftOut = false;  // LeaveLibavcodecOut

// The log of the decode under way on this thread, where one is: a decoder
// asked for one thread logs on the caller's, and workers decode at once.
thread_local DecodeLog* Listening = nullptr;

// libavcodec's log, for every message of every thread: kept only where a
// decode of this program's listens, and only errors (AV_LOG_ERROR is 16).
void TakeLogLine(void* from, int level, const char* format, va_list arguments) {
  (void)from;
  const int Errors = 16;
  if (!Listening || level > Errors) return;
  char line[256];
  vsnprintf(line, sizeof line, format, arguments);
  NoteLogLine(line, Listening);
}

Libavcodec Load() {
  Libavcodec calls;
  if (LeftOut) return calls;
  for (int version : Versions) {
    std::string suffix = ".so." + std::to_string(version);
    void* format = dlopen(("libavformat" + suffix).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* codec = format ? dlopen(("libavcodec" + suffix).c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!codec) {
      if (format) dlclose(format);
      continue;
    }
    calls.Tags = Find<Libavcodec::RiffVideoTags>(format, "avformat_get_riff_video_tags");
    calls.IdOf = Find<Libavcodec::CodecIdOfTag>(format, "av_codec_get_id");
    calls.Decoder = Find<Libavcodec::FindDecoder>(codec, "avcodec_find_decoder");
    calls.Name = Find<Libavcodec::CodecName>(codec, "avcodec_get_name");
    // libavutil's calls come through libavcodec, which needs it.
    calls.AllocContext = Find<decltype(calls.AllocContext)>(codec, "avcodec_alloc_context3");
    calls.Open = Find<decltype(calls.Open)>(codec, "avcodec_open2");
    calls.FreeContext = Find<decltype(calls.FreeContext)>(codec, "avcodec_free_context");
    calls.SetOption = Find<decltype(calls.SetOption)>(codec, "av_opt_set_int");
    calls.SetSize = Find<decltype(calls.SetSize)>(codec, "av_opt_set_image_size");
    calls.PacketAlloc = Find<decltype(calls.PacketAlloc)>(codec, "av_packet_alloc");
    calls.PacketFree = Find<decltype(calls.PacketFree)>(codec, "av_packet_free");
    calls.PacketFromData = Find<decltype(calls.PacketFromData)>(codec, "av_packet_from_data");
    calls.FrameAlloc = Find<decltype(calls.FrameAlloc)>(codec, "av_frame_alloc");
    calls.FrameFree = Find<decltype(calls.FrameFree)>(codec, "av_frame_free");
    calls.SendPacket = Find<decltype(calls.SendPacket)>(codec, "avcodec_send_packet");
    calls.ReceiveFrame = Find<decltype(calls.ReceiveFrame)>(codec, "avcodec_receive_frame");
    calls.Malloc = Find<decltype(calls.Malloc)>(codec, "av_malloc");
    calls.Free = Find<decltype(calls.Free)>(codec, "av_free");
    calls.SetLogLevel = Find<decltype(calls.SetLogLevel)>(codec, "av_log_set_level");
    calls.SetLogCallback = Find<decltype(calls.SetLogCallback)>(codec, "av_log_set_callback");
    // A decoder that fails says so on standard error: the run says it its
    // own way, and reads its log only to learn how far it read.
    const int Quiet = -8;  // AV_LOG_QUIET
    if (calls.SetLogLevel) calls.SetLogLevel(Quiet);
    if (calls.SetLogCallback) calls.SetLogCallback(TakeLogLine);
    // Kept loaded for the rest of the run.
    if (calls.Loaded()) return calls;
    calls = Libavcodec();
  }
  return calls;
}

const Libavcodec& Calls() {
  static Libavcodec calls = Load();
  return calls;
}

// The codec libavcodec takes a code for, as it picks a file's decoder:
// AV_CODEC_ID_NONE (0) where it knows none.
int LibavcodecCodecOf(const FourCC& code) {
  const Libavcodec& c = Calls();
  const void* tags[] = {c.Tags(), nullptr};
  return c.IdOf(tags, FourCCNumber(code));
}

// The codec libavcodec takes a family's bitstream for: the one its first
// codec's compression code gives.
int LibavcodecCodecOf(CodecFamily family) {
  for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) {
    if (FamilyOf(id) == family) return LibavcodecCodecOf(CodesFor(id).Compression);
  }
  return 0;
}

// Our family's name for a codec of libavcodec's, or its own name for it.
std::string FamilyOfLibavcodec(int codec) {
  for (int family = NoFamily + 1; family < FamilyCount; family++) {
    if (LibavcodecCodecOf((CodecFamily)family) == codec) return FamilyName((CodecFamily)family);
  }
  return Calls().Name(codec);
}

struct Answer {
  std::vector<Decoder> Found;
  NoDecoderReason Why;
};

// Asks libavcodec how it takes the codec's compression code, by which it
// picks a file's decoder.
Answer Ask(CodecId id) {
  Answer answer;
  std::string code((const char*)CodesFor(id).Compression.Bytes, 4);
  answer.Why.Code = code;
  const Libavcodec& calls = Calls();
  if (!calls.Loaded()) {
    answer.Why.Why = NoDecoderReason::NoLibavcodec;
    return answer;
  }
  int codec = LibavcodecCodecOf(CodesFor(id).Compression);
  if (codec == 0 || !calls.Name(codec)) {
    answer.Why.Why = NoDecoderReason::CodeUnknown;
    return answer;
  }
  if (codec != LibavcodecCodecOf(FamilyOf(id))) {
    answer.Why.Why = NoDecoderReason::TakenForAnotherCodec;
    answer.Why.TakenFor = FamilyOfLibavcodec(codec);
    return answer;
  }
  const void* decoder = calls.Decoder(codec);
  if (!decoder) {
    answer.Why.Why = NoDecoderReason::NoDecoderBuiltIn;
    answer.Why.TakenFor = FamilyName(id);
    return answer;
  }
  std::string decoderName = *(const char* const*)decoder;
  answer.Found.push_back({LibavcodecDecoder, decoderName, decoderName, code, 0, true});
  return answer;
}

Answer Answers[CodecCount];
std::once_flag Asked[CodecCount];

const Answer& AnswerFor(CodecId id) {
  if (!IsKnownCodec(id)) return Answers[0];
  std::call_once(Asked[id], [id] { Answers[id] = Ask(id); });
  return Answers[id];
}

// What a decoder makes of a frame: opened with the picture's size (an MS-MPEG4
// stream does not carry it: its decoder has it from the container), on one
// thread, at the smallest size it offers (lowres: the bitstream is read
// whole, only less is drawn), and told to stop at any error rather than
// hide it; then given the frame, and flushed for a decoder that holds
// frames back. Its log says how far it read.
FrameReading Decode(const void* decoder, const FrameToDecode& frame) {
  const Libavcodec& c = Calls();
  // AV_INPUT_BUFFER_PADDING_SIZE: zeros a decoder may read past the end.
  const size_t Padding = 64;
  const int64_t ErrorsStop = 2 | 4 | 8;  // AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE
  const int Again = -EAGAIN;             // AVERROR(EAGAIN)
  if (!PictureSizeDecodable(frame.Width, frame.Height, frame.Family))
    return {PictureSizeRefused, UnknownExtent};
  void* context = c.AllocContext(decoder);
  if (!context) return {DecoderNotOpened, UnknownExtent};
  // A top-down picture's height is negative; the codec context has no
  // width or height option of its own, only the two as video_size.
  c.SetSize(context, "video_size", frame.Width, frame.Height < 0 ? -frame.Height : frame.Height, 0);
  c.SetOption(context, "threads", 1, 0);
  c.SetOption(context, "lowres", 3, 0);
  c.SetOption(context, "err_detect", ErrorsStop, 0);
  FrameReading result = {DecoderNotOpened, UnknownExtent};
  void* packet = nullptr;
  void* picture = nullptr;
  uint8_t* data = (uint8_t*)c.Malloc((size_t)frame.Size + Padding);
  if (c.Open(context, decoder, nullptr) == 0 && data && (packet = c.PacketAlloc()) &&
      (picture = c.FrameAlloc())) {
    memcpy(data, frame.Bytes, frame.Size);
    memset(data + frame.Size, 0, Padding);
    if (c.PacketFromData(packet, data, (int)frame.Size) == 0) {
      data = nullptr;  // the packet's now
      DecodeLog log;
      Listening = c.SetLogCallback ? &log : nullptr;
      int sent = c.SendPacket(context, packet);
      int got = sent < 0 ? sent : c.ReceiveFrame(context, picture);
      if (got == Again && c.SendPacket(context, nullptr) == 0) got = c.ReceiveFrame(context, picture);
      Listening = nullptr;
      if (c.SetLogCallback) {
        result = ReadingFromLog(got == 0, log, frame.Width, frame.Height, frame.Size);
      } else {
        result = {got == 0 ? FrameDecoded : FrameNotDecoded, UnknownExtent};
      }
    }
  }
  if (data) c.Free(data);
  if (picture) c.FrameFree(&picture);
  if (packet) c.PacketFree(&packet);
  c.FreeContext(&context);
  return result;
}

// Whether libavcodec is here with every call a decode takes.
bool CanDecode() {
  const Libavcodec& c = Calls();
  return c.Loaded() && c.CanDecode();
}

// The frame as libavcodec's decoder of `codec` decodes it; DecodeNotAsked
// where it has none (0: it knows no codec for the code).
FrameReading DecodeAs(int codec, const FrameToDecode& frame) {
  const void* decoder = codec == 0 ? nullptr : Calls().Decoder(codec);
  return decoder ? Decode(decoder, frame) : FrameReading();
}

}  // namespace

NoDecoderReason WhyNoDecoder(CodecId id) { return AnswerFor(id).Why; }

FrameReading DecodeByCode(const FourCC& code, const FrameToDecode& frame) {
  return CanDecode() ? DecodeAs(LibavcodecCodecOf(code), frame) : FrameReading();
}

// A family's decoder is the one its first codec's compression code selects
// (MPG4, MP42, MP43: libavcodec's decoder of each old family alone).
FrameReading DecodeByFamily(CodecFamily family, const FrameToDecode& frame) {
  return CanDecode() ? DecodeAs(LibavcodecCodecOf(family), frame) : FrameReading();
}

const FrameDecoders SystemDecoders = {DecodeByCode, DecodeByFamily};

bool DecodersCanBeAsked() { return Calls().Loaded(); }

void LeaveLibavcodecOut() { LeftOut = true; }

const std::vector<Decoder>& DecodersOf(CodecId id) { return AnswerFor(id).Found; }
