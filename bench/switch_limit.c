/* The least a switch can cost, as a yardstick for mpeg4switch-cli: for each
 * file, open it, read the 16 header bytes, write the two 4-byte codes and
 * close it. No checks, no output, no attributes.
 *   switch_limit HANDLER COMPRESSION PATH...
 * A PATH that is a folder stands for the files directly in it. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int Switch(const char* path, const char* handler, const char* compression) {
  unsigned char header[16];
  int fd = open(path, O_RDWR);
  if (fd < 0) return 1;
  int ok = pread(fd, header, sizeof header, 0) == (ssize_t)sizeof header &&
           pwrite(fd, handler, 4, 112) == 4 && pwrite(fd, compression, 4, 188) == 4;
  close(fd);
  return !ok;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: switch_limit HANDLER COMPRESSION PATH...\n");
    return 2;
  }
  int failed = 0;
  for (int i = 3; i < argc; i++) {
    DIR* dir = opendir(argv[i]);
    if (!dir) {
      failed |= Switch(argv[i], argv[1], argv[2]);
      continue;
    }
    char path[4096];
    for (struct dirent* e; (e = readdir(dir));) {
      if (e->d_name[0] == '.') continue;
      snprintf(path, sizeof path, "%s/%s", argv[i], e->d_name);
      failed |= Switch(path, argv[1], argv[2]);
    }
    closedir(dir);
  }
  return failed;
}
