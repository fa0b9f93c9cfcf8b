#include "undo_log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform.h"

using nlohmann::json;

// Eight hex digits, as the log gives four bytes.
static bool FourCCFromHex(const json& text, FourCC* code) {
  if (!text.is_string()) return false;
  const std::string& hex = text.get_ref<const std::string&>();
  if (hex.size() != 8) return false;
  for (int i = 0; i < 4; i++) {
    unsigned value = 0;
    for (int j = 0; j < 2; j++) {
      char c = hex[2 * i + j];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + (unsigned)digit;
    }
    code->Bytes[i] = (uint8_t)value;
  }
  return true;
}

static bool PathOf(const json& record, std::string* path) {
  // A name that is not UTF-8 comes as its bytes in hex.
  auto bytes = record.find("path_bytes");
  if (bytes != record.end() && bytes->is_string()) {
    const std::string& hex = bytes->get_ref<const std::string&>();
    if (hex.size() % 2) return false;
    path->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
      char* end;
      std::string pair = hex.substr(i, 2);
      long value = strtol(pair.c_str(), &end, 16);
      if (*end) return false;
      *path += (char)value;
    }
    return true;
  }
  auto text = record.find("path");
  if (text == record.end() || !text->is_string()) return false;
  *path = text->get<std::string>();
  return true;
}

static bool WriteOf(const std::string& line, LoggedWrite* write) {
  json record = json::parse(line, nullptr, false);
  if (!record.is_object()) return false;
  auto result = record.find("result");
  if (result == record.end() || !(*result == "switched" || *result == "restored")) return false;
  auto changes = record.find("changes");
  if (changes == record.end() || !changes->is_array() || changes->empty()) return false;
  if (!PathOf(record, &write->Path)) return false;
  write->Changes.clear();
  for (const json& c : *changes) {
    if (!c.is_object() || !c.contains("offset") || !c["offset"].is_number_unsigned()) return false;
    uint64_t offset = c["offset"].get<uint64_t>();
    CodeChange change;
    if (offset > UINT32_MAX - 4 || !c.contains("before") || !c.contains("after") ||
        !FourCCFromHex(c["before"], &change.Before) || !FourCCFromHex(c["after"], &change.After)) {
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
    if (line.back() != '\n' && !feof(log)) continue;
    LoggedWrite write;
    if (WriteOf(line, &write)) writes->push_back(write);
    line.clear();
  }
  std::reverse(writes->begin(), writes->end());
  return !ferror(log);
}
