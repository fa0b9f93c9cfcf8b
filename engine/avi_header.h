// What an AVI header declares and where: every offset, mark and rule that
// decides which bytes may be written. It reads a header (at the fixed
// offsets of the usual layout, or by walking its chunks, avi_streams.h),
// gives each video stream a verdict, and writes every planned code or none.
// The dialog's probe and patch (header_patch.h) and the command line's
// switch and undo (header_switch.h) are policies on top of it. Nothing here
// needs the C++ library's containers, so the dialog's program stays small;
// HeaderFindings is the command line's.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "codec_table.h"
#include "file_access.h"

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
};

// The RIFF signature at 0 and the form type at 8 of every AVI file.
extern const FourCC RiffSignature;
extern const FourCC AviForm;

// Where the first stream's codes stand in an AVI file of the usual layout.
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
};

enum StreamVerdict : uint8_t {
  StreamShown,          // only read
  StreamToWrite,        // switched, or (a dry run, a failed write) due to be
  StreamAlready,        // declares the target already
  StreamRefused,        // one of the nine, but not of the target's family
  StreamUnknown,        // none of the nine; left alone
  StreamUnusualLayout,  // the fixed offsets of a header not laid out as usual
  StreamRestored,       // an undo put its earlier codes back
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

struct CodeChange {
  uint32_t Offset;
  FourCC Before, After;
};

struct HeaderFindings {
  HeaderStatus Status;
  std::vector<VideoStream> Video;   // in the file's order
  std::vector<CodeChange> Changes;  // made, or in a dry run due
};

// Four bytes at `offset`; a short read counts as failed.
bool ReadCode(FileHandle file, uint32_t offset, FourCC* code);

// Reads the signatures at 0 and 8 and the handler code at 112, 4 bytes at a
// time: 16 bytes in all, whatever the file's size.
HeaderStatus ReadFixedHandler(FileHandle file, FourCC* handler);

// Whether the open file is of the usual layout: it holds the layout's marks
// and is long enough for the compression code at 188, which is read into
// `compression`. Only then may the fixed offsets be written, and a write
// never lengthens the file.
bool ReadUsualLayout(FileHandle file, FourCC* compression);

// The codec a walked video stream declares: its handler code in any letter
// case; where that is none of the nine (VLC writes it byte-reversed,
// "3VID", some writers leave zeros), its compression code, in any case too.
// The compression code DIV3 names DivX V3 Low: DivX V3 Fast declares the
// same one, and only a handler "div4" tells them apart.
CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression);

// What a switch to `target` (1 to 9) does to a stream of codec `codec`:
// StreamToWrite, StreamAlready, StreamRefused or StreamUnknown.
StreamVerdict VerdictFor(CodecId codec, CodecId target);

// Whether the file still holds every change's Before, read again through
// the same handle.
bool StillHolds(FileHandle file, const CodeChange* changes, size_t count);

// Writes every change; if one fails, puts back what was there before at
// each place written so far, the failed one too, so the file is never left
// half-switched. Answers whether all were written.
bool WriteChanges(FileHandle file, const CodeChange* changes, size_t count);
