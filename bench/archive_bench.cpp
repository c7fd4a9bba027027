// Archive loads as map data does them: one archive of S (1000) sprites, each
// sprite itself an archive of 8 entries. A round loads the outer archive,
// loads every sprite from it and reads one number of each.
//
//   archive_bench [ROUNDS [SPRITES]]   prints ms per round: the best and the
//                                      median of ROUNDS (50) rounds
//
// Needs no display. Under `valgrind --tool=callgrind` the instruction count
// is the figure that does not depend on the machine's load (a few rounds do).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "format/archive.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string sprite_archive(int i) {
  vx::format::Archive sprite;
  sprite.add_number("x", i * 3);
  sprite.add_number("y", i * 7);
  sprite.add_number("frame", i % 16);
  sprite.add_text("pack", "sprites/tree" + std::to_string(i % 40) + ".pak");
  sprite.add_boolean("solid", i % 2 == 0);
  sprite.add_number("layer", i % 5);
  sprite.add_text("note", "plain sprite");
  sprite.add(std::string("pixels"), std::string(64, static_cast<char>(i)));
  return sprite.save();
}

std::string map_archive(int sprites) {
  vx::format::Archive map;
  for (int i = 0; i < sprites; ++i) map.add("sprite" + std::to_string(i), sprite_archive(i));
  return map.save();
}

// Returns a sum of what was read, so the loads cannot be optimised away.
double load_round(const std::string& bytes) {
  vx::format::Archive map;
  map.load(bytes);
  double sum = 0;
  vx::format::Archive sprite;
  for (int64_t i = 1; i <= map.count(); ++i) {
    sprite.load_owned(map.get_bytes_at(i));
    sum += sprite.get_number("frame");
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const int sprites = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
  const std::string bytes = map_archive(sprites);

  std::vector<double> times;
  double check = 0;
  for (int r = 0; r < rounds; ++r) {
    auto start = Clock::now();
    check += load_round(bytes);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("archive of %d sprite archives (%zu bytes), %d rounds: best %.3f ms, median %.3f ms per round (check %.0f)\n",
              sprites, bytes.size(), rounds, times.front(), times[times.size() / 2], check);
  return 0;
}
