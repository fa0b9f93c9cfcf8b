#include "header_switch.h"

#include <functional>

#include "avi_streams.h"
#include "file_access.h"

// Reads the open file and plans what to write: fills in the findings, the
// verdicts and the changes.
typedef std::function<void(FileHandle file, HeaderFindings* found)> Inspector;

// The fixed offsets as one video stream: the handler code at 112 and, in a
// file long enough, the compression code at 188.
static void ReadFixedHeader(FileHandle file, bool anyCase, HeaderFindings* found) {
  StreamCodes codes = {0,  {{'v', 'i', 'd', 's'}}, true, {}, HandlerCodeOffset, false,
                       {}, CompressionCodeOffset};
  found->Status = ReadFixedHandler(file, &codes.Handler);
  if (found->Status != Done) return;
  codes.HasCompression = ReadCode(file, CompressionCodeOffset, &codes.Compression);
  CodecId codec = anyCase ? CodecFromHandlerAnyCase(codes.Handler) : CodecFromHandler(codes.Handler);
  found->Video.push_back({codes, codec, false, StreamShown, NoCodec});
}

static void ReadWalkedHeader(FileHandle file, HeaderFindings* found) {
  AviStreams walk;
  ReadStreams(file, &walk);
  found->Status = walk.Status;
  for (const StreamCodes& codes : walk.Streams) {
    if (!IsVideo(codes)) continue;
    VideoStream video = {codes, UnknownCodec, false, StreamShown, NoCodec};
    video.Codec = CodecOfStream(codes, &video.ByCompression);
    found->Video.push_back(video);
  }
}

static void PlanSwitch(CodecId target, HeaderFindings* found) {
  CodecCodes codes = CodesFor(target);
  for (VideoStream& v : found->Video) {
    v.Verdict = VerdictFor(v.Codec, target);
    if (v.Verdict != StreamToWrite) continue;
    v.Becomes = target;
    const StreamCodes& s = v.Codes;
    if (s.HasHandler) found->Changes.push_back({s.HandlerOffset, s.Handler, codes.Handler});
    if (s.HasCompression) found->Changes.push_back({s.CompressionOffset, s.Compression, codes.Compression});
  }
}

// Inspects and writes if `write`. Answers whether changes are due that this
// pass did not write.
static bool Pass(FileHandle file, bool write, const Inspector& inspect, HeaderFindings* found) {
  *found = HeaderFindings{Done, {}, {}};
  inspect(file, found);
  if (found->Status != Done) found->Changes.clear();
  if (found->Changes.empty()) return false;
  if (!write) return true;
  if (!StillHolds(file, found->Changes.data(), found->Changes.size())) {
    found->Status = NotWritten;
  } else if (!WriteChanges(file, found->Changes.data(), found->Changes.size())) {
    found->Status = CannotWrite;
  }
  return false;
}

// Opens, passes through and closes. Answers false if the file cannot be
// opened in `mode`.
static bool Once(const char* path, FileMode mode, bool write, const Inspector& inspect, HeaderFindings* found,
                 bool* due) {
  FileHandle file = Files->Open(path, mode);
  if (file == NoFile) return false;
  *due = Pass(file, write && mode == ReadWrite, inspect, found);
  Files->Close(file);
  return true;
}

// A writable file is read and written through one open, with no look at its
// attributes; a read-only one is written with the attribute lifted, and the
// attribute put back.
static void Run(const char* path, bool onlyRead, bool dryRun, const Inspector& inspectOnly,
                HeaderFindings* found, const OpenedHook& opened) {
  *found = HeaderFindings{NotFound, {}, {}};
  // Two references: small enough for std::function to keep without an
  // allocation, which a batch of small files would feel.
  OpenedHook once = opened;
  Inspector inspect = [&once, &inspectOnly](FileHandle file, HeaderFindings* f) {
    if (once) {
      once(file);
      once = nullptr;
    }
    inspectOnly(file, f);
  };
  bool due = false;
  if (!onlyRead && Once(path, ReadWrite, !dryRun, inspect, found, &due)) return;
  if (!Once(path, ReadOnly, false, inspect, found, &due) || !due) return;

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
  if (!Once(path, ReadWrite, true, inspect, found, &due)) found->Status = CannotWrite;
  Files->SetAttributes(path, attributes);
}

void SwitchHeader(const char* path, const SwitchRequest& request, HeaderFindings* found,
                  const OpenedHook& opened) {
  SwitchRequest r = request;
  Inspector inspect = [r](FileHandle file, HeaderFindings* f) {
    if (r.Strict) {
      ReadFixedHeader(file, r.AnyCase, f);
    } else {
      ReadWalkedHeader(file, f);
    }
    if (f->Status != Done || r.Target == NoCodec) return;
    PlanSwitch(r.Target, f);
    // At the fixed offsets, only a header of the usual layout holds the codes.
    FourCC compression;
    if (r.Strict && !f->Changes.empty() && !ReadUsualLayout(file, &compression)) {
      f->Video[0].Verdict = StreamUnusualLayout;
      f->Status = NotWritten;
    }
  };
  Run(path, request.Target == NoCodec, request.DryRun, inspect, found, opened);
}

// The code a video stream holds at `offset`, if it is one of its two.
static FourCC* CodeAtOffset(StreamCodes* s, uint32_t offset) {
  if (s->HasHandler && s->HandlerOffset == offset) return &s->Handler;
  if (s->HasCompression && s->CompressionOffset == offset) return &s->Compression;
  return nullptr;
}

void RestoreCodes(const char* path, const std::vector<CodeChange>& changes, bool dryRun,
                  HeaderFindings* found, const OpenedHook& opened) {
  Inspector inspect = [&changes](FileHandle file, HeaderFindings* f) {
    ReadWalkedHeader(file, f);
    if (f->Status != Done) return;
    std::vector<StreamCodes> restored;
    for (const VideoStream& v : f->Video) restored.push_back(v.Codes);
    for (const CodeChange& c : changes) {
      FourCC* now = nullptr;
      size_t stream = 0;
      for (; stream < restored.size() && !now; stream++) now = CodeAtOffset(&restored[stream], c.Offset);
      if (!now || !SameFourCC(*now, c.After)) {
        f->Status = NotWritten;
        return;
      }
      *now = c.Before;
      f->Video[stream - 1].Verdict = StreamRestored;
      f->Changes.push_back({c.Offset, c.After, c.Before});
    }
    for (size_t i = 0; i < f->Video.size(); i++) {
      bool byCompression;
      if (f->Video[i].Verdict == StreamRestored)
        f->Video[i].Becomes = CodecOfStream(restored[i], &byCompression);
    }
  };
  Run(path, changes.empty(), dryRun, inspect, found, opened);
}
