// POSIX systems: players decode the family themselves; nothing to look up.
#include "decoders.h"

bool DecodersHere() { return false; }

const std::vector<Decoder>& DecodersOf(CodecId) {
  static const std::vector<Decoder> none;
  return none;
}
