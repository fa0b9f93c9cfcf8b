// -r: the *.avi files of a folder and its subfolders, in name order.
#pragma once

#include <string>

#include "run/run.h"

void Walk(RunState* run, const std::string& folder);
