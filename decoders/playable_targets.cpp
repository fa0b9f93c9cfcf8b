// What each codec becomes so that it plays here, from the decoders found,
// the same on every system.
#include "decoders.h"

// Picks, per codec or per family, a codec that some decoder here plays; PlaysHere is true when any
// decoder of a codec plays it. PlayableTargets and PlayableByFamily fill their tables by asking it
// in order and keeping the first hit.
bool PlaysHere(CodecId id) {
  for (const Decoder& d : DecodersOf(id)) {
    if (d.Plays) return true;
  }
  return false;
}

void PlayableTargets(CodecId targets[CodecCount], bool nineOnly) {
  for (int c = 0; c < CodecCount; c++) {
    targets[c] = NoCodec;
    if (!IsKnownCodec((CodecId)c) || (nineOnly && !IsDialogCodec((CodecId)c))) continue;
    if (PlaysHere((CodecId)c)) {
      targets[c] = (CodecId)c;
      continue;
    }
    FamilyList offers = FamilyOffers((CodecId)c);
    // Offers are tried in the family's order; the first playable one, in the dialog's set when
    // nineOnly, wins and ends the loop.
    for (int i = 0; i < offers.Count && targets[c] == NoCodec; i++) {
      if (PlaysHere(offers.Ids[i]) && (!nineOnly || IsDialogCodec(offers.Ids[i]))) targets[c] = offers.Ids[i];
    }
  }
}

CodecId PlayableOfFamily(CodecFamily family) {
  for (CodecId c = FirstCodec; c < CodecCount; c = NextCodec(c)) {
    if (FamilyOf(c) == family && PlaysHere(c)) return c;
  }
  return NoCodec;
}

void PlayableByFamily(CodecId targets[FamilyCount]) {
  for (int f = 0; f < FamilyCount; f++)
    targets[f] = f == NoFamily ? (CodecId)NoCodec : PlayableOfFamily((CodecFamily)f);
}
