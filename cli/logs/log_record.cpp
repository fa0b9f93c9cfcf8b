#include "logs/log_record.h"

#include <stdint.h>
#include <string.h>

#include "logs/json_text.h"
#include "lossy_utf8.h"

bool ResultCarriesChanges(const char* result) {
  return strcmp(result, SwitchedResult) == 0 || strcmp(result, RestoredResult) == 0 ||
         strcmp(result, IntentResult) == 0;
}

// A log line is made for every file a run writes, so its pieces are put
// into room made at once at the end of the text, through a pointer, and the
// text then cut to what was put there.
namespace {
class Room {
 public:
  Room(std::string* out, size_t most) : out_(out) {
    size_t start = out->size();
    out->resize(start + most);
    At = &(*out)[start];
  }
  ~Room() { out_->resize((size_t)(At - out_->data())); }
  char* At;

 private:
  std::string* out_;
};
}  // namespace

template <size_t N>
static char* Put(char* at, const char (&text)[N]) {
  memcpy(at, text, N - 1);
  return at + N - 1;
}

static char* Put(char* at, const char* text, size_t size) {
  memcpy(at, text, size);
  return at + size;
}

// `"key":`, to start a member of a JSON object.
template <size_t N>
static char* PutKey(char* at, const char (&key)[N]) {
  *at++ = '"';
  at = Put(at, key);
  *at++ = '"';
  *at++ = ':';
  return at;
}

// The room a key takes.
template <size_t N>
constexpr size_t KeySize(const char (&)[N]) {
  return N + 2;
}

// One of the program's own words (a result, a status, a reason), which
// needs no escape, quoted; or null. At most MostWord characters.
const size_t MostWord = 32;
static char* PutWord(char* at, const char* word) {
  if (!word) return Put(at, "null");
  size_t size = strlen(word);
  if (size > MostWord) size = MostWord;
  *at++ = '"';
  at = Put(at, word, size);
  *at++ = '"';
  return at;
}

static char* PutNumber(char* at, uint32_t n) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = (char)('0' + n % 10);
    n /= 10;
  } while (n);
  while (count) *at++ = digits[--count];
  return at;
}

static char* PutCode(char* at, const FourCC& code) {
  static const char HexDigits[] = "0123456789abcdef";
  *at++ = '"';
  for (uint8_t b : code.Bytes) {
    *at++ = HexDigits[b >> 4];
    *at++ = HexDigits[b & 15];
  }
  *at++ = '"';
  return at;
}

// Whether a name stands in a JSON string as it is: printable ASCII but the
// quote and the backslash, as nearly every name is.
static bool PlainAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

// `{"path":...`: a name that is not UTF-8 cannot stand in a JSON string as
// it is, and the file must still be found.
static void AppendPath(std::string* out, const std::string& path) {
  if (PlainAscii(path)) {
    Room room(out, path.size() + KeySize(KeyPath) + 3);
    *room.At++ = '{';
    room.At = PutKey(room.At, KeyPath);
    *room.At++ = '"';
    room.At = Put(room.At, path.data(), path.size());
    *room.At++ = '"';
    return;
  }
  *out += '{';
  out->append(1, '"').append(KeyPath).append("\":");
  if (IsUtf8(path.data(), path.size())) {
    AppendJsonString(out, path);
    return;
  }
  AppendJsonString(out, LossyUtf8(path));
  out->append(",\"").append(KeyPathBytes).append("\":\"");
  AppendHex(out, path.data(), path.size());
  *out += '"';
}

void AppendOutcomeMembers(std::string* out, const RecordOutcome& o) {
  AppendPath(out, o.Path);
  Room room(out, 64 + 3 * MostWord);
  char* at = room.At;
  *at++ = ',';
  at = PutWord(PutKey(at, KeyResult), o.Result);
  at = o.Ok ? Put(at, ",\"ok\":true,\"status\":") : Put(at, ",\"ok\":false,\"status\":");
  at = PutWord(at, o.Status);
  at = PutWord(Put(at, ",\"reason\":"), o.Reason);
  room.At = at;
}

// {"offset":4294967295,"before":"xxxxxxxx","after":"xxxxxxxx"}, a comma.
const size_t MostChangeText = 64;

static char* PutChanges(char* at, const std::vector<CodeChange>& changes) {
  *at++ = ',';
  at = PutKey(at, KeyChanges);
  *at++ = '[';
  for (size_t i = 0; i < changes.size(); i++) {
    const CodeChange& c = changes[i];
    if (i) *at++ = ',';
    *at++ = '{';
    at = PutNumber(PutKey(at, KeyOffset), c.Offset);
    *at++ = ',';
    at = PutCode(PutKey(at, KeyBefore), c.Before);
    *at++ = ',';
    at = PutCode(PutKey(at, KeyAfter), c.After);
    *at++ = '}';
  }
  *at++ = ']';
  return at;
}

static size_t ChangesSize(const std::vector<CodeChange>& changes) {
  return KeySize(KeyChanges) + 3 + MostChangeText * changes.size();
}

void AppendChanges(std::string* out, const std::vector<CodeChange>& changes) {
  Room room(out, ChangesSize(changes));
  room.At = PutChanges(room.At, changes);
}

void AppendIntentLine(std::string* out, const std::string& path, const std::vector<CodeChange>& changes) {
  AppendPath(out, path);
  Room room(out, KeySize(KeyResult) + MostWord + 4 + ChangesSize(changes));
  char* at = room.At;
  *at++ = ',';
  at = PutWord(PutKey(at, KeyResult), IntentResult);
  at = PutChanges(at, changes);
  *at++ = '}';
  room.At = at;
}

void AppendOutcomeLine(std::string* out, const RecordOutcome& outcome) {
  AppendOutcomeMembers(out, outcome);
  *out += '}';
}
