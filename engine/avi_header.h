// What an AVI header declares and what may become of it: the signatures,
// each video stream's codes and codec, its verdict for a target by its
// codes, and the writing of every planned code or none. The header is read at the fixed
// offsets of the usual layout (fixed_offsets.h) or by walking its chunks
// (avi_streams.h). The dialog's probe and patch (header_patch.h) and the
// command line's switch and undo (header_switch.h) are policies on top of
// it. Nothing here needs the C++ library's containers, so the dialog's
// program stays small.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "codec_table.h"
#include "file_access.h"
#include "first_frame.h"

enum HeaderStatus : uint8_t {
  Done = 0,         // the header was read, and what was due written
  NotFound = 1,     // the file cannot be opened for reading at all
  CannotRead = 2,   // a read failed or came short
  CannotWrite = 3,  // the file cannot be opened for writing, or a write failed
  NotAvi = 4,       // not a RIFF file of form "AVI "
  // A header was read but not written to: not in the usual layout (the
  // fixed offsets), its codes changed between the look and the write, or
  // (an undo) it no longer holds what was written. Nothing was written.
  NotWritten = 5,
  // Only the walk of the chunks gives these two.
  BrokenHeader = 6,   // a chunk runs past its list or the file; no header list
  HeaderTooLong = 7,  // the header list ends past what is read of a file
  // At the fixed offsets, where a caller asks them described: the first
  // stream is not a video stream, so 112 and 188 hold no video codes.
  FirstStreamNotVideo = 8,
  // The path no longer leads to the file the caller found there, or a held
  // write was planned on: another file, or a link, took its place while the
  // run went on. Nothing was written.
  Replaced = 9,
  HeaderStatusCount  // not a status: how many there are
};

// The RIFF signature at 0 and the form type at 8 of every AVI file, the
// ids of a stream's header and format chunks, and the type a video
// stream's header gives.
extern const FourCC RiffSignature;
extern const FourCC AviForm;
extern const FourCC StreamHeaderChunk;  // "strh"
extern const FourCC StreamFormatChunk;  // "strf"
extern const FourCC VideoStreamType;    // "vids"

struct StreamCodes {
  int Number;   // the stream's place among all the file's streams, from 0
  FourCC Type;  // fccType: "vids", "auds", ...
  bool HasHandler;
  FourCC Handler;  // fccHandler of the stream header
  uint32_t HandlerOffset;
  // Only for a video stream whose format is long enough to hold it.
  bool HasCompression;
  FourCC Compression;  // biCompression, 16 bytes into the format
  uint32_t CompressionOffset;
  int32_t Width, Height;  // biWidth and biHeight, with the compression code
  // The stream header's time base and length, where it holds them: a frame
  // lasts Scale/Rate seconds (dwScale, dwRate), and there are Length frames
  // (dwLength). Only a walk of the header reads them.
  bool HasTiming;
  uint32_t Scale, Rate, Length;
};

enum StreamVerdict : uint8_t {
  StreamShown,          // only read
  StreamToWrite,        // switched, or (a dry run, a failed write) due to be;
                        // Becomes == Codec: given the table's codes for it
  StreamAlready,        // declares the target already
  StreamRefused,        // a codec of the table, but not of the target's family
  StreamUnknown,        // no codec of the table (of the dialog's nine, by its rules); left alone
  StreamUnusualLayout,  // the fixed offsets of a header not laid out as usual
  StreamRestored,       // an undo put its earlier codes back
  StreamNoTarget,       // a codec of the table, but no codec of its family is wanted
  // Its first frame contradicts its codes, and is of another family than
  // the target's too: the switch would keep codes its stream contradicts.
  // Left alone.
  StreamContradicted,
  // --to playable: its first frame is of one of the three old families,
  // under codes of another, and which of the three it is nothing here
  // tells. Left alone.
  StreamFamilyUntold,
  // --to playable: its codes' decoder here failed on its first frame, and
  // no decoder told another family: the stream may be damaged. Left alone.
  StreamUndecodable,
  // Its first frame contradicts its codes, but codes of the stream's own
  // family decode that frame less well here than its codes do: the
  // evidence disagrees, and a write could make it play worse. Left alone.
  StreamMendWorse,
};

struct VideoStream {
  StreamCodes Codes;  // as read
  CodecId Codec;      // as read; UnknownCodec when no codec of the table
  // The compression code decided, since the handler code names no codec
  // of the table (CodecOfCodes).
  bool ByCompression;
  StreamVerdict Verdict;
  CodecId Becomes;   // for StreamToWrite and StreamRestored
  FirstFrame Frame;  // where the walk read it: what the stream's first frame says
};

struct CodeChange {
  uint32_t Offset;
  FourCC Before, After;
};

// Four bytes at `offset`; a short read counts as failed.
bool ReadCode(FileHandle file, uint32_t offset, FourCC* code);

// The code a player picks a stream's decoder by: its format's compression
// code, else its handler code.
FourCC DecoderCode(const StreamCodes& stream);

// The codec a walked video stream declares (CodecOfCodes), and whether its
// compression code alone told it.
CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression);

// Whether a stream's two codes already name `codec`: as a pair, in any
// letter case, or each of them on its own (ffmpeg's DX50/DX50, MEncoder's
// XVID/XVID and h264/h264).
bool CodesName(const StreamCodes& stream, CodecId codec);

// What each stream is to become: `Target`, or, where a target is given for
// each codec, the one for the stream's codec.
struct TargetChoice {
  CodecId Target;                // NoCodec: none
  const CodecId* TargetByCodec;  // or null: a stream of codec c becomes TargetByCodec[c]
  // Whether anything is to become another codec, or only to be read.
  bool Switches() const { return Target != NoCodec || TargetByCodec; }
  CodecId TargetFor(CodecId codec) const { return TargetByCodec ? TargetByCodec[codec] : Target; }
};

// What a switch to `target` (any codec of the table, or NoCodec where no
// codec is wanted) does to a stream of codec `codec`, by their codes
// alone: StreamToWrite, StreamAlready, StreamRefused, StreamNoTarget or
// StreamUnknown.
StreamVerdict VerdictFor(CodecId codec, CodecId target);

// What became of a write of planned changes.
enum WriteOutcome : uint8_t {
  CodesWritten,
  CodesChanged,  // the file no longer held what was planned on, or could not be read: nothing written
  WriteFailed,   // a write failed; what was written is put back
};

// Codes that lie within this many bytes of each other are written together.
const uint32_t SpanLimit = 4096;

// Writes the changes through the handle that read the header, after
// reading them again: another program may have written the file since.
// The changes go in spans, one write each: every run of changes in
// ascending order whose first and last lie within SpanLimit bytes (a
// stream's two codes, and in most files every stream's), written as the
// bytes from the first to the last as just read, with the new codes in
// them. So a process stopped between two calls never leaves a stream
// half-switched, and each span costs one write. Every span is read and
// each change's Before checked before anything is written. A write that
// fails puts back what each span written so far held, the failed one too,
// and gives the system's reason in `why` where asked.
WriteOutcome WriteIfUnchanged(FileHandle file, const CodeChange* changes, size_t count,
                              FileFailure* why = nullptr);

// The file's status after such a write: Done, NotWritten (nothing written)
// or CannotWrite.
HeaderStatus StatusAfterWrite(WriteOutcome outcome);
