// The keys of a JSON record that --undo reads back: the report writes them,
// the undo log reader looks for them, and both take them from here.
#pragma once

#include <string>

const char KeyPath[] = "path";
const char KeyPathBytes[] = "path_bytes";  // a name that is not UTF-8, as hex
const char KeyResult[] = "result";
const char KeyChanges[] = "changes";
const char KeyOffset[] = "offset";
const char KeyBefore[] = "before";
const char KeyAfter[] = "after";

// `"key":`, to start a member of a JSON object.
inline std::string JsonKey(const char* key) { return std::string("\"") + key + "\":"; }
