/* A stand-in for one installed FFmpeg version, for the test of which
   version the program takes: the four calls it asks before it takes a
   libavcodec, each answering that every code is codec 1, which a decoder
   named STUB_NAME decodes. Built as libavformat and libavcodec of one
   version; STUB_INCOMPLETE leaves avcodec_get_name out, as a libavcodec
   that lacks a call would. */
#include <stddef.h>

struct Codec {
  const char* name; /* an AVCodec begins with its name */
};

static const struct Codec decoder = {STUB_NAME};
static const int tags = 0;

const void* avformat_get_riff_video_tags(void) { return &tags; }

int av_codec_get_id(const void* const* tagTables, unsigned int tag) {
  (void)tagTables;
  (void)tag;
  return 1;
}

const void* avcodec_find_decoder(int id) { return id == 1 ? &decoder : NULL; }

#ifndef STUB_INCOMPLETE
const char* avcodec_get_name(int id) { return id == 1 ? STUB_NAME : NULL; }
#endif
