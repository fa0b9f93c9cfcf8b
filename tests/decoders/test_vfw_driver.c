/* A Video for Windows decompressor for the tests of --decoders: it says it
 * takes pictures of one code, DIV4. Asked to decompress one, it takes a
 * frame that begins as the first frame of ffmpeg's MS-MPEG4 V3 files here
 * does (an intra picture's header, 09 7B) and refuses any other, so that
 * the tests see a decoder that decodes and one that fails. Like the third
 * parties' decoders, it trusts the sizes it is told, so it first checks
 * that the buffers it is handed hold them: the whole picture of the input's
 * size, and the frame with the zeros decoders read past its end. A program
 * that hands it less is ended with code 99, which fails the test. Installed
 * in the test's own Wine prefix with ICInstall, and removed again. */
#include <windows.h>

#include <vfw.h>

/* Zeros after a frame that decoders read past its end. */
#define PADDING 64

static void Fail(const char* why) {
  DWORD written;
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  WriteFile(err, "test driver: ", 13, &written, NULL);
  WriteFile(err, why, lstrlenA(why), &written, NULL);
  WriteFile(err, "\n", 1, &written, NULL);
  ExitProcess(99);
}

/* Checks the buffers of a decompression of `d`'s input picture. */
static void CheckBuffers(const ICDECOMPRESS* d) {
  const BITMAPINFOHEADER* in = d->lpbiInput;
  LONGLONG rows = in->biHeight < 0 ? -(LONGLONG)in->biHeight : in->biHeight;
  ULONGLONG picture = (((ULONGLONG)(in->biWidth < 0 ? 0 : in->biWidth) * 3 + 3) & ~(ULONGLONG)3) * rows;
  const BYTE* frame = (const BYTE*)d->lpInput;
  DWORD i;
  if (picture == 0 || picture > 0x7FFFFFFF) Fail("a picture size no decoder takes");
  if (d->lpbiOutput->biSizeImage < picture) Fail("an output picture smaller than the input's");
  if (IsBadWritePtr(d->lpOutput, (UINT_PTR)picture)) Fail("a picture buffer smaller than the picture");
  if (IsBadReadPtr(frame, in->biSizeImage + PADDING)) Fail("a frame buffer smaller than the frame");
  for (i = 0; i < PADDING; i++) {
    if (frame[in->biSizeImage + i] != 0) Fail("a frame without zeros after it");
  }
}

LRESULT WINAPI DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM first, LPARAM second) {
  (void)id, (void)driver;
  switch (message) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_CLOSE: return 1;
    case DRV_INSTALL:
    case DRV_REMOVE: return DRVCNF_OK;
    case DRV_OPEN: {
      ICOPEN* open = (ICOPEN*)second;
      if (open && open->fccType != ICTYPE_VIDEO) return 0;
      if (open) open->dwError = ICERR_OK;
      return 1;
    }
    case ICM_GETINFO: {
      ICINFO* info = (ICINFO*)first;
      if (!info || (DWORD)second < sizeof(ICINFO)) return 0;
      ZeroMemory(info, sizeof *info);
      info->dwSize = sizeof *info;
      info->fccType = ICTYPE_VIDEO;
      info->fccHandler = mmioFOURCC('m', '4', 's', 't');
      info->dwVersion = 1;
      info->dwVersionICM = ICVERSION;
      lstrcpyW(info->szName, L"m4stest");
      lstrcpyW(info->szDescription, L"mpeg4switch test decoder (Video for Windows)");
      return sizeof *info;
    }
    case ICM_DECOMPRESS_QUERY:
    case ICM_DECOMPRESS_BEGIN: {
      const BITMAPINFOHEADER* in = (const BITMAPINFOHEADER*)first;
      return in && in->biCompression == mmioFOURCC('D', 'I', 'V', '4') ? ICERR_OK : ICERR_BADFORMAT;
    }
    case ICM_DECOMPRESS: {
      const ICDECOMPRESS* d = (const ICDECOMPRESS*)first;
      const BYTE* frame = d ? (const BYTE*)d->lpInput : NULL;
      if (d) CheckBuffers(d);
      return frame && d->lpbiInput->biSizeImage >= 2 && frame[0] == 0x09 && frame[1] == 0x7B
                 ? ICERR_OK
                 : ICERR_BADFORMAT;
    }
    case ICM_DECOMPRESS_END: return ICERR_OK;
    default: return message >= DRV_USER ? ICERR_UNSUPPORTED : 0;
  }
}
