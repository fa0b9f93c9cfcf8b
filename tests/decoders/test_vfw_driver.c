/* A Video for Windows decompressor for the tests of --decoders: it says it
 * takes pictures of one code, DIV4. Asked to decompress one, it takes a
 * frame that begins as the first frame of ffmpeg's MS-MPEG4 V3 files here
 * does (an intra picture's header, 09 7B) and refuses any other, so that
 * the tests see a decoder that decodes and one that fails. Installed in the
 * test's own Wine prefix with ICInstall, and removed again. */
#include <windows.h>

#include <vfw.h>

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
      return frame && d->lpbiInput->biSizeImage >= 2 && frame[0] == 0x09 && frame[1] == 0x7B
                 ? ICERR_OK
                 : ICERR_BADFORMAT;
    }
    case ICM_DECOMPRESS_END: return ICERR_OK;
    default: return message >= DRV_USER ? ICERR_UNSUPPORTED : 0;
  }
}
