// An output without a device: a thread renders one buffer per buffer period
// and throws it away, so channels play, advance and end as on a device.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_output.h"

namespace vx::platform {
namespace {

class NullAudioOutput : public AudioOutput {
 public:
  NullAudioOutput(int rate, int buffer_frames, AudioRender render)
      : rate_(rate), buffer_frames_(buffer_frames), render_(std::move(render)),
        buffer_(static_cast<size_t>(2 * buffer_frames)), thread_([this] { run(); }) {}

  ~NullAudioOutput() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void run() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(buffer_frames_) / rate_));
    auto next = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      lock.unlock();
      render_(buffer_.data(), buffer_frames_);
      lock.lock();
      next += period;
      wake_.wait_until(lock, next, [this] { return stopping_; });
    }
  }

  int rate_;
  int buffer_frames_;
  AudioRender render_;
  std::vector<float> buffer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace

std::unique_ptr<AudioOutput> open_null_output(int rate, int buffer_frames, AudioRender render) {
  return std::make_unique<NullAudioOutput>(rate, buffer_frames, std::move(render));
}

}  // namespace vx::platform
