/*
 * Tells whether a file's first bytes hold the usual layout: at least UsualHeaderSize bytes, with
 * each mark's FourCC at its fixed offset.
 */
#include "avi_layout.h"

#include <string.h>

const FourCC RiffSignature = {{'R', 'I', 'F', 'F'}};
const FourCC AviForm = {{'A', 'V', 'I', ' '}};

const LayoutMark UsualLayout[LayoutMarkCount] = {
    {100, {{'s', 't', 'r', 'h'}}},
    {104, {{56, 0, 0, 0}}},  // the stream header's size, little-endian
    {108, {{'v', 'i', 'd', 's'}}},
    {164, {{'s', 't', 'r', 'f'}}},
};

bool IsUsualLayout(const uint8_t* header, uint32_t size) {
  if (size < UsualHeaderSize) return false;
  for (const LayoutMark& mark : UsualLayout) {
    if (memcmp(header + mark.Offset, mark.Code.Bytes, 4) != 0) return false;
  }
  return true;
}
