#include "stream_switch.h"

#include <string.h>

#include <functional>

#include "file_access.h"

// Decides, from the streams the walk recognised, what to write: fills in
// the verdicts and the changes. Answers false when the file must be left
// alone whatever else it holds.
typedef std::function<bool(StreamFindings* found)> Planner;

CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression) {
  *byCompression = false;
  CodecId codec = stream.HasHandler ? CodecFromHandlerAnyCase(stream.Handler) : (CodecId)UnknownCodec;
  if (codec != UnknownCodec || !stream.HasCompression) return codec;
  // The handler codes, lower-cased, are every compression code of the table
  // and "div4" besides, which some writers put there for DivX V3 Fast.
  codec = CodecFromHandlerAnyCase(stream.Compression);
  *byCompression = codec != UnknownCodec;
  return codec;
}

static void Recognise(const AviStreams& walk, StreamFindings* found) {
  for (const StreamCodes& codes : walk.Streams) {
    if (!IsVideo(codes)) continue;
    VideoStream video = {codes, UnknownCodec, false, StreamShown, NoCodec};
    video.Codec = CodecOfStream(codes, &video.ByCompression);
    found->Video.push_back(video);
  }
}

// Whether the file still holds every change's Before, read again through
// the same handle in one read.
static bool StillHolds(FileHandle file, const std::vector<CodeChange>& changes) {
  uint32_t from = changes[0].Offset, to = changes[0].Offset + 4;
  for (const CodeChange& c : changes) {
    if (c.Offset < from) from = c.Offset;
    if (c.Offset + 4 > to) to = c.Offset + 4;
  }
  std::vector<uint8_t> span(to - from);
  if (Files->ReadFrom(file, from, span.data(), to - from) != (int32_t)(to - from)) return false;
  for (const CodeChange& c : changes) {
    if (memcmp(&span[c.Offset - from], c.Before.Bytes, 4) != 0) return false;
  }
  return true;
}

// Writes every change; if one fails, puts back what was there before at
// each place written so far, the failed one too, so the file is never left
// half-switched.
static bool WriteChanges(FileHandle file, const std::vector<CodeChange>& changes) {
  for (size_t i = 0; i < changes.size(); i++) {
    if (Files->Write4At(file, changes[i].Offset, changes[i].After.Bytes)) continue;
    for (size_t j = i + 1; j-- > 0;) {
      Files->Write4At(file, changes[j].Offset, changes[j].Before.Bytes);  // nothing more to try if it fails
    }
    return false;
  }
  return true;
}

// Walks the open file and plans; writes if `write`. Answers whether changes
// are due that this pass did not write.
static bool Pass(FileHandle file, bool write, const Planner& plan, StreamFindings* found) {
  AviStreams walk;
  ReadStreams(file, &walk);
  found->Status = walk.Status;
  found->Video.clear();
  found->Changes.clear();
  if (walk.Status != Done) return false;
  Recognise(walk, found);
  if (!plan(found)) {
    found->Status = NotWritten;
    found->Changes.clear();
    return false;
  }
  if (found->Changes.empty()) return false;
  if (!write) return true;
  if (!StillHolds(file, found->Changes)) {
    found->Status = NotWritten;
  } else if (!WriteChanges(file, found->Changes)) {
    found->Status = CannotWrite;
  }
  return false;
}

// Opens, passes through and closes. Answers false if the file cannot be
// opened in `mode`.
static bool Once(const char* path, FileMode mode, bool write, const Planner& plan, StreamFindings* found,
                 bool* due) {
  FileHandle file = Files->Open(path, mode);
  if (file == NoFile) return false;
  *due = Pass(file, write && mode == ReadWrite, plan, found);
  Files->Close(file);
  return true;
}

// A writable file is read and written through one open, with no look at its
// attributes; a read-only one is written with the attribute lifted, and the
// attribute put back.
static void Run(const char* path, bool onlyRead, bool dryRun, const Planner& plan, StreamFindings* found) {
  *found = StreamFindings{NotFound, {}, {}};
  bool due = false;
  if (!onlyRead && Once(path, ReadWrite, !dryRun, plan, found, &due)) return;
  if (!Once(path, ReadOnly, false, plan, found, &due) || !due) return;

  uint32_t attributes;
  if (!Files->GetAttributes(path, &attributes) || !(attributes & ReadOnlyAttribute)) {
    found->Status = CannotWrite;
    return;
  }
  if (dryRun) return;
  if (!Files->SetAttributes(path, attributes & ~ReadOnlyAttribute)) {
    found->Status = CannotWrite;
    return;
  }
  // Read again: the file may have changed since the look above.
  if (!Once(path, ReadWrite, true, plan, found, &due)) found->Status = CannotWrite;
  Files->SetAttributes(path, attributes);
}

StreamVerdict VerdictFor(CodecId codec, CodecId target) {
  if (codec == UnknownCodec) return StreamUnknown;
  if (codec == target) return StreamAlready;
  return IsOffered(codec, target) ? StreamToWrite : StreamRefused;
}

void SwitchStreams(const char* path, const SwitchRequest& request, StreamFindings* found) {
  CodecId target = request.Target;
  Planner plan = [target](StreamFindings* f) {
    if (target == NoCodec) return true;
    CodecCodes codes = CodesFor(target);
    for (VideoStream& v : f->Video) {
      v.Verdict = VerdictFor(v.Codec, target);
      if (v.Verdict == StreamToWrite) {
        v.Becomes = target;
        const StreamCodes& s = v.Codes;
        if (s.HasHandler) f->Changes.push_back({s.HandlerOffset, s.Handler, codes.Handler});
        if (s.HasCompression) f->Changes.push_back({s.CompressionOffset, s.Compression, codes.Compression});
      }
    }
    return true;
  };
  Run(path, target == NoCodec, request.DryRun, plan, found);
}

// The code a video stream holds at `offset`, if it is one of its two.
static FourCC* CodeAtOffset(StreamCodes* s, uint32_t offset) {
  if (s->HasHandler && s->HandlerOffset == offset) return &s->Handler;
  if (s->HasCompression && s->CompressionOffset == offset) return &s->Compression;
  return nullptr;
}

void RestoreCodes(const char* path, const std::vector<CodeChange>& changes, bool dryRun,
                  StreamFindings* found) {
  Planner plan = [&changes](StreamFindings* f) {
    std::vector<StreamCodes> restored;
    for (const VideoStream& v : f->Video) restored.push_back(v.Codes);
    for (const CodeChange& c : changes) {
      FourCC* now = nullptr;
      size_t stream = 0;
      for (; stream < restored.size() && !now; stream++) now = CodeAtOffset(&restored[stream], c.Offset);
      if (!now || !SameFourCC(*now, c.After)) return false;
      *now = c.Before;
      f->Video[stream - 1].Verdict = StreamRestored;
      f->Changes.push_back({c.Offset, c.After, c.Before});
    }
    for (size_t i = 0; i < f->Video.size(); i++) {
      bool byCompression;
      if (f->Video[i].Verdict == StreamRestored)
        f->Video[i].Becomes = CodecOfStream(restored[i], &byCompression);
    }
    return true;
  };
  Run(path, changes.empty(), dryRun, plan, found);
}
