#include "codec/gif_lzw.h"

namespace vx::codec {
namespace {

constexpr int kMaxCodes = 4096;  // 12-bit codes

// The codes in a byte string, least significant bit first.
class CodeReader {
 public:
  explicit CodeReader(std::string_view data) : data_(data) {}
  // The next code of `width` bits, or -1 when the data has ended.
  int next(int width) {
    while (bits_ < width) {
      if (at_ == data_.size()) return -1;
      buffer_ |= static_cast<uint32_t>(static_cast<uint8_t>(data_[at_++])) << bits_;
      bits_ += 8;
    }
    const int code = static_cast<int>(buffer_ & ((1u << width) - 1));
    buffer_ >>= width;
    bits_ -= width;
    return code;
  }

 private:
  std::string_view data_;
  size_t at_ = 0;
  uint32_t buffer_ = 0;
  int bits_ = 0;
};

}  // namespace

bool gif_lzw_decode(std::string_view data, int min_code_size, size_t count, std::vector<uint16_t>& out) {
  if (min_code_size < 1 || min_code_size > 11) return false;
  out.resize(count);
  const int clear = 1 << min_code_size, end = clear + 1;
  // Each code is its prefix code and last index; strings are spelled back to
  // front into `stack`.
  std::vector<uint16_t> prefix(kMaxCodes), suffix(kMaxCodes), stack(kMaxCodes);
  for (int c = 0; c < clear; ++c) suffix[c] = static_cast<uint16_t>(c);
  CodeReader reader(data);
  int width = min_code_size + 1, next = clear + 2, previous = -1;
  uint16_t first = 0;  // the first index of the previous code's string
  size_t done = 0;
  while (done < count) {
    const int code = reader.next(width);
    if (code < 0 || code == end) return false;
    if (code == clear) {
      width = min_code_size + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code > next || (code == next && previous < 0) || (code > end && previous < 0)) return false;
    int depth = 0;
    int walk = code;
    if (code == next) {  // the previous string plus its own first index
      stack[depth++] = first;
      walk = previous;
    }
    while (walk >= clear) {
      stack[depth++] = suffix[walk];
      walk = prefix[walk];
    }
    stack[depth++] = static_cast<uint16_t>(walk);
    first = static_cast<uint16_t>(walk);
    while (depth > 0 && done < count) out[done++] = stack[--depth];
    if (previous >= 0 && next < kMaxCodes) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = first;
      ++next;
      if (next == 1 << width && width < 12) ++width;
    }
    previous = code;
  }
  return true;
}

}  // namespace vx::codec
