// A reader of a bitstream's fields, most significant bit first, that never
// reads past its buffer: a read that would is answered with zeros and
// remembered, so a parser reads its syntax straight through and asks once,
// at the end, whether every field it read was there.
#pragma once

#include <stddef.h>
#include <stdint.h>

class BitReader {
 public:
  BitReader(const uint8_t* bytes, size_t size) : bytes_(bytes), bits_((uint64_t)size * 8) {}

  // The next `count` bits (0 to 32) as a number.
  uint32_t Read(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; i++) value = value << 1 | ReadBit();
    return value;
  }

  bool ReadFlag() { return ReadBit() != 0; }

  void Skip(uint64_t count) {
    if (count > bits_ - at_) {
      overrun_ = true;
      at_ = bits_;
    } else {
      at_ += count;
    }
  }

  // An unsigned Exp-Golomb code, ue(v) of H.264: up to 31 leading zeros.
  uint32_t ReadExpGolomb() {
    int zeros = 0;
    while (!ReadFlag()) {
      if (++zeros > 31 || overrun_) {
        overrun_ = true;
        return 0;
      }
    }
    return (uint32_t)(((uint64_t)1 << zeros) - 1 + Read(zeros));
  }

  // A signed Exp-Golomb code, se(v) of H.264: 0, 1, -1, 2, -2, ...
  int32_t ReadSignedExpGolomb() {
    uint32_t k = ReadExpGolomb();
    return k & 1 ? (int32_t)((k + 1) / 2) : -(int32_t)(k / 2);
  }

  // Whether every bit asked for was there.
  bool Whole() const { return !overrun_; }

 private:
  uint32_t ReadBit() {
    if (at_ >= bits_) {
      overrun_ = true;
      return 0;
    }
    uint32_t bit = bytes_[at_ / 8] >> (7 - at_ % 8) & 1;
    at_++;
    return bit;
  }

  const uint8_t* bytes_;
  uint64_t bits_;
  uint64_t at_ = 0;
  bool overrun_ = false;
};
