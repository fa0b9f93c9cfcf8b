// Tables indexed by an enum, whose rows carry the enum value they are for:
// a row left out or out of place is a compile-time error, not a text or a
// name silently taken from the next row.
#pragma once

#include <stddef.h>

// Whether `rows` has exactly `count` rows and row i is for the value i.
template <typename Row, size_t N>
constexpr bool RowsInOrder(const Row (&rows)[N], size_t count) {
  if (N != count) return false;
  for (size_t i = 0; i < N; i++) {
    if ((size_t)rows[i].Id != i) return false;
  }
  return true;
}
