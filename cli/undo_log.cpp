/*
 * Reads back the JSON lines of an earlier run and keeps those that record a switched or restored
 * file with its code changes. ReadWriteLog joins fgets chunks into whole lines and hands each to
 * WriteOf, which parses and checks it. PathOf and FourCCFromHex decode its fields. A line failing
 * any check is skipped without trace, and the list comes out last first.
 */
#include "undo_log.h"

#include <string.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "file_report.h"
#include "log_fields.h"
#include "text_encoding.h"

using nlohmann::json;

// Eight hex digits, as the log gives four bytes.
static bool FourCCFromHex(const json& text, FourCC* code) {
  std::string bytes;
  // Accepts only hex that decodes to exactly four bytes.
  if (!text.is_string() || !FromHex(text.get<std::string>(), &bytes) || bytes.size() != 4) return false;
  memcpy(code->Bytes, bytes.data(), 4);
  return true;
}

static bool PathOf(const json& record, std::string* path) {
  // A name that is not UTF-8 comes as its bytes in hex.
  auto bytes = record.find(KeyPathBytes);
  // The hex form wins where both are present; hex that fails to decode fails the whole record.
  if (bytes != record.end() && bytes->is_string()) return FromHex(bytes->get<std::string>(), path);
  auto text = record.find(KeyPath);
  if (text == record.end() || !text->is_string()) return false;
  *path = text->get<std::string>();
  return true;
}

static bool WriteOf(const std::string& line, LoggedWrite* write) {
  // Parsing without exceptions: a broken or cut-off line yields a discarded value, which is no
  // object.
  json record = json::parse(line, nullptr, false);
  if (!record.is_object()) return false;
  auto result = record.find(KeyResult);
  if (result == record.end() || !(*result == ActionName(Switched) || *result == ActionName(Restored)))
    return false;
  auto changes = record.find(KeyChanges);
  if (changes == record.end() || !changes->is_array() || changes->empty()) return false;
  if (!PathOf(record, &write->Path)) return false;
  write->Changes.clear();
  for (const json& c : *changes) {
    if (!c.is_object() || !c.contains(KeyOffset) || !c[KeyOffset].is_number_unsigned()) return false;
    uint64_t offset = c[KeyOffset].get<uint64_t>();
    CodeChange change;
    // The four bytes at the offset must end within 32 bits, so UINT32_MAX - 3 is refused.
    if (offset > UINT32_MAX - 4 || !c.contains(KeyBefore) || !c.contains(KeyAfter) ||
        !FourCCFromHex(c[KeyBefore], &change.Before) || !FourCCFromHex(c[KeyAfter], &change.After)) {
      return false;
    }
    change.Offset = (uint32_t)offset;
    write->Changes.push_back(change);
  }
  return true;
}

bool ReadWriteLog(FILE* log, std::vector<LoggedWrite>* writes) {
  std::string line;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, log)) {
    line += buffer;
    // A line longer than the buffer arrives in pieces, joined until its newline, or the end of
    // file for a last line without one.
    if (line.back() != '\n' && !feof(log)) continue;
    LoggedWrite write;
    if (WriteOf(line, &write)) writes->push_back(write);
    line.clear();
  }
  // Later writes first, so they are undone first.
  std::reverse(writes->begin(), writes->end());
  return !ferror(log);
}
