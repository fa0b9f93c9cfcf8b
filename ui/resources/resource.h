// Control IDs of the main dialog, shared by the resource script and the code.
#pragma once

#define IDC_FILE_NAME 1  // same value as IDOK; no command handler answers to it
#define IDC_CODEC_NAME 3
#define IDC_TARGET_LIST 4
#define IDC_TARGET_LABEL 5
#define IDC_OPEN 100
#define IDC_WRITE 101

#define IDI_MPEG4SWITCH 1  // the program's icon
