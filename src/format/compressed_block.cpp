#include "format/compressed_block.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "codec/little_endian.h"

namespace vx::format {
namespace {

constexpr uint32_t kMagic = 0x033E0F0D;
constexpr int64_t kMaxSize = 1073741823;

}  // namespace

std::string decompress(std::string_view block) {
  if (block.size() < 8 || codec::read_le32(block, 0) != kMagic) return {};
  int32_t stored = static_cast<int32_t>(codec::read_le32(block, 4));
  if (stored < 1 || stored > kMaxSize) return {};
  const size_t limit = static_cast<size_t>(stored) * 2;

  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return {};
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data() + 8));
  zs.avail_in = static_cast<uInt>(block.size() - 8);

  // The result is reserved once at the stored size (no larger than this
  // input can inflate to: deflate expands at most 1032:1, so a damaged header
  // that claims a huge size costs nothing) and filled from a small buffer
  // that stays in the cache: no page is touched twice and none beyond the
  // result. A stream longer than its stored size grows the result on to
  // the limit.
  constexpr size_t kMaxDeflateRatio = 1032;
  std::string out;
  out.reserve(std::min(static_cast<size_t>(stored), (block.size() - 8) * kMaxDeflateRatio + 64));
  constexpr size_t kChunk = 128u << 10;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  int rc = Z_OK;
  while (rc == Z_OK) {
    const size_t room = std::min(kChunk, limit - out.size());
    if (room == 0) {
      // Output is full: anything more in the stream exceeds the limit.
      char probe;
      zs.next_out = reinterpret_cast<Bytef*>(&probe);
      zs.avail_out = 1;
      rc = inflate(&zs, Z_NO_FLUSH);
      if (rc != Z_STREAM_END || zs.avail_out != 1) rc = Z_DATA_ERROR;
      break;
    }
    zs.next_out = reinterpret_cast<Bytef*>(chunk.get());
    zs.avail_out = static_cast<uInt>(room);
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(chunk.get(), room - zs.avail_out);
    if (rc == Z_BUF_ERROR) rc = zs.avail_out > 0 ? Z_DATA_ERROR : Z_OK;  // input ended mid-stream, or output full
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return {};
  return out;
}

std::string compress(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxSize)) return {};
  uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
  std::string out;
  codec::append_le(out, kMagic, 4);
  codec::append_le(out, static_cast<uint32_t>(bytes.size()), 4);
  out.resize(8 + bound);
  if (compress2(reinterpret_cast<Bytef*>(out.data() + 8), &bound,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  out.resize(8 + bound);
  return out;
}

}  // namespace vx::format
