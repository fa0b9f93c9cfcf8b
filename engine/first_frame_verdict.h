// What a video stream's first frame says of the file: the family the
// stream is, whether the codes the header declares contradict it, what a
// switch to a target then does, and which codes its players and its writer
// go by. A reader asking why a file is called a contradiction finds the
// rules here.
#pragma once

#include "avi_header.h"
#include "codec_table.h"
#include "first_frame.h"

// The family a stream's first frame proves: MPEG-4 Part 2 or H.264 by its
// bytes, or an old family a decoder of it proved; NoFamily where it
// proves none.
CodecFamily StreamFamily(const FirstFrame& frame);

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
// make codes the stream contradicts. Where the stream agrees with its
// codes, or tells nothing, the verdict is VerdictFor's.
StreamVerdict VerdictForStream(CodecId codec, const FirstFrame& frame, CodecId target);

// Whether what a decoder made of the stream's first frame, if one was
// asked, lets it play: not where the decoder failed on it, would not open
// for it, or was never handed a picture of its size.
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
