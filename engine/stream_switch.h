// The command line's work on one file by walking its header: which codec
// each video stream declares, switching every stream that may become the
// target, and putting back the exact bytes an earlier switch replaced.
// Only the codes of video streams are ever written, each through the one
// open that read them, after reading them again.
#pragma once

#include <stdint.h>

#include <vector>

#include "avi_streams.h"
#include "codec_table.h"
#include "header_patch.h"
#include "header_switch.h"

struct CodeChange {
  uint32_t Offset;
  FourCC Before, After;
};

enum StreamVerdict : uint8_t {
  StreamShown,     // only read
  StreamToWrite,   // switched, or (in a dry run or a failed write) due to be
  StreamAlready,   // declares the target already
  StreamRefused,   // one of the nine, but not of the target's family
  StreamUnknown,   // none of the nine; left alone
  StreamRestored,  // an undo put its earlier codes back
};

struct VideoStream {
  StreamCodes Codes;  // as read
  CodecId Codec;      // as read; UnknownCodec when none of the nine
  // The compression code decided, since the handler code names none of
  // the nine.
  bool ByCompression;
  StreamVerdict Verdict;
  CodecId Becomes;  // for StreamToWrite and StreamRestored
};

struct StreamFindings {
  // Done: the header was walked and the changes, if any, written (or, in a
  // dry run, found due). NotWritten: the codes changed between the walk and
  // the write, or (undo) the file no longer holds what the log says was
  // written. Otherwise why the file could not be read or written.
  HeaderStatus Status;
  std::vector<VideoStream> Video;   // in the file's order
  std::vector<CodeChange> Changes;  // made, or in a dry run due
};

// The codec a video stream declares: its handler code in any letter case;
// where that is none of the nine (VLC writes it byte-reversed, "3VID", some
// writers leave zeros), its compression code, in any case too. The
// compression code DIV3 names DivX V3 Low: DivX V3 Fast declares the same
// one, and only a handler "div4" tells them apart.
CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression);

// What a switch to `target` (1 to 9) does to a stream of codec `codec`:
// StreamToWrite, StreamAlready, StreamRefused or StreamUnknown.
StreamVerdict VerdictFor(CodecId codec, CodecId target);

// request.Target == NoCodec only reads. Otherwise every video stream whose
// codec offers the target gets the target's two codes; any other is left.
void SwitchStreams(const char* path, const SwitchRequest& request, StreamFindings* found);

// Puts each change's Before back where the file still holds its After, at
// the code offsets of its video streams; if any of them differs, nothing is
// written (NotWritten).
void RestoreCodes(const char* path, const std::vector<CodeChange>& changes, bool dryRun,
                  StreamFindings* found);
