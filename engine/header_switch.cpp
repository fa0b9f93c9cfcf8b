#include "header_switch.h"

#include "avi_streams.h"
#include "file_access.h"
#include "first_frame_verdict.h"
#include "fixed_offsets.h"

namespace {
// What is asked of a file: a switch (or only a look), or an undo of logged
// changes. Request.DryRun says for both whether anything is written.
struct HeaderTask {
  enum { Switch, Undo } Kind;
  SwitchRequest Request;                  // for a switch; for an undo only DryRun
  const std::vector<CodeChange>* Logged;  // for an undo: the changes to put back
  // Whether the work may write at all: a look never opens for writing.
  bool MayWrite() const { return Kind == Switch ? Request.Switches() : !Logged->empty(); }
};
}  // namespace

// Strict: the fixed offsets as one video stream.
static void ReadFixedHeader(FileHandle file, const SwitchRequest& request, HeaderFindings* found) {
  FixedOffsetsFindings fixed;
  DecideAtFixedOffsets(file, {request.Targets(), request.AnyCase, true}, &fixed);
  found->Status = fixed.Status;
  if (fixed.Stream.Codes.HasHandler) found->Video.push_back(fixed.Stream);
  found->Changes.assign(fixed.Changes, fixed.Changes + fixed.ChangeCount);
}

// With `firstFrames`, what each video stream's first frame says too.
static void ReadWalkedHeader(FileHandle file, bool firstFrames, HeaderFindings* found) {
  AviStreams walk;
  ReadStreams(file, &walk, firstFrames);
  found->Status = walk.Status;
  found->Why = walk.ReadFailure;
  found->Video.reserve(walk.Streams.size());
  for (size_t i = 0; i < walk.Streams.size(); i++) {
    const StreamCodes& codes = walk.Streams[i];
    if (!IsVideo(codes)) continue;
    found->Video.push_back({codes, UnknownCodec, false, StreamShown, NoCodec, {}});
    VideoStream& video = found->Video.back();
    video.Codec = CodecOfStream(codes, &video.ByCompression);
    if (i < walk.Frames.size()) video.Frame = walk.Frames[i];
  }
}

// Whether the stream's codes are the table's for `codec`, letter for letter.
static bool HoldsTheTablesCodes(const StreamCodes& s, CodecId codec) {
  CodecCodes table = CodesFor(codec);
  return (!s.HasHandler || SameFourCC(s.Handler, table.Handler)) &&
         (!s.HasCompression || SameFourCC(s.Compression, table.Compression));
}

// To the one that plays: what the stream becomes, and its verdict. Answers
// false where it is left with its verdict said (its family untold).
// Players pick by the format code (CodecPlayersPick): a stream plays as that
// codec, or, where its stream contradicts it, as one of its own family
// (only its bytes can say which); one of MPEG-4 Part 2 that is to take other
// codes takes its writer's, where they play here.
static bool PlanPlayable(const SwitchRequest& request, VideoStream* v, CodecId* target) {
  CodecId players = CodecPlayersPick(*v);
  bool contradicted = CodesContradictStream(players, v->Frame);
  if (contradicted) {
    CodecFamily family = StreamFamily(v->Frame);
    if (family == NoFamily) {
      v->Verdict = StreamFamilyUntold;
      return false;
    }
    if (!MendDecodesAsWell(v->Frame, family)) {
      v->Verdict = StreamMendWorse;
      return false;
    }
    *target = request.TargetByFamily ? request.TargetByFamily[family] : (CodecId)NoCodec;
  } else {
    *target = request.TargetByCodec[players];
  }
  CodecId writers = WritersCodec(v->Frame);
  bool takesOther = *target != NoCodec && *target != players;
  if (takesOther && FamilyOf(*target) == FamilyOf(writers) && request.TargetByCodec[writers] == writers)
    *target = writers;
  if (*target == NoCodec) {
    v->Verdict = IsKnownCodec(v->Codec) ? StreamNoTarget : StreamUnknown;
  } else if (!takesOther) {
    // Its own codes' decoder failed on its first frame, or could not be
    // asked about it: it does not play as it is, which is said, not taken
    // for done.
    v->Verdict = PlaysAsDecoded(v->Frame) ? StreamAlready : StreamUndecodable;
  } else {
    v->Verdict = StreamToWrite;
  }
  return v->Verdict == StreamToWrite;
}

// Every video stream whose codec offers its target gets the target's codes.
// So does a stream of the one target asked whose codes are not the table's
// (in capitals, VLC's reversed handler, a handler none of the table's) where
// the target is one of the dialog's nine, or, for any other, where its two
// codes do not already name it (CodesName): a reader that knows only the
// table's codes, the dialog, then takes it. Its codes that differ are
// written, the others left. Not with a target for each codec (to the one
// that plays): there a stream's own codes are the ones a decoder took, and
// only those that differ from its new codec's are written.
static void PlanSwitch(const SwitchRequest& request, HeaderFindings* found) {
  found->Changes.reserve(2 * found->Video.size());
  for (VideoStream& v : found->Video) {
    CodecId target = request.Target;
    bool onlyWhatDiffers;
    if (request.TargetByCodec) {
      if (!PlanPlayable(request, &v, &target)) continue;
      onlyWhatDiffers = true;
    } else {
      v.Verdict = VerdictForStream(v.Codec, v.Frame, target);
      onlyWhatDiffers = v.Verdict == StreamAlready && !HoldsTheTablesCodes(v.Codes, target) &&
                        (IsDialogCodec(target) || !CodesName(v.Codes, target));
      if (onlyWhatDiffers) v.Verdict = StreamToWrite;
    }
    if (v.Verdict != StreamToWrite) continue;
    v.Becomes = target;
    CodecCodes codes = CodesFor(target);
    const StreamCodes& s = v.Codes;
    if (s.HasHandler && !(onlyWhatDiffers && SameFourCC(s.Handler, codes.Handler)))
      found->Changes.push_back({s.HandlerOffset, s.Handler, codes.Handler});
    if (s.HasCompression && !(onlyWhatDiffers && SameFourCC(s.Compression, codes.Compression)))
      found->Changes.push_back({s.CompressionOffset, s.Compression, codes.Compression});
  }
}

// The code at `offset`, if it is one of a stream's two, and in `stream`
// which stream's; else null.
static FourCC* CodeAtOffset(std::vector<StreamCodes>* streams, uint32_t offset, size_t* stream) {
  for (size_t i = 0; i < streams->size(); i++) {
    StreamCodes& s = (*streams)[i];
    *stream = i;
    if (s.HasHandler && s.HandlerOffset == offset) return &s.Handler;
    if (s.HasCompression && s.CompressionOffset == offset) return &s.Compression;
  }
  return nullptr;
}

// Each logged change goes back where a video stream's code still holds what
// was written; one that holds what was there before is done already. If
// any holds neither, nothing is planned (NotWritten).
static void PlanRestore(const std::vector<CodeChange>& logged, HeaderFindings* found) {
  std::vector<StreamCodes> restored;
  for (const VideoStream& v : found->Video) restored.push_back(v.Codes);
  for (const CodeChange& c : logged) {
    size_t stream = 0;
    FourCC* now = CodeAtOffset(&restored, c.Offset, &stream);
    if (now && !SameFourCC(*now, c.After) && SameFourCC(*now, c.Before)) continue;
    if (!now || !SameFourCC(*now, c.After)) {
      found->Status = NotWritten;
      found->Changes.clear();
      return;
    }
    *now = c.Before;
    found->Video[stream].Verdict = StreamRestored;
    found->Changes.push_back({c.Offset, c.After, c.Before});
  }
  for (size_t i = 0; i < found->Video.size(); i++) {
    bool byCompression;
    if (found->Video[i].Verdict == StreamRestored)
      found->Video[i].Becomes = CodecOfStream(restored[i], &byCompression);
  }
}

// Reads the open file's header and plans the changes; none unless Done.
static void Plan(FileHandle file, const HeaderTask& work, HeaderFindings* found) {
  *found = HeaderFindings{Done, {}, {}, NoFileFailure};
  if (work.Kind == HeaderTask::Switch && work.Request.Strict) {
    ReadFixedHeader(file, work.Request, found);
  } else {
    ReadWalkedHeader(file, work.Kind == HeaderTask::Switch, found);
    const SwitchRequest& r = work.Request;
    if (work.Kind == HeaderTask::Switch && r.Decoders) {
      CodecId named = r.Switches() && !r.TargetByCodec ? r.Target : (CodecId)NoCodec;
      DecodeFirstFrames(file, *r.Decoders, r.Decode, named, &found->Video);
    }
    if (found->Status == Done) {
      if (work.Kind == HeaderTask::Undo) {
        PlanRestore(*work.Logged, found);
      } else if (work.Request.Switches()) {
        PlanSwitch(work.Request, found);
      }
    }
  }
  if (found->Status != Done) found->Changes.clear();
}

// Writes the planned changes through the handle that read them, after
// reading the codes once more (another program may have written them
// since), or, unless `write`, drops them (NotWritten).
static void WriteOrDrop(FileHandle file, bool write, HeaderFindings* found) {
  if (write) {
    WriteOutcome outcome = WriteIfUnchanged(file, found->Changes.data(), found->Changes.size(), &found->Why);
    found->Status = StatusAfterWrite(outcome);
    found->WriteFailed = outcome == WriteFailed;
  } else {
    found->Status = NotWritten;
    found->Changes.clear();
  }
}

// Puts back the attributes lifted for a write; says so where that fails.
static void PutBackAttributes(const std::string& path, uint32_t attributes, HeaderFindings* found) {
  found->ReadOnlyLost = !Files->SetAttributes(path.c_str(), attributes);
}

// The first bytes of each stream's first frame that the plan read, as the
// file holds them now.
static std::vector<FrameSeen> FramesNow(FileHandle file, const HeaderFindings& found) {
  std::vector<FrameSeen> frames;
  for (const VideoStream& v : found.Video) {
    if (v.Frame.Reach != FrameRead) continue;
    uint32_t size = v.Frame.Size < FrameBytesRead ? v.Frame.Size : FrameBytesRead;
    FrameSeen seen = {v.Frame.At, std::vector<uint8_t>(size)};
    int32_t got =
        v.Frame.At <= UINT32_MAX ? Files->ReadAt(file, (uint32_t)v.Frame.At, seen.Bytes.data(), size) : -1;
    seen.Bytes.resize(got > 0 ? (size_t)got : 0);
    frames.push_back(std::move(seen));
  }
  return frames;
}

static bool SameFrames(const std::vector<FrameSeen>& a, const std::vector<FrameSeen>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].At != b[i].At || a[i].Bytes != b[i].Bytes) return false;
  }
  return true;
}

// Makes the planned write now, or holds it for the caller (hooks.Hold).
// Answers whether it is held: the file stays open, and the attributes
// lifted stay so, until FinishHeldWrite.
static bool WriteOrHold(FileHandle file, const FilePlace& place, const uint32_t* lifted,
                        const FileHooks& hooks, HeaderFindings* found) {
  if (hooks.Hold && !found->Changes.empty()) {
    *hooks.Hold = HeldWrite{file, place, FramesNow(file, *found), lifted != nullptr, lifted ? *lifted : 0};
    return true;
  }
  if (!found->Changes.empty()) WriteOrDrop(file, true, found);
  Files->Close(file);
  if (lifted) PutBackAttributes(place.Path, *lifted, found);
  return false;
}

void FinishHeldWrite(HeldWrite* held, bool write, HeaderFindings* found) {
  // The write waited (for the log): the file may have been renamed away and
  // another put in its place, or its streams' first frames written over
  // since the plan, which its codes alone would not show.
  if (write && !PlaceStillLeadsTo(held->Place, held->File)) {
    found->Status = Replaced;
    found->Why = FileReplaced;
    found->Changes.clear();
  } else {
    WriteOrDrop(held->File, write && SameFrames(held->Frames, FramesNow(held->File, *found)), found);
  }
  Files->Close(held->File);
  if (held->AttributesLifted) PutBackAttributes(held->Place.Path, held->Attributes, found);
  *held = HeldWrite{};
}

// Opens the file at `place`; where that fails, says why in `found`
// (Replaced where another file or a link stands there now).
static FileHandle OpenFound(const FilePlace& place, FileMode mode, HeaderFindings* found) {
  FileFailure why;
  FileHandle file = OpenPlace(place, mode, &why);
  if (file == NoFile) {
    found->Why = why;
    if (why == FileReplaced) found->Status = Replaced;
  }
  return file;
}

// A writable file is read and written through one open, with no look at its
// attributes. Only a file that will not open for writing is looked at
// again: if it is read-only and has changes due, the attribute is lifted,
// the file read and written through a new open, and the attribute put back.
static void WorkOnFile(const FilePlace& place, const HeaderTask& work, HeaderFindings* found,
                       const FileHooks& hooks) {
  *found = HeaderFindings{NotFound, {}, {}, NoFileFailure};
  if (hooks.Hold) *hooks.Hold = HeldWrite{};
  const char* path = place.Path.c_str();

  // One open: for writing when the work may write, else (or when that
  // fails) for reading.
  FileHandle file = work.MayWrite() ? OpenFound(place, ReadWrite, found) : NoFile;
  bool writable = file != NoFile;
  if (found->Status == Replaced) return;
  FileFailure notWritable = work.MayWrite() && !writable ? found->Why : NoFileFailure;
  if (!writable) file = OpenFound(place, ReadOnly, found);
  if (file == NoFile) return;
  found->Why = NoFileFailure;
  if (hooks.Opened) hooks.Opened(file);

  Plan(file, work, found);
  if (writable && !work.Request.DryRun) {
    WriteOrHold(file, place, nullptr, hooks, found);
    return;
  }
  // The file seen, for the open after the attribute is lifted.
  FilePlace seen = place;
  seen.Identified = IdentifyFile(file, &seen.Identity);
  Files->Close(file);
  if (writable || found->Changes.empty()) return;

  // Changes are due in a file that would not open for writing.
  uint32_t attributes;
  if (!Files->GetAttributes(path, &attributes) || !(attributes & ReadOnlyAttribute)) {
    found->Status = CannotWrite;
    found->Why = notWritable;
    return;
  }
  if (work.Request.DryRun) return;
  if (!Files->SetAttributes(path, attributes & ~ReadOnlyAttribute)) {
    found->Status = CannotWrite;
    found->Why = AccessDenied;
    return;
  }
  file = OpenFound(seen, ReadWrite, found);
  if (file == NoFile) {
    if (found->Status != Replaced) found->Status = CannotWrite;
    PutBackAttributes(place.Path, attributes, found);
    return;
  }
  Plan(file, work, found);  // it may have changed since the look above
  WriteOrHold(file, place, &attributes, hooks, found);
}

void SwitchHeader(const FilePlace& place, const SwitchRequest& request, HeaderFindings* found,
                  const FileHooks& hooks) {
  WorkOnFile(place, HeaderTask{HeaderTask::Switch, request, nullptr}, found, hooks);
}

void SwitchHeader(const char* path, const SwitchRequest& request, HeaderFindings* found,
                  const FileHooks& hooks) {
  SwitchHeader(PlaceOf(path), request, found, hooks);
}

void RestoreCodes(const FilePlace& place, const std::vector<CodeChange>& changes, bool dryRun,
                  HeaderFindings* found, const FileHooks& hooks) {
  SwitchRequest onlyDryRun = {NoCodec, false, false, dryRun, nullptr, nullptr};
  WorkOnFile(place, HeaderTask{HeaderTask::Undo, onlyDryRun, &changes}, found, hooks);
}

void RestoreCodes(const char* path, const std::vector<CodeChange>& changes, bool dryRun,
                  HeaderFindings* found, const FileHooks& hooks) {
  RestoreCodes(PlaceOf(path), changes, dryRun, found, hooks);
}
