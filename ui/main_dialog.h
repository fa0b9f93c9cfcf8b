// The program's one dialog: the file, the codec it declares and the codecs
// it may be switched to.
#pragma once

#include <windows.h>

#include "codec_table.h"

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Probes FileName again and redraws every variable control from the result.
void RefreshDialog();

void OfferCodec(CodecId id);

// The target list and its label go together.
void EnableTargetChoice(bool enable);
