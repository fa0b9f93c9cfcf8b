/* A stand-in for one installed FFmpeg version, for the test of which
   version the program takes: the four calls it asks before it takes a
   libavcodec, each answering that every code is codec 1, which a decoder
   named STUB_NAME decodes. Built as libavformat and libavcodec of one
   version; STUB_INCOMPLETE leaves avcodec_get_name out, as a libavcodec
   that lacks a call would.
   Its decoder takes every packet it is sent and reports the frame's
   errors only when the frame is asked for, as an FFmpeg that decodes on
   its own threads does: every frame fails there. */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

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

/* The calls of a decode, with no more state than the program's use needs. */
void av_log_set_level(int level) { (void)level; }
void* av_malloc(size_t size) { return malloc(size); }
void av_free(void* pointer) { free(pointer); }

static int context;
void* avcodec_alloc_context3(const void* codec) { return codec == &decoder ? &context : NULL; }
int avcodec_open2(void* context, const void* codec, void** options) {
  (void)context;
  (void)options;
  return codec == &decoder ? 0 : -22;
}
void avcodec_free_context(void** context) { *context = NULL; }
int av_opt_set_int(void* object, const char* name, int64_t value, int flags) {
  (void)object, (void)name, (void)value, (void)flags;
  return 0;
}
int av_opt_set_image_size(void* object, const char* name, int width, int height, int flags) {
  (void)object, (void)name, (void)width, (void)height, (void)flags;
  return 0;
}

struct Packet {
  uint8_t* data; /* the packet's, once given */
};
void* av_packet_alloc(void) { return calloc(1, sizeof(struct Packet)); }
void av_packet_free(void** packet) {
  struct Packet* p = (struct Packet*)*packet;
  if (p) free(p->data);
  free(p);
  *packet = NULL;
}
int av_packet_from_data(void* packet, uint8_t* data, int size) {
  (void)size;
  ((struct Packet*)packet)->data = data;
  return 0;
}
static int frame;
void* av_frame_alloc(void) { return &frame; }
void av_frame_free(void** frame) { *frame = NULL; }

int avcodec_send_packet(void* context, const void* packet) {
  (void)context;
  (void)packet;
  return 0;
}
/* AVERROR_INVALIDDATA */
int avcodec_receive_frame(void* context, void* frame) {
  (void)context;
  (void)frame;
  return -(int)('I' | 'N' << 8 | 'D' << 16 | (unsigned)'A' << 24);
}
