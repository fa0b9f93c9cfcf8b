// What a video stream's first frame says of the file: the family the
// stream is, whether the codes the header declares contradict it, what a
// switch to a target then does, and which codes its players and its writer
// go by. A reader asking why a file is called a contradiction finds the
// rules here.
#pragma once

#include "avi_header.h"
#include "codec_table.h"
#include "first_frame.h"

// What the decoders asked about an old MS-MPEG4 stream's first frame say
// of its family, whose bytes cannot tell it. The codes stand unless the
// decoder they select does not read the frame whole and another family's
// decoder alone does: a wrong decoder stops anywhere, even in the picture's
// last row (another family's decoder read V2 streams' intra frames to 99%
// of their macroblocks before an error, and some without an error but
// leaving most of the bytes unread), while a decoder reading every
// macroblock and ending where the bytes end was, in 4,692 such readings,
// always the stream's own family's. So how far the codes' decoder reads
// never decides it alone, and a clean decode by another family's decoder
// counts only where it is whole.
enum FamilyEvidence : uint8_t {
  NoDecodeEvidence,  // no decoder was asked about it
  // The decoder the codes select read it whole, or said it decoded it
  // where it does not say how far it read (Video for Windows): the codes'
  // family.
  CodesReadIt,
  // That decoder erred only in the picture's last row, and no other
  // family's read it whole: the codes' family, as far as anything tells;
  // it plays, players concealing that row.
  CodesStumbleAtEnd,
  // That decoder decoded every macroblock without an error but ended short
  // of the frame's bytes or past them, and no other family's read it
  // whole: it plays, and its family is not certain.
  CodesReadItShort,
  // That decoder did not read it whole, and one family's decoder alone did:
  // the stream is of that family.
  OneFamilyReadsIt,
  // The decoders of two families or more read it whole: not certain.
  SeveralFamiliesReadIt,
  // No decoder read it whole, and the codes' one failed on it, or none
  // takes the codes here: nothing tells its family.
  NoneReadsIt,
};

struct FamilyJudgement {
  FamilyEvidence Evidence = NoDecodeEvidence;
  CodecFamily Family = NoFamily;  // the family the evidence names, if any
};

// The evidence of the decoders about an old MS-MPEG4 stream's first frame
// (NoDecodeEvidence for any other).
FamilyJudgement JudgeOldFamily(const FirstFrame& frame);

// The family a stream's first frame proves: MPEG-4 Part 2 or H.264 by its
// bytes, or an old family as the decoders judge it (JudgeOldFamily);
// NoFamily where it proves none.
CodecFamily StreamFamily(const FirstFrame& frame);

// Whether codes of `family`, the stream's own as its frame tells, decode its
// first frame at least as well as the codes it has, as far as decoders here
// were asked both: a write across a contradiction is made only so. Where
// that family's decoder was not asked (--no-decode, no decoder of it here),
// the frame's word stands.
bool MendDecodesAsWell(const FirstFrame& frame, CodecFamily family);

// Whether a stream's first frame says its codes are of a family it is not:
// it is MPEG-4 Part 2 or H.264 under codes of another family, or an old
// MS-MPEG4 stream under codes of MPEG-4 Part 2 or H.264.
bool CodesContradictStream(CodecId codec, const FirstFrame& frame);

// Whether codes of `family` may stand for the stream, as far as its first
// frame tells: any family where it tells nothing.
bool StreamAllowsFamily(const FirstFrame& frame, CodecFamily family);

// VerdictFor, with what the stream's first frame says. Where it says the
// codes are of a family the stream is not, a target of the stream's own
// family is written across the codes' family, which the stream proves, and
// any other (its own codec too) is StreamContradicted: it would keep or
// make codes the stream contradicts; and the write is StreamMendWorse
// where the new codes decode the frame less well (MendDecodesAsWell). Where the stream agrees with its
// codes, or tells nothing, the verdict is VerdictFor's.
StreamVerdict VerdictForStream(CodecId codec, const FirstFrame& frame, CodecId target);

// Whether what the decoder the codes select made of the stream's first
// frame, if one was asked, lets it play: where it decoded it, or read it to
// its last row, which players conceal; not where it failed earlier, would
// not open for it, or was never handed a picture of its size.
bool PlaysAsDecoded(const FirstFrame& frame);

// The codec a player picks a stream's decoder by (DecoderCode): its format
// code's, which libavcodec, DirectShow and Media Foundation go by, where
// that names a codec of another family than the codes together do; else
// the codec its codes declare. Video for Windows goes by the handler code
// first: a stream whose two codes name codecs of two families plays or not
// as the player picks.
CodecId CodecPlayersPick(const VideoStream& stream);

// The codec whose codes a stream's writer puts, as its first frame names the
// writer: for MPEG-4 Part 2, Xvid's, DivX's, or, for ffmpeg's and a stream
// that names no writer, FFmpeg MPEG-4's, so that decoders read it as its
// writer meant (libavcodec takes a stream that names no writer under XVID
// for Xvid's, and decodes it with Xvid's IDCT); NoCodec for any other.
CodecId WritersCodec(const FirstFrame& frame);
