// The codes at the fixed offsets of the usual layout, as the dialog reads
// and writes them (and a strict SwitchRequest): the first stream's
// handler code at 112 and its format's compression code at 188, without
// walking the chunks. The one decision both make is here.
#pragma once

#include <stdint.h>

#include "avi_header.h"
#include "codec_table.h"
#include "file_access.h"

// Where the first stream's header and codes stand in an AVI file of the
// usual layout.
const uint32_t StreamHeaderOffset = 100;     // the chunk "strh"
const uint32_t StreamFormatOffset = 164;     // the chunk "strf"
const uint32_t StreamTypeOffset = 108;       // its fccType
const uint32_t HandlerCodeOffset = 112;      // fccHandler of the stream header
const uint32_t CompressionCodeOffset = 188;  // biCompression of the stream format

struct LayoutMark {
  uint32_t Offset;
  FourCC Code;
};

// The usual layout: a 56-byte video stream header ("strh", then its size,
// then "vids") at 100 and the stream format ("strf") at 164. Only there do
// the two fixed offsets hold the codes; in any other layout they are other
// fields, which a write would corrupt.
const int LayoutMarkCount = 4;
extern const LayoutMark UsualLayout[LayoutMarkCount];

// Reads the signatures at 0 and 8 and the handler code at 112, 4 bytes at a
// time: 16 bytes in all, whatever the file's size.
HeaderStatus ReadFixedHandler(FileHandle file, FourCC* handler);

// Whether the open file is of the usual layout: it holds the layout's marks
// and is long enough for the compression code at 188, which is read into
// `compression`. Only then may the fixed offsets be written, and a write
// never lengthens the file.
bool HasUsualLayout(FileHandle file, FourCC* compression);

struct FixedOffsetsFindings {
  // Done; NotAvi or CannotRead when the handler code was not reached;
  // NotWritten when the codes are due to change in a header not laid out as
  // usual; FirstStreamNotVideo (only when Describe asks) when the first
  // stream header says it is no video stream.
  HeaderStatus Status;
  // The handler code (HasHandler once it was read) and, where it was read,
  // the compression code; its codec, and its verdict for the target.
  VideoStream Stream;
  CodeChange Changes[2];  // due: the handler code's, then the compression code's
  int ChangeCount;
};

struct FixedOffsetsRequest {
  TargetChoice Targets;  // none: only read
  bool AnyCase;          // recognise the handler code in any letter case
  // Read what a report needs beyond the dialog's 16 bytes: the code at 188,
  // whatever the verdict, and the first stream's type where its header
  // stands as usual.
  bool Describe;
};

// Reads the codes at the fixed offsets of an open file and decides, in this
// order: the signatures, the handler code's codec, its verdict for the
// target, and, only when the codes are due to change, the usual layout. A
// file of the target's family in a header of the usual layout gets the
// target's two codes; anything else nothing.
void DecideAtFixedOffsets(FileHandle file, const FixedOffsetsRequest& request, FixedOffsetsFindings* found);
