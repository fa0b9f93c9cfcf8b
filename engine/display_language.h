// Which language the user reads, on Windows: the rule both programs follow.
#pragma once

// Whether the user's display language is Russian.
bool DisplayLanguageIsRussian();
