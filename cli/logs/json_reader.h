// Reads one JSON text (a line of a log) into values, as RFC 8259 gives the
// grammar: what --undo reads of its records. A text that breaks the grammar
// anywhere, a line cut off among them, is no value at all. Small on purpose:
// the Windows program carries it.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct JsonValue {
  enum Kind { Null, Bool, Number, String, Array, Object } Type = Null;
  bool Truth = false;                                      // for Bool
  std::string Text;                                        // for String, as UTF-8; for Number, as written
  std::vector<JsonValue> Items;                            // for Array
  std::vector<std::pair<std::string, JsonValue>> Members;  // for Object, in order

  // An object's member of that name, the last where it is given twice; null
  // where there is none, or this is no object.
  const JsonValue* Find(const char* name) const;

  // A whole number from 0 up, written without a sign, fraction or exponent.
  bool IsUnsigned(uint64_t* value) const;
};

// Reads `text`, one value with blanks around it. Answers false where the
// text is not JSON, or nests deeper than anything this program writes.
bool ReadJson(const std::string& text, JsonValue* value);
