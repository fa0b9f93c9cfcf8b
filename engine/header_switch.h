// The work on one file of a caller that takes every video stream (the
// command line): which codec each declares, switching every stream that
// may become the target, and putting back the exact bytes an earlier
// switch replaced. Only the codes of video
// streams are ever written, through the one open that read them, after
// reading them again; the attributes are touched only when a read-only file
// must be written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "avi_header.h"
#include "codec_table.h"
#include "file_access.h"
#include "file_place.h"
#include "first_frame_decode.h"

struct HeaderFindings {
  HeaderStatus Status;
  std::vector<VideoStream> Video;   // in the file's order
  std::vector<CodeChange> Changes;  // made, or in a dry run due
  // For NotFound, for CannotRead where a read failed, and for CannotWrite:
  // why the open, the read or the write failed, as the system says.
  FileFailure Why = NoFileFailure;
  // CannotWrite came of a write that failed (and was put back), not of an
  // open for writing.
  bool WriteFailed = false;
  // The read-only attribute, lifted to write the file, could not be put
  // back: the file was written, but is read-only no more.
  bool ReadOnlyLost = false;
};

struct SwitchRequest {
  CodecId Target;  // NoCodec: only read
  // The dialog's rules: the first stream's codes at the fixed offsets,
  // written only in a header of the usual layout, recognised in the table's
  // letter case unless AnyCase. Otherwise the header's chunks are walked and
  // every code recognised in any case.
  bool Strict;
  bool AnyCase;
  bool DryRun;  // decide as for a switch, but write nothing
  // Where given, a target for each codec instead of Target: a stream whose
  // players pick codec c (CodecPlayersPick) becomes TargetByCodec[c]; c
  // itself leaves it as it is, NoCodec means no codec of its family is
  // wanted (StreamNoTarget). A stream of MPEG-4 Part 2 that is to become
  // another codec becomes its writer's (WritersCodec) where that is one's
  // own target.
  const CodecId* TargetByCodec;
  // With TargetByCodec: where a stream's first frame says its codes are of
  // a family it is not, it becomes TargetByFamily[the family it is]
  // instead, across its codes' family (NoCodec: none of that family is
  // wanted).
  const CodecId* TargetByFamily;
  // Where given, the decoders asked about the streams' first frames, when
  // Decode says; what they make of one is in the stream's Frame.
  const FrameDecoders* Decoders = nullptr;
  DecodeWhen Decode = DecodeNever;

  TargetChoice Targets() const { return {Target, TargetByCodec}; }
  bool Switches() const { return Targets().Switches(); }
  CodecId TargetFor(CodecId codec) const { return Targets().TargetFor(codec); }
};

// Called once per file, with the first handle that opened it, before
// anything is read through it: a caller working on several files at once
// may hold the work back there until others on the same file are done.
typedef std::function<void(FileHandle file)> OpenedHook;

// The first bytes of a stream's first frame as a plan read them: a held
// write is made only where they are still there.
struct FrameSeen {
  uint64_t At;
  std::vector<uint8_t> Bytes;
};

// A write planned and not yet made: the file open for writing, where it
// was found, what its streams' first frames held, and where its read-only
// attribute was lifted for the write, the attributes to put back once it
// is made.
struct HeldWrite {
  FileHandle File = NoFile;  // NoFile: no write is held
  FilePlace Place;
  std::vector<FrameSeen> Frames;
  bool AttributesLifted = false;
  uint32_t Attributes = 0;
};

struct FileHooks {
  OpenedHook Opened;
  // Where given, a write that is due is not made here: the call returns
  // with the changes planned and the write held in *Hold (else NoFile
  // there), and FinishHeldWrite makes or drops it. So a caller keeping a
  // write-ahead log puts the changes on storage before any byte of them is
  // written, and may plan further files meanwhile.
  HeldWrite* Hold = nullptr;
};

// Done: the header was read and the changes, if any, written (or, in a dry
// run, found due); each video stream's verdict tells what became of it.
// NotWritten: the codes changed between the look and the write, or (with
// Strict) the header is not laid out as usual. Otherwise why the file could
// not be read or written.
// Replaced: the file at `place` is not the one the caller found there.
void SwitchHeader(const FilePlace& place, const SwitchRequest& request, HeaderFindings* found,
                  const FileHooks& hooks = {});
void SwitchHeader(const char* path, const SwitchRequest& request, HeaderFindings* found,
                  const FileHooks& hooks = {});

// Makes the write SwitchHeader or RestoreCodes held (FileHooks::Hold),
// after reading the codes once more, or, unless `write`, drops it
// (NotWritten); closes the file and puts back its attributes either way.
// Where the file's place no longer leads to it (renamed away, another put
// there), nothing is written (Replaced); nor where its streams' first
// frames changed since the plan (NotWritten).
void FinishHeldWrite(HeldWrite* held, bool write, HeaderFindings* found);

// Puts each change's Before back where a video stream's code still holds
// its After. A code that holds its Before already is left as it is (a run
// stopped before it wrote there); a code that holds neither means the file
// has changed since, and then nothing is written (NotWritten).
void RestoreCodes(const FilePlace& place, const std::vector<CodeChange>& changes, bool dryRun,
                  HeaderFindings* found, const FileHooks& hooks = {});
void RestoreCodes(const char* path, const std::vector<CodeChange>& changes, bool dryRun,
                  HeaderFindings* found, const FileHooks& hooks = {});
