#include "script/stuck_watch.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/close_signals.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "script/script_host.h"
#include "script/script_position.h"

namespace vx::script {
namespace {

constexpr int kPollMs = 50;
// How long the watch waits for the hook to tell the line before it reports
// without one (the stuck code is then a compiled loop, which runs no hooks).
constexpr int kHookWaitMs = 500;

std::atomic<const char*> g_name{nullptr};
std::atomic<long long> g_since{0};
std::atomic<bool> g_ending{false};
bool g_debug = false;

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The call counts as running since it began or since the main thread last
// waited for the player (a message box it shows), whichever came later.
bool stuck(long long now) {
  const long long since = std::max(g_since.load(), platform::last_wait_for_player_ms());
  return g_name.load() != nullptr && platform::close_signal_pending() && now - since >= kStuckCallMs;
}

const char* signal_name(int number) {
  switch (number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "信号";
  }
}

// Reports where the game is stuck and ends the process; the first of the
// watch and the hook to get here does it, the other waits for the end.
[[noreturn]] void report_and_end(const char* name, const std::string& utf8_where) {
  if (g_ending.exchange(true)) {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  const int signal_number = platform::last_close_signal();
  std::string text = std::string("游戏卡在脚本函数 ") + name + " 中";
  if (!utf8_where.empty()) text += "（" + utf8_where + "）";
  text += "，不再返回引擎，无法询问是否关闭；收到 " + std::string(signal_name(signal_number)) + " 后结束。";
  std::fprintf(stderr, "%s\n", text.c_str());
  if (g_debug) platform::write_native_file("error.txt", textbase::utf8_to_gbk(text) + "\r\n");
  platform::end_process_by_signal(signal_number);
}

// Runs on the main thread at the next line or instruction the interpreter
// executes: the innermost script function with a line tells where.
void on_stuck_hook(lua_State* L, lua_Debug*) {
  const char* name = g_name.load();
  if (!stuck(now_ms()) || !name) {
    lua_sethook(L, nullptr, 0, 0);  // the call returned in time
    return;
  }
  report_and_end(name, textbase::gbk_to_utf8(script_position(L)));
}

void watch(lua_State* L) {
  long long signal_seen = 0, hook_set = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    const long long now = now_ms();
    if (!platform::close_signal_pending()) {
      signal_seen = 0;
      continue;
    }
    if (!signal_seen) signal_seen = now;
    if (now - signal_seen < kSignalWaitMs || !stuck(now)) {
      hook_set = 0;
      continue;
    }
    if (!hook_set) {
      // LuaJIT's hooks may be set from outside the running thread (its own
      // interpreter sets one from its SIGINT handler).
      lua_sethook(L, on_stuck_hook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE | LUA_MASKCOUNT, 1);
      hook_set = now;
    } else if (now - hook_set >= kHookWaitMs) {
      if (const char* name = g_name.load()) report_and_end(name, "");
    }
  }
}

}  // namespace

WatchedCall::WatchedCall(const char* utf8_name) : outer_name_(g_name.load()), outer_since_(g_since.load()) {
  g_since = now_ms();
  g_name = utf8_name;
}

WatchedCall::~WatchedCall() {
  g_name = outer_name_;
  g_since = outer_since_;
}

void rename_watched_call(const char* utf8_name) {
  if (g_name.load()) g_name = utf8_name;
}

void start_stuck_watch(lua_State* L) {
  static bool started = false;
  if (started) return;
  started = true;
  g_debug = host().debug;
  std::thread(watch, L).detach();
}

}  // namespace vx::script
