// The command line's work on one file: reads what its header declares, or
// switches it within its family, through one open where it can. The same
// rules as the dialog's patch, without its fixed order of calls: one read
// of the header instead of 4-byte pieces, and the attributes touched only
// when a read-only file must be written.
#pragma once

#include "codec_table.h"
#include "header_patch.h"

struct SwitchRequest {
  CodecId Target;  // NoCodec: only read
  bool AnyCase;    // recognise handler codes in any letter case
  bool DryRun;     // decide as for a switch, but write nothing
};

struct HeaderFindings {
  // Done: the header was read through to the handler code and, for a
  // switch, the file now declares the target (or, in a dry run, would) or
  // declared it already. NotWritten: a switch found a codec that does not
  // offer the target, or a header not in the usual layout. Otherwise why the
  // file could not be read, or (CannotWrite) written.
  HeaderStatus Status;
  CodecId Codec;  // what the header declared before; NoCodec if not read
  bool HasHandler, HasCompression;
  FourCC Handler, Compression;  // the codes found at 112 and 188
};

void SwitchHeader(const char* path, const SwitchRequest& request, HeaderFindings* found);
