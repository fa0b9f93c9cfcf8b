// Systems other than Windows: players decode with libavcodec, which is asked
// how it takes each code, as the Windows lookup asks Windows. It is loaded
// only when a run asks about decoders, by the names of the versions Debian
// and Ubuntu ship, so that the program has no dependency on it and costs a
// run that does not ask nothing.
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <string>

#include "decoders.h"
#include "libavcodec_table.h"

namespace {

// The few calls asked of libavformat and libavcodec, by their C names. An
// AVCodecID is an int; an AVCodec begins with its name, in every version.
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
};

// FFmpeg 8, 7, 6, 5 and 4: Debian 13 and 12, Ubuntu 25.04 to 20.04.
const int Versions[] = {62, 61, 60, 59, 58};

template <typename Function>
Function Find(void* library, const char* name) {
  return (Function)dlsym(library, name);
}

Libavcodec Load() {
  Libavcodec calls;
  // For the tests: a machine without libavcodec.
  if (getenv("MPEG4SWITCH_TEST_NO_LIBAVCODEC")) return calls;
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

// A four-character code as the number libavformat keeps it: the first
// character in the lowest byte.
unsigned int AsTag(const FourCC& code) {
  return code.Bytes[0] | code.Bytes[1] << 8 | code.Bytes[2] << 16 | (unsigned int)code.Bytes[3] << 24;
}

// Our family's name for a codec libavcodec names, or its own name.
std::string FamilyOfLibavcodec(const char* name) {
  for (const LibavcodecFamilyRow& row : LibavcodecFamilies) {
    if (row.Id != NoFamily && strcmp(row.Codec, name) == 0) return FamilyName(row.Id);
  }
  return name;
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
  const void* tags[] = {calls.Tags(), nullptr};
  int codec = calls.IdOf(tags, AsTag(CodesFor(id).Compression));
  const char* name = calls.Name(codec);
  if (codec == 0 || !name) {  // AV_CODEC_ID_NONE
    answer.Why.Why = NoDecoderReason::CodeUnknown;
    return answer;
  }
  if (strcmp(name, LibavcodecFamilies[FamilyOf(id)].Codec) != 0) {
    answer.Why.Why = NoDecoderReason::TakenForAnotherCodec;
    answer.Why.TakenFor = FamilyOfLibavcodec(name);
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

}  // namespace

NoDecoderReason WhyNoDecoder(CodecId id) { return AnswerFor(id).Why; }

bool DecodersCanBeAsked() { return Calls().Loaded(); }

const std::vector<Decoder>& DecodersOf(CodecId id) { return AnswerFor(id).Found; }
