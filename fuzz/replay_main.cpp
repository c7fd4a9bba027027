// Runs a fuzz target without libFuzzer, so the ordinary build compiles every
// target and the tests replay a few inputs through each: every file named on
// the command line (folders: every file in them), then a fixed set of small
// made-up inputs. Exits non-zero only by crashing, as the fuzzer would report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const std::string& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void run_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  run(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Small inputs every parser meets: nothing, one byte of each kind, runs of
// zero and 0xFF bytes, and a counting pattern.
std::vector<std::string> made_up_inputs() {
  std::vector<std::string> inputs{"", std::string(1, '\0'), "\xFF", "a", std::string(64, '\0'),
                                  std::string(300, '\xFF')};
  std::string counting;
  for (int i = 0; i < 4096; ++i) counting += static_cast<char>(i * 7 + (i >> 8));
  inputs.push_back(counting);
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  size_t runs = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
        if (entry.is_regular_file()) run_file(entry.path()), ++runs;
      }
    } else {
      run_file(path), ++runs;
    }
  }
  for (const std::string& input : made_up_inputs()) run(input), ++runs;
  std::printf("%zu inputs replayed\n", runs);
  return 0;
}
