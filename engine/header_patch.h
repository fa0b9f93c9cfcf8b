// The dialog's work on a file: reads which codec its header declares, or
// switches it to another by overwriting the two codes at the fixed offsets,
// in place.
#pragma once

#include <stdint.h>

#include "avi_header.h"
#include "codec_table.h"

struct HeaderResult {
  HeaderStatus Status;
  // Written only when the header was read through to the handler code; on
  // every other path it keeps its earlier value. After a patch it is what
  // the file declared before.
  CodecId Codec;
};

// The outcome of the last ProcessHeader call; written only by ProcessHeader.
extern HeaderResult HeaderOutcome;

// target == NoCodec probes the file. 1 to 9 switches it to that codec, but
// only if the header, read again within the same open, is in the usual
// layout and declares a codec that offers `target`; otherwise the result is
// NotWritten and the file is as it was. The result is left in HeaderOutcome.
void ProcessHeader(const char* fileName, CodecId target);

bool CanOpenForReading(const char* fileName);
