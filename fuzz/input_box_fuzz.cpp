// libFuzzer target: the input box's editing core driven by a sequence of
// edits (caret moves with and without anchor, typing, paste, Backspace,
// Delete, selection removal, text replacement) under any settings. After
// every edit the caret, the anchor and the first visible byte must lie
// within 0..length.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/input_box.h"

namespace {

void check_positions(const vx::text::InputBox& box) {
  const int64_t length = static_cast<int64_t>(box.text.size());
  for (int64_t p : {box.caret, box.anchor, box.first})
    if (p < 0 || p > length) __builtin_trap();
}

// Mostly near the text, sometimes anywhere a caller can pass: script
// arguments, key moves and mouse positions are all 32-bit.
int64_t position(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<int64_t>(-3, 40) : in.ConsumeIntegral<int32_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  vx::text::InputBox box;
  vx::text::InputBoxSettings settings;
  settings.width = 200;
  settings.height = 20;
  settings.font_size = 16;
  settings.password = in.ConsumeBool();
  settings.digits_only = in.ConsumeBool();
  settings.max_length = in.ConsumeIntegralInRange(0, 40);
  box.apply(settings);
  box.capacity = in.ConsumeIntegralInRange(0, 24);

  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: {
        const int64_t a = position(in);
        const bool anchored = in.ConsumeBool();
        box.set_caret(a, anchored ? std::optional<int64_t>(position(in)) : std::nullopt, in.ConsumeBool());
        break;
      }
      case 1: box.insert(in.ConsumeRandomLengthString(4)); break;
      case 2: box.backspace(); break;
      case 3: box.delete_forward(); break;
      case 4: box.remove_selection(); break;
      case 5: box.set_text(in.ConsumeRandomLengthString(24)); break;
      case 6: box.selection(); break;
      case 7: box.capacity = in.ConsumeIntegralInRange(0, 24); break;
    }
    box.recompute();
    check_positions(box);
  }
  return 0;
}
