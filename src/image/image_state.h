// The image module's state: the image table of the image script functions.
// Script functions reach it through state().
#pragma once
#include "image/bitmap.h"
#include "script/handle_table.h"

namespace vx::image {

struct ImageState {
  script::HandleTable<Bitmap> images;
};

ImageState& state();

// Creates the state (fresh) and destroys it with every image it holds.
void create_state();
void destroy_state();

}  // namespace vx::image
