// The thread library the command line is linked with (winpthreads) measures
// its waits with KERNEL32's GetTickCount64, which Windows XP lacks: the
// program would not even load there. This stands in for the library's
// import of it, so the program imports no such function. It asks Windows
// for the real one where there is one (Vista on), and otherwise counts
// milliseconds from the performance counter, which every Windows has.
#include <windows.h>

typedef ULONGLONG(WINAPI* TickCount64)(void);

static ULONGLONG WINAPI TickCountSinceStart(void) {
  static TickCount64 system =
      (TickCount64)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64");
  if (system) return system();
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return (ULONGLONG)(now.QuadPart / (frequency.QuadPart / 1000));
}

// The name under which the import library would give the function's
// address; defined here, the linker takes it instead of the import.
extern "C" {
TickCount64 ImportOfGetTickCount64 __asm__("__imp__GetTickCount64@0") = TickCountSinceStart;
}
