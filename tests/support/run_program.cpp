#include "run_program.h"
#include "test_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

std::string WithoutPlayMarks(std::string text) {
  for (const char* mark : {" (plays here)", " (no decoder here)", "; plays here", "; no decoder here"}) {
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, strlen(mark));
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// "NAME=value" or "-NAME".
static std::string NameOf(const std::string& change) {
  std::string variable = change[0] == '-' ? change.substr(1) : change;
  return variable.substr(0, variable.find('='));
}

#ifdef _WIN32

static std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

std::string BesideThisProgram(const std::string& name) {
  char path[MAX_PATH];
  GetModuleFileNameA(NULL, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1) + name + ".exe";
}

// Quotes one argument so the C runtime's parser gives it back unchanged.
static std::string Quoted(const std::string& arg) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      backslashes++;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

// Appends what waits in the pipe, without waiting for more; answers
// whether there was any.
static bool TakeWaiting(HANDLE pipe, std::string* text) {
  bool took = false;
  for (DWORD waiting = 0; PeekNamedPipe(pipe, NULL, 0, NULL, &waiting, NULL) && waiting > 0;) {
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(pipe, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &got, NULL) || got == 0)
      break;
    text->append(chunk, got);
    took = true;
  }
  return took;
}

// Whether `text` holds `lines` lines; if so, cuts what follows them.
static bool CutAfterLines(std::string* text, int lines) {
  size_t end = 0;
  for (int i = 0; i < lines; i++) {
    size_t newline = text->find('\n', end);
    if (newline == std::string::npos) return false;
    end = newline + 1;
  }
  text->resize(end);
  return true;
}

// This program's environment with `changes` made (ProgramOptions::Env), as
// CreateProcessW takes it: each "NAME=value" ended by a zero, and a zero
// after the last. Windows compares names without regard to case; the
// entries whose names start with "=" (a drive's folder) are kept.
static std::wstring Environment(const std::vector<std::string>& changes) {
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* e = own; *e; e += wcslen(e) + 1) {
    std::wstring entry = e;
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    bool changed = false;
    for (const std::string& c : changes)
      changed |= _wcsicmp(WideOf(NameOf(c), CP_UTF8).c_str(), name.c_str()) == 0;
    if (!changed) block += entry + L'\0';
  }
  FreeEnvironmentStringsW(own);
  for (const std::string& c : changes) {
    if (c[0] != '-') block += WideOf(c, CP_UTF8) + L'\0';
  }
  return block + L'\0';
}

// The command line goes as UTF-16, the arguments read in the ANSI code page
// or UTF-8.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramOptions& options) {
  UINT codePage = options.Utf8Arguments ? CP_UTF8 : CP_ACP;
  std::wstring command = WideOf(Quoted(program), CP_ACP);
  for (const std::string& a : args) command += L" " + WideOf(Quoted(a), codePage);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite, inRead = NULL, inWrite = NULL;
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  if (options.GiveInput) {
    CreatePipe(&inRead, &inWrite, &inherit, 0);
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  }
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = options.GiveInput ? inRead : GetStdHandle(STD_INPUT_HANDLE);
  HANDLE outFile = INVALID_HANDLE_VALUE;
  if (!options.OutputTo.empty()) {
    outFile = CreateFileW(WideOf(options.OutputTo, CP_UTF8).c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, NULL);
  }
  si.hStdOutput = outFile != INVALID_HANDLE_VALUE ? outFile : outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi;
  ProgramRun run = {-1, "", ""};
  std::wstring env = Environment(options.Env);
  BOOL started = CreateProcessW(NULL, &command[0], NULL, NULL, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                options.Env.empty() ? NULL : &env[0], NULL, &si, &pi);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (outFile != INVALID_HANDLE_VALUE) CloseHandle(outFile);
  if (inRead) CloseHandle(inRead);
  if (started) {
    std::thread inWriter([&] {
      DWORD put;
      if (inWrite) WriteFile(inWrite, options.Input.data(), (DWORD)options.Input.size(), &put, NULL);
      if (inWrite) CloseHandle(inWrite);
      inWrite = NULL;
    });
    // What the program printed, taken as it comes until it has ended and
    // nothing is left; a program that never ends is ended after minutes, so
    // that a test fails rather than hangs.
    DWORD begun = GetTickCount();
    for (bool ended = false;;) {
      bool more = (outRead && TakeWaiting(outRead, &run.Out)) | TakeWaiting(errRead, &run.Err);
      // As many lines as asked: the pipe is closed, and the rest dropped.
      if (outRead && options.OutputLines >= 0 && CutAfterLines(&run.Out, options.OutputLines)) {
        CloseHandle(outRead);
        outRead = NULL;
      }
      if (ended && !more) break;
      if (!ended) {
        ended = WaitForSingleObject(pi.hProcess, more ? 0 : 5) == WAIT_OBJECT_0;
        if (!ended && GetTickCount() - begun > 300000) TerminateProcess(pi.hProcess, 255);
      }
    }
    inWriter.join();
    DWORD code;
    GetExitCodeProcess(pi.hProcess, &code);
    run.ExitCode = (int)code;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  if (outRead) CloseHandle(outRead);
  CloseHandle(errRead);
  run.Out = WithoutCarriageReturns(run.Out);
  run.Err = WithoutCarriageReturns(run.Err);
  return run;
}

std::string CliPath() { return BesideThisProgram("mpeg4switch-cli"); }

std::string TestCliPath() { return BesideThisProgram("mpeg4switch-cli-test"); }

#else

std::string BesideThisProgram(const std::string& name) {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string p(path, n > 0 ? (size_t)n : 0);
  return p.substr(0, p.find_last_of('/') + 1) + name;
}

static std::string ReadAllFrom(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, (size_t)got);
  return text;
}

// The first `lines` lines of what comes from `fd`, a byte at a time so that
// nothing after them is taken.
static std::string ReadLines(int fd, int lines) {
  std::string text;
  char c;
  for (int seen = 0; seen < lines && read(fd, &c, 1) == 1;) {
    text += c;
    if (c == '\n') seen++;
  }
  return text;
}

static std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; e++) {
    bool changed = false;
    for (const std::string& c : changes) changed |= NameOf(c) == NameOf(*e);
    if (!changed) env.push_back(*e);
  }
  for (const std::string& c : changes) {
    if (c[0] != '-') env.push_back(c);
  }
  return env;
}

std::string CliPath() { return BesideThisProgram("mpeg4switch-cli"); }

std::string TestCliPath() { return BesideThisProgram("mpeg4switch-cli-test"); }

// Another user may not reach this build's folder (a clone in a folder only
// its owner may enter, as mktemp -d makes): for that user the program runs
// from a copy anyone may run, made once, in a folder of its own.
static std::string CopyForAnyone(const std::string& program) {
  static std::mutex lock;
  static std::string folder;
  static std::vector<std::pair<std::string, std::string> > copies;
  std::lock_guard<std::mutex> hold(lock);
  for (const auto& c : copies) {
    if (c.first == program) return c.second;
  }
  if (folder.empty()) {
    const char* tmp = getenv("TMPDIR");
    folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/mpeg4switch-programs-XXXXXX";
    if (!mkdtemp(&folder[0]) || chmod(folder.c_str(), 0755) != 0) abort();
    atexit([] {
      for (const auto& c : copies) {
        unlink(c.second.c_str());
        rmdir(c.second.substr(0, c.second.rfind('/')).c_str());
      }
      rmdir(folder.c_str());
    });
  }
  // Under its own name, in a folder of its own.
  std::string own = folder + "/" + std::to_string(copies.size());
  if (mkdir(own.c_str(), 0755) != 0) abort();
  std::string copy = own + "/" + program.substr(program.rfind('/') + 1);
  Bytes bytes = ReadAll(program);
  int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size() || close(fd) != 0) abort();
  copies.push_back({program, copy});
  return copy;
}

// Fork and exec rather than posix_spawn: the child may change its user
// first. Between the two it calls only what is safe after a fork.
ProgramRun RunProgram(const std::string& given, const std::vector<std::string>& args,
                      const ProgramOptions& options) {
  const std::string program = options.User >= 0 ? CopyForAnyone(given) : given;
  int out[2], err[2], in[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {-1, "", ""};
  if (options.GiveInput && pipe2(in, O_CLOEXEC) != 0) return {-1, "", ""};
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = Environment(options.Env);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int to = options.OutputTo.empty() ? out[1] : open(options.OutputTo.c_str(), O_WRONLY | O_CLOEXEC);
    if (to < 0) _exit(125);
    dup2(to, 1);
    dup2(err[1], 2);
    if (in[0] >= 0) dup2(in[0], 0);
    if (options.User >= 0 && (setgroups(0, nullptr) != 0 || setgid((gid_t)options.User) != 0 ||
                              setuid((uid_t)options.User) != 0)) {
      _exit(126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (in[0] >= 0) close(in[0]);
  ProgramRun run = {-1, "", ""};
  if (pid > 0) {
    std::thread errReader([&] { run.Err = ReadAllFrom(err[0]); });
    std::thread inWriter([&] {
      if (in[1] < 0) return;
      // A program that ends without reading it all closes the pipe: the
      // SIGPIPE that writing then raises stays with this thread and is
      // taken here, not delivered.
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      for (size_t put = 0; put < options.Input.size();) {
        ssize_t n = write(in[1], options.Input.data() + put, options.Input.size() - put);
        if (n <= 0) break;
        put += (size_t)n;
      }
      close(in[1]);
      timespec none = {0, 0};
      sigtimedwait(&pipeSignal, nullptr, &none);
    });
    if (options.OutputLines >= 0) {
      run.Out = ReadLines(out[0], options.OutputLines);
      close(out[0]);
      out[0] = -1;
    } else {
      run.Out = ReadAllFrom(out[0]);
    }
    errReader.join();
    inWriter.join();
    int status;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                   : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                         : -1;
  } else if (in[1] >= 0) {
    close(in[1]);
  }
  if (out[0] >= 0) close(out[0]);
  close(err[0]);
  return run;
}

#endif

ProgramRun RunProgramUtf8(const std::string& program, const std::vector<std::string>& args) {
  ProgramOptions options;
  options.Utf8Arguments = true;
  return RunProgram(program, args, options);
}

// Whether the run is given one of the tests' switches (test_switches.cpp),
// which only the tests' own build of the program takes.
static bool GivesTestSwitches(const ProgramOptions& options) {
  for (const std::string& e : options.Env) {
    if (e.rfind("MPEG4SWITCH_TEST_", 0) == 0) return true;
  }
  return false;
}

ProgramRun CliIn(const char* language, std::vector<std::string> args, const ProgramOptions& options) {
  args.insert(args.begin(), {"--lang", language});
  return RunProgram(GivesTestSwitches(options) ? TestCliPath() : CliPath(), args, options);
}

ProgramRun Cli(std::vector<std::string> args, const ProgramOptions& options) {
  return CliIn("en", std::move(args), options);
}
