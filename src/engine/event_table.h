// The engine's event table: handlers the engine window procedure raises into
// the script. Window creation fills the focus and resize slots, start-up the
// close query; an empty slot is not called.
#pragma once

namespace vx::engine {

struct EventTable {
  void (*focus_gained)() = nullptr;
  void (*focus_lost)() = nullptr;
  void (*resized)(int width, int height) = nullptr;
  bool (*close_query)() = nullptr;  // true: the window may close
};

// The handlers. Each leaves the script stack as it found it; script errors
// inside them are dropped.
void raise_focus_gained();              // runs 屏幕获得焦点()
void raise_focus_lost();                // runs 屏幕失去焦点()
void raise_resized(int width, int height);  // projection, 窗口大小被改变(w, h), G_vxEngine.width/height
bool ask_close();                       // 屏幕关闭(): nil, true or an error allow closing

// Fills the focus and resize slots (window creation) and the close query
// (start-up, before the frame loop).
void fill_window_event_slots();
void fill_close_query_slot();

}  // namespace vx::engine
