#include "display_language.h"

#include <windows.h>

// The user's own choice of display language, which a user may switch on a
// Windows with language packs; GetSystemDefaultUILanguage would answer the
// language the system was installed in, whatever the user chose.
bool DisplayLanguageIsRussian() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN; }
