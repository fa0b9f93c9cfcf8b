/*
 * NoteLogLine fills a DecodeLog one log line at a time while a frame decodes, and ReadingFromLog
 * then turns that log, whether a frame came out and the picture size into a FrameReading. Extents
 * are scaled to WholeExtent: an error gives the share of macroblocks before it, junk bits the
 * share of bits read, and overreading more than whole.
 */
#include "libavcodec_log.h"

#include <stdio.h>
#include <string.h>

// The number after `prefix` at the start of `line`, if `line` starts so.
static bool NumberAfter(const char* line, const char* prefix, int64_t* number) {
  size_t length = strlen(prefix);
  if (strncmp(line, prefix, length) != 0) return false;
  long long n;
  // Negative numbers are refused so that -1 keeps meaning nothing was said.
  if (sscanf(line + length, "%lld", &n) != 1 || n < 0) return false;
  *number = n;
  return true;
}

void NoteLogLine(const char* line, DecodeLog* log) {
  int64_t n;
  long long x, y;
  // Only the first error is where the decoder stopped reading.
  if (log->ErrorMb < 0 && log->ErrorX < 0) {
    if (NumberAfter(line, "Error at MB: ", &n)) {
      log->ErrorMb = n;
      return;
    }
    if (sscanf(line, "error while decoding MB %lld %lld", &x, &y) == 2 && x >= 0 && y >= 0) {
      log->ErrorX = x;
      log->ErrorY = y;
      return;
    }
  }
  if (NumberAfter(line, "discarding ", &n) && strstr(line, " junk bits at end")) log->JunkBits = n;
  if (NumberAfter(line, "overreading ", &n)) log->OverreadBits = n;
}

FrameReading ReadingFromLog(bool decoded, const DecodeLog& log, int32_t width, int32_t height,
                            uint32_t frameBytes) {
  int64_t rows = height < 0 ? -(int64_t)height : height;
  int64_t mbWidth = ((int64_t)width + 15) / 16, mbHeight = (rows + 15) / 16;
  int64_t x = log.ErrorX, y = log.ErrorY;
  if (log.ErrorMb >= 0 && mbWidth > 0) {
    // Rows count mb_width + 1 each: a width of 320 gives mbWidth 20, so "Error at MB: 43" is x 1,
    // y 2.
    x = log.ErrorMb % (mbWidth + 1);
    y = log.ErrorMb / (mbWidth + 1);
  }
  bool placed = x >= 0 && y >= 0 && x < mbWidth && y < mbHeight;
  if (log.ErrorMb >= 0 || log.ErrorX >= 0) {
    // An error said, whether or not a concealed picture came of it.
    if (!placed) return {FrameNotDecoded, UnknownExtent};
    // For a 20 x 15 macroblock picture, x 1 and y 2 give 41/300 of WholeExtent.
    uint16_t before = (uint16_t)((y * mbWidth + x) * WholeExtent / (mbWidth * mbHeight));
    bool lastRow = mbHeight >= 2 && y == mbHeight - 1;
    return {lastRow ? FrameErrorAtEnd : FrameNotDecoded, before};
  }
  if (!decoded) return {FrameNotDecoded, UnknownExtent};
  int64_t bits = 8 * (int64_t)frameBytes;
  if (bits == 0) return {FrameDecoded, UnknownExtent};
  if (log.JunkBits > 0) {
    int64_t read = log.JunkBits < bits ? bits - log.JunkBits : 0;
    return {FrameDecoded, (uint16_t)(read * WholeExtent / bits)};
  }
  if (log.OverreadBits > 0) {
    // Past the end: more than whole, at most twice.
    int64_t past = log.OverreadBits < bits ? log.OverreadBits : bits;
    // The excess is rounded up: 8 overread bits of an 800-bit frame add a hundredth of
    // WholeExtent, rounded up.
    int64_t extent = WholeExtent + (past * WholeExtent + bits - 1) / bits;
    return {FrameDecoded, (uint16_t)extent};
  }
  return {FrameDecoded, WholeExtent};
}
