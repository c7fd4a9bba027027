// Cost of one keystroke in an input box holding 10,000 bytes of mixed GBK
// text (the character message through the window-procedure chain, the
// insertion with its recompute, and the drawing of the box), and the heap
// allocations made while drawing an unchanged box.
// Needs a display (run under xvfb-run). Usage: input_box_bench
#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "boot/engine_lifetime.h"
#include "engine/window.h"
#include "engine/window_procedure.h"
#include "textbase/encoding.h"
#include "text/fill_rectangle.h"
#include "text/input_box_view.h"
#include "text/input_boxes.h"
#include "text/text_state.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

double micros_since(Clock::time_point start, int count) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// CPU time of this thread: the engine's own work, without the software
// rasteriser's worker threads.
double thread_micros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

}  // namespace

int main() {
  vx::boot::create_module_states();
  if (!vx::engine::open_window("input box bench", 640, 80, nullptr, 0)) {
    std::fprintf(stderr, "no window (run under xvfb-run)\n");
    return 1;
  }
  vx::text::InputBoxes& boxes = vx::text::state().input_boxes;
  vx::text::InputBoxEntry& entry = *boxes.table.find(boxes.table.create());
  vx::text::InputBoxSettings settings{.width = 600, .height = 24, .font_size = 16, .selection_colour = 0xFF804020,
                                .caret_colour = 0xFFFFFFFF};
  if (!boxes.create(entry, settings, {vx::textbase::gbk("宋体")})) {
    std::fprintf(stderr, "input box could not be created\n");
    return 1;
  }
  std::string text;
  const std::string piece = vx::textbase::gbk("输入框abc中文12，");
  while (text.size() + piece.size() <= 10000) text += piece;
  while (text.size() < 10000) text += 'x';
  entry.box.set_text(text);
  entry.box.set_caret(-1, std::nullopt, false);
  boxes.set_focus(entry.box, true);

  auto draw = [&] { vx::text::draw_input_box(boxes, entry, 20, 20, 0xFFFFFFFF); };
  auto type = [&](int i) {
    if (i % 2) vx::engine::dispatch_window_message({vx::platform::wm::kImeChar, (0xD6u << 8) | 0xD0u, 1});  // 中
    else vx::engine::dispatch_window_message({vx::platform::wm::kChar, static_cast<uintptr_t>('a' + i % 26), 1});
  };
  for (int i = 0; i < 60; ++i) type(i), draw();  // glyphs into the atlas
  glFinish();

  const int keys = 4000;
  auto start = Clock::now();
  for (int i = 0; i < keys; ++i) type(i);
  const double per_edit = micros_since(start, keys);

  uint64_t allocations = g_allocations;
  start = Clock::now();
  double cpu = thread_micros();
  for (int i = 0; i < keys; ++i) {
    type(i);
    draw();
    if (i % 100 == 99) glFinish();  // keep the driver's queue short, as a frame's swap would
  }
  glFinish();
  const double per_key = micros_since(start, keys);
  const double per_key_cpu = (thread_micros() - cpu) / keys;
  const double allocations_per_key = double(g_allocations - allocations) / keys;

  entry.box.set_caret(entry.box.caret - 6, entry.box.caret, false);  // a selection: highlight drawn too
  draw();
  const int frames = 4000;
  allocations = g_allocations;
  start = Clock::now();
  cpu = thread_micros();
  for (int i = 0; i < frames; ++i) {
    draw();
    if (i % 100 == 99) glFinish();
  }
  glFinish();
  const double per_frame = micros_since(start, frames);
  const double per_frame_cpu = (thread_micros() - cpu) / frames;
  const uint64_t frame_allocations = g_allocations - allocations;

  // The floor: the same display text drawn straight with the font, the
  // highlight and the caret as two plain rectangles.
  const std::u32string display = vx::textbase::gbk_to_utf32(entry.box.display);
  start = Clock::now();
  cpu = thread_micros();
  for (int i = 0; i < frames; ++i) {
    entry.font->render(20, 20, std::u32string_view(display), 0xFFFFFFFF);
    vx::text::fill_rectangle(100, 20, 48, 16, 0xFF804020);
    vx::text::fill_rectangle(148, 20, 1, 16, 0xFFFFFFFF);
    if (i % 100 == 99) glFinish();
  }
  glFinish();
  const double floor_frame = micros_since(start, frames);
  const double floor_frame_cpu = (thread_micros() - cpu) / frames;

  std::printf("text: %zu bytes at start, %zu after the keystrokes\n", text.size(), entry.box.text.size());
  std::printf("figures per keystroke or frame: wall clock / CPU time of the engine's thread\n");
  std::printf("keystroke, edit only (message, insert, recompute): %7.2f us\n", per_edit);
  std::printf("keystroke with drawing:                           %7.2f / %6.2f us, %.1f allocations\n", per_key,
              per_key_cpu, allocations_per_key);
  std::printf("drawing the unchanged box with a selection:       %7.2f / %6.2f us, %llu allocations in %d frames\n",
              per_frame, per_frame_cpu, static_cast<unsigned long long>(frame_allocations), frames);
  std::printf("floor, same text and two rectangles drawn plainly: %7.2f / %6.2f us\n", floor_frame,
              floor_frame_cpu);
  vx::engine::shut_down_window();
  return 0;
}
