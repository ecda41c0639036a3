// Runs a fuzz target without libFuzzer, for the test suite: replays every file of the given
// folders, then feeds the target inputs made by seeded mutations of those files, bounded in
// count and time. It takes the libFuzzer options the test uses (-runs, -max_total_time,
// -seed, -timeout, -max_len, -close_fd_mask) and ignores the others, so that one command line
// serves both builds.
//
// When the target crashes, aborts or spends more than -timeout seconds of processor time on one
// input (processor time, so that a busy machine does not count against it; a target that blocks
// is left to the test's own time bound), the input is written to "crash-<target>" in the
// working folder (and shown in hexadecimal when short), so that it can be replayed and kept in
// the corpus.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present only under the sanitizers.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void* fd);

namespace {

using Bytes = std::vector<uint8_t>;

// The input being run, for the crash handlers; set before each run.
const uint8_t* gCurrentData = nullptr;
size_t gCurrentSize = 0;
char gCrashPath[4096] = "crash-input";
int gReportFd = 2;

void WriteText(const char* text) { (void)!::write(gReportFd, text, std::strlen(text)); }

// Only async-signal-safe calls: this runs from signal handlers.
void SaveCurrentInput()
{
  if (!gCurrentData && gCurrentSize == 0)
    return;
  const int fd = ::open(gCrashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    (void)!::write(fd, gCurrentData, gCurrentSize);
    ::close(fd);
  }
  WriteText("\n==fuzz driver== the failing input was saved as ");
  WriteText(gCrashPath);
  WriteText("\n");
  if (gCurrentSize <= 512) {
    static const char kHex[] = "0123456789abcdef";
    char line[3];
    line[2] = '\0';
    WriteText("==fuzz driver== input (hex): ");
    for (size_t i = 0; i < gCurrentSize; ++i) {
      line[0] = kHex[gCurrentData[i] >> 4];
      line[1] = kHex[gCurrentData[i] & 15];
      WriteText(line);
    }
    WriteText("\n");
  }
}

void OnFatalSignal(int signal)
{
  WriteText(signal == SIGPROF ? "\n==fuzz driver== timeout: one input ran too long\n"
                              : "\n==fuzz driver== fatal signal\n");
  SaveCurrentInput();
  std::signal(signal == SIGPROF ? SIGABRT : signal, SIG_DFL);
  std::raise(signal == SIGPROF ? SIGABRT : signal);
}

struct Options {
  long runs = 2000;
  double maxSeconds = 5;
  unsigned timeoutSeconds = 25;
  uint64_t seed = 1;
  size_t maxLength = 256 * 1024;
  bool closeStdout = false;
  bool closeStderr = false;
  std::vector<std::string> inputs;
};

Options ParseOptions(int argc, char** argv)
{
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name, std::string& out) {
      const std::string prefix = std::string("-") + name + "=";
      if (arg.compare(0, prefix.size(), prefix) != 0)
        return false;
      out = arg.substr(prefix.size());
      return true;
    };
    std::string text;
    if (value("runs", text))
      options.runs = std::stol(text);
    else if (value("max_total_time", text))
      options.maxSeconds = std::stod(text);
    else if (value("timeout", text))
      options.timeoutSeconds = static_cast<unsigned>(std::stoul(text));
    else if (value("seed", text))
      options.seed = std::stoull(text);
    else if (value("max_len", text))
      options.maxLength = std::stoul(text);
    else if (value("close_fd_mask", text)) {
      options.closeStdout = (std::stoi(text) & 1) != 0;
      options.closeStderr = (std::stoi(text) & 2) != 0;
    }
    else if (arg.empty() || arg[0] != '-')
      options.inputs.push_back(arg);
    // Other libFuzzer options do not apply here.
  }
  return options;
}

Bytes ReadFile(const std::filesystem::path& path)
{
  std::ifstream stream(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Every file of the folders (in name order) and every file named directly.
std::vector<std::pair<std::string, Bytes>> LoadCorpus(const std::vector<std::string>& inputs)
{
  std::vector<std::pair<std::string, Bytes>> corpus;
  for (const std::string& input : inputs) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(input)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(input))
        if (entry.is_regular_file())
          files.push_back(entry.path());
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(input);
    }
    for (const auto& file : files)
      corpus.emplace_back(file.string(), ReadFile(file));
  }
  return corpus;
}

// Processor seconds the process has used: an input's cost, however busy the machine is (on a
// loaded machine a quick input can take many seconds by the wall clock).
double ProcessorSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Bounds the processor time of one input: SIGPROF when it is used up; 0 ends the bound.
void LimitProcessorTime(unsigned seconds)
{
  itimerval limit{};
  limit.it_value.tv_sec = seconds;
  ::setitimer(ITIMER_PROF, &limit, nullptr);
}

// Inputs slower than this are saved as "slow-<target>-<n>": short of a hang, still a finding.
constexpr double kSlowSeconds = 1.0;
std::string gSlowPrefix = "slow-input";
int gSlowCount = 0;
FILE* gSummary = stdout;

void Run(const Bytes& input, unsigned timeoutSeconds)
{
  const double start = ProcessorSeconds();
  // A copy of exactly the input's size, so that reading past its end shows under ASan.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<size_t>(input.size(), 1)]);
  std::copy(input.begin(), input.end(), copy.get());
  gCurrentData = copy.get();
  gCurrentSize = input.size();
  LimitProcessorTime(timeoutSeconds);
  LLVMFuzzerTestOneInput(copy.get(), input.size());
  LimitProcessorTime(0);
  gCurrentData = nullptr;
  gCurrentSize = 0;
  const double seconds = ProcessorSeconds() - start;
  if (seconds > kSlowSeconds && gSlowCount < 10) {
    const std::string path = gSlowPrefix + "-" + std::to_string(++gSlowCount);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(input.data()),
                                                 static_cast<std::streamsize>(input.size()));
    std::fprintf(gSummary, "slow input (%.1f s of processor time) saved as %s\n", seconds, path.c_str());
  }
}

// Simple structure-blind mutations; the corpus gives the structure.
class Mutator {
public:
  Mutator(uint64_t seed, const std::vector<std::pair<std::string, Bytes>>& corpus, size_t maxLength)
    : mRandom(seed), mCorpus(corpus), mMaxLength(maxLength)
  {
  }

  Bytes Next()
  {
    Bytes data = mCorpus.empty() ? Bytes() : mCorpus[Below(mCorpus.size())].second;
    const size_t count = 1 + Below(4);
    for (size_t i = 0; i < count; ++i)
      MutateOnce(data);
    if (data.size() > mMaxLength)
      data.resize(mMaxLength);
    return data;
  }

private:
  size_t Below(size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(mRandom); }

  const Bytes& Other() { return mCorpus[Below(mCorpus.size())].second; }

  void MutateOnce(Bytes& data)
  {
    static const char* const kTokens[] = {"<", ">", "&", "\"", "'", "{", "}", "\\", "%", "/", "#", "=", "\n",
                                          "\r\n", "\xEF\xBB\xBF", "\xC3", "\xED\xA0\x80", "0", "-1",
                                          "4294967295", "18446744073709551615", "-2147483648",
                                          "99999999999999999999999", "1e400", "nan", "&amp;", "&#0;",
                                          "&#x10FFFF;", "<!ENTITY", "<![CDATA[", "]]>", "<!--", "-->",
                                          "<?", "?>", "%00", "%zz", "\\u", "\\x", "\\uD800"};
    switch (Below(data.empty() ? 2 : 9)) {
    case 0: { // insert a token
      const char* token = kTokens[Below(std::size(kTokens))];
      data.insert(data.begin() + static_cast<long>(Below(data.size() + 1)), token, token + std::strlen(token));
      break;
    }
    case 1: { // insert a piece of another input
      const Bytes& other = Other();
      if (other.empty())
        break;
      const size_t from = Below(other.size());
      const size_t length = 1 + Below(std::min<size_t>(other.size() - from, 64));
      data.insert(data.begin() + static_cast<long>(Below(data.size() + 1)), other.begin() + static_cast<long>(from),
                  other.begin() + static_cast<long>(from + length));
      break;
    }
    case 2: // flip a bit
      data[Below(data.size())] ^= static_cast<uint8_t>(1u << Below(8));
      break;
    case 3: // set a byte
      data[Below(data.size())] = static_cast<uint8_t>(Below(256));
      break;
    case 4: // truncate
      data.resize(Below(data.size()));
      break;
    case 5: { // erase a range
      const size_t from = Below(data.size());
      const size_t length = 1 + Below(std::min<size_t>(data.size() - from, 32));
      data.erase(data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(from + length));
      break;
    }
    case 6: { // repeat a range
      const size_t from = Below(data.size());
      const size_t length = 1 + Below(std::min<size_t>(data.size() - from, 64));
      const Bytes piece(data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(from + length));
      const size_t times = 1 + Below(8);
      for (size_t i = 0; i < times; ++i)
        data.insert(data.begin() + static_cast<long>(from), piece.begin(), piece.end());
      break;
    }
    case 7: { // splice: this input's head, another's tail
      const Bytes& other = Other();
      const size_t head = Below(data.size() + 1);
      const size_t tail = Below(other.size() + 1);
      data.resize(head);
      data.insert(data.end(), other.begin() + static_cast<long>(tail), other.end());
      break;
    }
    default: { // replace a run of digits by another number
      const size_t start = Below(data.size());
      auto digit = std::find_if(data.begin() + static_cast<long>(start), data.end(),
                                [](uint8_t c) { return c >= '0' && c <= '9'; });
      if (digit == data.end())
        break;
      auto end = std::find_if(digit, data.end(), [](uint8_t c) { return c < '0' || c > '9'; });
      static const char* const kNumbers[] = {"0", "1", "2", "7", "255", "256", "65535", "65536", "2147483647",
                                             "2147483648", "4294967296", "9223372036854775807",
                                             "18446744073709551616", "1000000000000"};
      const char* number = kNumbers[Below(std::size(kNumbers))];
      const long at = digit - data.begin();
      data.erase(digit, end);
      data.insert(data.begin() + at, number, number + std::strlen(number));
      break;
    }
    }
  }

  std::mt19937_64 mRandom;
  const std::vector<std::pair<std::string, Bytes>>& mCorpus;
  size_t mMaxLength;
};

} // namespace

int main(int argc, char** argv)
{
  const Options options = ParseOptions(argc, argv);
  const std::string name = std::filesystem::path(argv[0]).filename().string();
  std::snprintf(gCrashPath, sizeof gCrashPath, "%s/crash-%s", std::filesystem::current_path().c_str(), name.c_str());
  gSlowPrefix = "slow-" + name;

  // The summary and the slow-input lines go to this copy of stdout.
  FILE* summary = stdout;
  if (options.closeStdout) {
    summary = ::fdopen(::dup(1), "w");
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, 1);
    ::close(null);
  }
  gSummary = summary;
  if (options.closeStderr) {
    // The target's own chatter goes nowhere; this driver and the sanitizers keep a copy of stderr.
    gReportFd = ::dup(2);
    if (__sanitizer_set_report_fd)
      __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(gReportFd)));
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, 2);
    ::close(null);
  }
  // Under the sanitizers their own handlers report memory faults and call back here.
  if (__sanitizer_set_death_callback)
    __sanitizer_set_death_callback(SaveCurrentInput);
  else
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
      std::signal(signal, OnFatalSignal);
  for (int signal : {SIGABRT, SIGPROF})
    std::signal(signal, OnFatalSignal);
  std::set_terminate([] {
    WriteText("\n==fuzz driver== uncaught exception\n");
    SaveCurrentInput();
    std::_Exit(1);
  });

  if (LLVMFuzzerInitialize)
    LLVMFuzzerInitialize(&argc, &argv);

  const auto corpus = LoadCorpus(options.inputs);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [path, input] : corpus)
    Run(input, options.timeoutSeconds);
  Run(Bytes(), options.timeoutSeconds);

  Mutator mutator(options.seed, corpus, options.maxLength);
  long runs = 0;
  for (; runs < options.runs; ++runs) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > options.maxSeconds)
      break;
    Run(mutator.Next(), options.timeoutSeconds);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(summary, "%s: replayed %zu corpus inputs and %ld new ones in %.1f s (seed %llu)\n", name.c_str(),
               corpus.size(), runs, seconds, static_cast<unsigned long long>(options.seed));
  return 0;
}
