/*
 * Draws a modal error screen in the game window: a captured frame, darkened, with the GBK report
 * at the top and an OK button near the bottom. It is redrawn every turn of a loop until the left
 * button is pressed over OK. Each turn reads the cursor, draws, presents, clears the pressed-key
 * array, sleeps 1 ms and pumps window messages, so new input arrives between turns. With silent
 * message boxes the report goes to error_box instead and the loop never runs.
 */
#include "script/error_screen.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "engine/engine_state.h"
#include "engine/message_pump.h"
#include "engine/presented_frame.h"
#include "engine/screen_capture.h"
#include "engine/texture.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "text/fill_rectangle.h"
#include "text/texture_text.h"

namespace vx::script {
namespace {

constexpr int32_t kButtonWidth = 61;
constexpr int32_t kButtonHeight = 50;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDarken = 180u << 24;                // black at alpha 180
constexpr uint32_t kButtonHover = 100u << 24 | 0xFFFFFF;  // white at alpha 100

// The last presented frame as a texture, through a screen capture and the
// texture loader.
GLuint capture_view(int32_t w, int32_t h) {
  // A zero or negative view size yields texture 0, which draw_background then binds.
  if (w <= 0 || h <= 0) return 0;
  return load_texture(capture_screen(0, 0, w, h), 0);
}

void draw_background(GLuint texture, int32_t w, int32_t h) {
  glPushMatrix();
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2i(0, 0);
  glVertex2i(0, 0);
  glTexCoord2i(1, 0);
  glVertex2i(w, 0);
  glTexCoord2i(1, -1);
  glVertex2i(w, h);
  glTexCoord2i(0, -1);
  glVertex2i(0, h);
  glEnd();
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
}

void outline(int32_t x, int32_t y, int32_t w, int32_t h) {
  glPushMatrix();
  text::set_colour(kWhite);
  glBegin(GL_LINE_LOOP);
  glVertex2i(x, y);
  glVertex2i(x + w, y);
  glVertex2i(x + w, y + h);
  glVertex2i(x, y + h);
  glEnd();
  glPopMatrix();
}

}  // namespace

void show_error_screen(std::string_view gbk_text) {
  // A run without a player (VX_NONINTERACTIVE) must not wait for a click:
  // the report goes where silent message boxes go.
  if (message_boxes_are_silent()) {
    error_box(gbk("发现错误:\r\n") + std::string(gbk_text), gbk("错误"));
    return;
  }
  EngineState& state = engine();
  const int32_t w = state.view_width, h = state.view_height;
  const text::ViewSize view{w, h};
  // Cleared before the loop so the cursor is not kept hidden while the player aims at OK.
  state.hide_cursor = false;

  // The message size scales with the view width: a 640-wide view gives 640 / 40 = 16.
  text::TextureText message(gbk("黑体"), w / 40, true, 0);
  text::TextureText button(gbk("黑体"), 45, true, 0);
  const GLuint background = capture_view(w, h);
  // Centres the button: w = 640 gives trunc(320 - 30.5) = 289, and h = 480 puts its top at 380.
  // The hit area is then x 289..349, y 380..429.
  const auto bx = static_cast<int32_t>(std::trunc(w / 2.0 - kButtonWidth / 2.0));
  const auto by = static_cast<int32_t>(std::trunc(h - 100.0));

  for (bool done = false; !done;) {
    int sx = 0, sy = 0;
    state.window.cursor_screen_position(sx, sy);
    const ScreenRect client = state.window.client_rect();
    // Converts screen coordinates to client coordinates for the test against the button rectangle.
    const int cx = sx - client.left, cy = sy - client.top;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_background(background, w, h);
    text::fill_rectangle(0, 0, static_cast<float>(w), static_cast<float>(h), kDarken);
    if (cx >= bx && cx < bx + kButtonWidth && cy >= by && cy < by + kButtonHeight) {
      text::fill_rectangle(static_cast<float>(bx), static_cast<float>(by), kButtonWidth, kButtonHeight, kButtonHover);
      // A press counts only while the cursor is over the button.
      if (state.input.pressed[vk::kLButton]) done = true;
    }
    outline(bx, by, kButtonWidth, kButtonHeight);
    message.display(0, 5, gbk_text, kWhite, view);
    button.display(bx, by + 3, "OK", kWhite, view);

    present_frame();
    // Cleared each turn, so a press is seen in one turn only, and presses made away from the
    // button are dropped.
    state.input.pressed.fill(0);
    sleep_ms(1);
    // Pumps window messages after the frame, so the next turn's cursor position and pressed keys
    // are fresh.
    pump_window_messages();
  }
  message.delete_gl_objects();
  button.delete_gl_objects();
}

}  // namespace vx::script
