// The one main dialog the in-process tests share, as the program has one.
#pragma once

// Creates the dialog from the real template on first use.
void EnsureMainDialog();
