// What may be a --log file: a log is only ever appended to, so it must be a
// regular file on storage (a device takes the lines and keeps none, a pipe
// keeps them nowhere a flush reaches), a log already or nothing yet (a film
// given as the log would have the lines appended to it), and none of the
// files the run takes.
#pragma once

#include <string>
#include <vector>

#include "report/messages.h"
#include "system/platform.h"

// Why `path` may not be the log, before it is opened (made where missing);
// TextCount where it may.
TextId LogRefused(const std::string& path);

// Why the log opened (`log`, at `path`) may not be kept: it is no regular
// file, or it is one of the paths the run was given; TextCount where it may.
// Its identity goes to `identity`.
TextId LogRefusedOnceOpen(LogHandle log, const std::vector<std::string>& given, FileIdentity* identity);
