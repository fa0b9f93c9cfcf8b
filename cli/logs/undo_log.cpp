#include "logs/undo_log.h"

#include <string.h>

#include <nlohmann/json.hpp>
#include <set>

#include "logs/log_fields.h"
#include "report/file_report.h"
#include "report/text_encoding.h"

using nlohmann::json;

// Eight hex digits, as the log gives four bytes.
static bool FourCCFromHex(const json& text, FourCC* code) {
  std::string bytes;
  if (!text.is_string() || !FromHex(text.get<std::string>(), &bytes) || bytes.size() != 4) return false;
  memcpy(code->Bytes, bytes.data(), 4);
  return true;
}

static bool PathOf(const json& record, std::string* path) {
  // A name that is not UTF-8 comes as its bytes in hex.
  auto bytes = record.find(KeyPathBytes);
  if (bytes != record.end() && bytes->is_string()) return FromHex(bytes->get<std::string>(), path);
  auto text = record.find(KeyPath);
  if (text == record.end() || !text->is_string()) return false;
  *path = text->get<std::string>();
  return true;
}

static bool ChangesOf(const json& record, std::vector<CodeChange>* changes) {
  auto list = record.find(KeyChanges);
  if (list == record.end() || !list->is_array() || list->empty()) return false;
  for (const json& c : *list) {
    if (!c.is_object() || !c.contains(KeyOffset) || !c[KeyOffset].is_number_unsigned()) return false;
    uint64_t offset = c[KeyOffset].get<uint64_t>();
    CodeChange change;
    if (offset > UINT32_MAX - 4 || !c.contains(KeyBefore) || !c.contains(KeyAfter) ||
        !FourCCFromHex(c[KeyBefore], &change.Before) || !FourCCFromHex(c[KeyAfter], &change.After)) {
      return false;
    }
    change.Offset = (uint32_t)offset;
    changes->push_back(change);
  }
  return true;
}

// A record: an object with a path and a result.
static bool RecordOf(const json& object, LogRecord* record) {
  auto result = object.find(KeyResult);
  if (!object.is_object() || result == object.end() || !result->is_string() ||
      !PathOf(object, &record->Write.Path))
    return false;
  record->Result = result->get<std::string>();
  record->HasWrite = ResultCarriesChanges(record->Result) && ChangesOf(object, &record->Write.Changes);
  return true;
}

static bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

bool ReadLogLines(FILE* log, LogLines* lines) {
  std::string line;
  char buffer[4096];
  int number = 0;
  // A line may be longer than the buffer, and the last may lack its end.
  while (fgets(buffer, sizeof buffer, log)) {
    line += buffer;
    if (line.back() != '\n' && !feof(log)) continue;
    number++;
    LogRecord record;
    json object = json::parse(line, nullptr, false);
    size_t start = line.find_first_not_of(" \t");
    if (RecordOf(object, &record)) {
      lines->Records.push_back(std::move(record));
    } else if (start != std::string::npos && line[start] == '{' && object.is_discarded()) {
      lines->DamagedLines.push_back(number);
    } else if (!Blank(line)) {
      lines->OtherLines++;
    }
    line.clear();
  }
  return !ferror(log);
}

std::vector<LoggedWrite> WritesToUndo(std::vector<LogRecord> records) {
  std::vector<LoggedWrite> writes;
  // A line saying a file was about to be written counts only when no later
  // record of that file says how it went.
  std::set<std::string> later;
  for (auto r = records.rbegin(); r != records.rend(); ++r) {
    bool laterRecord = !later.insert(r->Write.Path).second;
    bool settled = r->Result == IntentResult && laterRecord;
    if (r->HasWrite && !settled) writes.push_back(std::move(r->Write));
  }
  return writes;
}
