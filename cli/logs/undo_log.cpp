#include "logs/undo_log.h"

#include <string.h>

#include <map>

#include "logs/json_reader.h"
#include "logs/json_text.h"
#include "logs/log_record.h"

static bool IsString(const JsonValue* v) { return v && v->Type == JsonValue::String; }

// Eight hex digits, as the log gives four bytes.
static bool FourCCFromHex(const JsonValue* text, FourCC* code) {
  std::string bytes;
  if (!IsString(text) || !FromHex(text->Text, &bytes) || bytes.size() != 4) return false;
  memcpy(code->Bytes, bytes.data(), 4);
  return true;
}

// A path holds no NUL: a name with one would be cut there, and another file
// written than the one the record names.
static bool PathOf(const JsonValue& record, std::string* path) {
  // A name that is not UTF-8 comes as its bytes in hex.
  const JsonValue* bytes = record.Find(KeyPathBytes);
  const JsonValue* text = record.Find(KeyPath);
  if (IsString(bytes)) {
    if (!FromHex(bytes->Text, path)) return false;
  } else if (IsString(text)) {
    *path = text->Text;
  } else {
    return false;
  }
  return !path->empty() && path->find('\0') == std::string::npos;
}

static bool ChangesOf(const JsonValue& record, std::vector<CodeChange>* changes) {
  const JsonValue* list = record.Find(KeyChanges);
  if (!list || list->Type != JsonValue::Array || list->Items.empty()) return false;
  for (const JsonValue& c : list->Items) {
    const JsonValue* at = c.Find(KeyOffset);
    uint64_t offset;
    CodeChange change;
    if (!at || !at->IsUnsigned(&offset) || offset > UINT32_MAX - 4 ||
        !FourCCFromHex(c.Find(KeyBefore), &change.Before) ||
        !FourCCFromHex(c.Find(KeyAfter), &change.After)) {
      return false;
    }
    change.Offset = (uint32_t)offset;
    changes->push_back(change);
  }
  return true;
}

// A record: an object with a path and a result.
static bool RecordOf(const JsonValue& object, LogRecord* record) {
  const JsonValue* result = object.Find(KeyResult);
  if (!IsString(result) || !PathOf(object, &record->Write.Path)) return false;
  record->Result = result->Text;
  record->HasWrite =
      ResultCarriesChanges(record->Result.c_str()) && ChangesOf(object, &record->Write.Changes);
  return true;
}

static bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

// Takes one line (numbered `number`), its end cut; `whole` where it was no
// longer than MostLogLine.
static void TakeLine(const std::string& line, bool whole, int number, LogLines* lines) {
  LogRecord record;
  JsonValue object;
  size_t start = line.find_first_not_of(" \t");
  bool opens = start != std::string::npos && line[start] == '{';
  bool json = whole && ReadJson(line, &object);
  if (json && RecordOf(object, &record)) {
    lines->Records.push_back(std::move(record));
  } else if (opens && (!json || object.Find(KeyResult))) {
    // Cut off, broken, too long, or a record whose path cannot be taken.
    lines->DamagedLines.push_back(number);
  } else if (!Blank(line)) {
    lines->OtherLines++;
  }
}

bool ReadLogLines(FILE* log, LogLines* lines, const std::function<bool()>& stopped) {
  std::string line;
  bool whole = true;
  int number = 0;
  char buffer[16384];
  for (;;) {
    if (stopped()) return false;
    size_t got = fread(buffer, 1, sizeof buffer, log);
    for (size_t at = 0; at < got;) {
      const char* end = (const char*)memchr(buffer + at, '\n', got - at);
      size_t piece = (end ? (size_t)(end - buffer) : got) - at;
      // Past the bound a line is read on, and not kept.
      size_t room = line.size() < MostLogLine ? MostLogLine - line.size() : 0;
      line.append(buffer + at, piece < room ? piece : room);
      if (piece > room) whole = false;
      at += piece;
      if (!end) break;
      at++;
      TakeLine(line, whole, ++number, lines);
      line.clear();
      whole = true;
    }
    if (got < sizeof buffer) {
      if (ferror(log)) return false;
      if (feof(log)) break;
    }
  }
  // The last line may lack its end.
  if (!line.empty() || !whole) TakeLine(line, whole, ++number, lines);
  return true;
}

std::vector<LoggedWrite> WritesToUndo(std::vector<LogRecord>& records) {
  // A --log line "writing" gives what a run was about to write to a file;
  // the next record of that file tells how it went, and so settles it. A
  // --log file's outcome gives no changes of its own: those it made are the
  // line's before it. A record of an older log, or of --json output, gives
  // its own.
  std::vector<bool> settled(records.size(), false);
  std::map<std::string, size_t> unsettled;  // each file's "writing" line, by its path
  for (size_t i = 0; i < records.size(); i++) {
    LogRecord& r = records[i];
    bool intent = r.Result == IntentResult;
    auto before = unsettled.find(r.Write.Path);
    if (before != unsettled.end()) {
      settled[before->second] = true;
      if (!intent && !r.HasWrite && ResultCarriesChanges(r.Result.c_str())) {
        const LogRecord& line = records[before->second];
        r.Write.Changes = line.Write.Changes;
        r.HasWrite = line.HasWrite;
      }
      unsettled.erase(before);
    }
    if (intent) unsettled[r.Write.Path] = i;
  }
  // Last first, so that a log of several runs unwinds from its end.
  std::vector<LoggedWrite> writes;
  for (size_t i = records.size(); i-- > 0;) {
    if (records[i].HasWrite && !settled[i]) writes.push_back(std::move(records[i].Write));
  }
  return writes;
}
