// Reads which codec an AVI file's header declares, or switches it to another
// by overwriting two four-character codes in place.
#pragma once

#include <stdint.h>

#include "codec_table.h"

enum HeaderStatus : uint8_t {
  Done = 0,         // the probe found a code, or the patch was written
  NotFound = 1,     // the file cannot be opened for reading at all
  CannotRead = 2,   // a read failed or came short
  CannotWrite = 3,  // the file cannot be opened for writing, or the patch failed
  NotAvi = 4,       // not a RIFF file of form "AVI "
  // A patch read a header it will not write to: not in the usual layout, or
  // no longer declaring a codec that offers the target. Nothing was written.
  NotWritten = 5,
  // Only the command line's walk of the header's chunks gives these two.
  BrokenHeader = 6,   // a chunk runs past its list or the file; no header list
  HeaderTooLong = 7,  // the header list ends past what is read of a file
};

struct HeaderResult {
  HeaderStatus Status;
  // Written only when the header was read through to the handler code; on
  // every other path it keeps its earlier value. After a patch it is what
  // the file declared before.
  CodecId Codec;
};

// Where the first stream's codes stand in an AVI file of the usual layout.
// A probe does not walk the chunks; a patch checks that they stand there.
const uint32_t HandlerCodeOffset = 112;      // fccHandler of the stream header
const uint32_t CompressionCodeOffset = 188;  // biCompression of the stream format

// The outcome of the last ProcessHeader call; written only by ProcessHeader.
extern HeaderResult HeaderOutcome;

// target == NoCodec probes the file. 1 to 9 switches it to that codec, but
// only if the header, read again within the same open, is in the usual
// layout and declares a codec that offers `target`; otherwise the result is
// NotWritten and the file is as it was. The result is left in HeaderOutcome.
void ProcessHeader(const char* fileName, CodecId target);

bool CanOpenForReading(const char* fileName);
