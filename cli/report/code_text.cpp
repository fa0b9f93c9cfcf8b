/*
 * Turns each byte of a code into its character, or into a \xNN escape.
 */
#include "report/code_text.h"

#include <stdio.h>

std::string CodeForOutput(const FourCC& code) {
  std::string out;
  for (uint8_t c : code.Bytes) {
    if (c > ' ' && c < 0x7F && c != '\\') {
      out += (char)c;
    } else {
      // Four characters and the terminating null.
      char escaped[5];
      snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out;
}
