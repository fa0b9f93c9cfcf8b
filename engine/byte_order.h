// Numbers in files and codes as the RIFF format keeps them: little-endian,
// the first byte the lowest.
#pragma once

#include <stdint.h>

constexpr uint32_t Le32(const uint8_t* at) {
  return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}
