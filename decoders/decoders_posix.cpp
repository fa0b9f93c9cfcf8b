// Systems other than Windows: players decode with libavcodec, whose mapping
// of the codes is known (libavcodec_table.h); nothing is looked up.
#include <string>

#include "decoders.h"
#include "libavcodec_table.h"

NoDecoderReason WhyNoDecoder(CodecId id) {
  if (!IsKnownCodec(id)) return {};
  const LibavcodecRow& row = LibavcodecTable[id];
  std::string code((const char*)CodesFor(id).Compression.Bytes, 4);
  return {row.WhyNot, code, row.TakenFor};
}

const std::vector<Decoder>& DecodersOf(CodecId id) {
  static const std::vector<std::vector<Decoder>> all = [] {
    std::vector<std::vector<Decoder>> made(CodecCount);
    for (CodecId c = FirstCodec; c <= LastCodec; c++) {
      const char* decoder = LibavcodecTable[c].Decoder;
      // By its compression code alone.
      std::string code((const char*)CodesFor(c).Compression.Bytes, 4);
      if (decoder) made[c].push_back({LibavcodecDecoder, decoder, decoder, code, 0, true});
    }
    return made;
  }();
  return all[IsKnownCodec(id) ? id : 0];
}
