// Workers sharing encoders: never more out at once than the pool's limit,
// encoders reused with rising picture times, and a failure to open one leaves its place free.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cli/encoder_pool.h"

namespace strobane_cli {
namespace {

AvCodecContextPtr NewContext() { return AvCodecContextPtr(avcodec_alloc_context3(nullptr)); }

TEST(EncoderPool, NoMoreOutAtOnceThanTheLimit) {
  std::atomic<int> opened{0}, out{0}, mostOut{0};
  EncoderPool pool(3, [&] {
    ++opened;
    return NewContext();
  });
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w)
    workers.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        const EncoderPool::Lease lease = pool.Take();
        ASSERT_NE(lease.get(), nullptr);
        const int now = ++out;
        int seen = mostOut.load();
        while (now > seen && !mostOut.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        --out;
      }
    });
  for (std::thread& worker : workers) worker.join();
  EXPECT_LE(mostOut.load(), 3);
  EXPECT_GE(mostOut.load(), 2) << "the workers did share the pool";
  EXPECT_EQ(opened.load(), pool.made());
  EXPECT_LE(opened.load(), 3);
}

TEST(EncoderPool, OneWorkerReusesOneEncoder) {
  int opened = 0;
  EncoderPool pool(4, [&] {
    ++opened;
    return NewContext();
  });
  AVCodecContext* first = nullptr;
  for (int64_t i = 0; i < 5; ++i) {
    EncoderPool::Lease lease = pool.Take();
    if (first == nullptr) first = lease.get();
    EXPECT_EQ(lease.get(), first);
    EXPECT_EQ(lease.NextTime(), i) << "times rise across leases of one encoder";
  }
  EXPECT_EQ(opened, 1);
}

TEST(EncoderPool, AFailedOpenLeavesItsPlace) {
  int attempts = 0;
  EncoderPool pool(1, [&] {
    if (++attempts == 1) throw std::runtime_error("cannot start the encoder");
    return NewContext();
  });
  EXPECT_THROW(pool.Take(), std::runtime_error);
  EXPECT_EQ(pool.made(), 0);
  const EncoderPool::Lease lease = pool.Take();  // would wait for ever if the place were lost
  EXPECT_NE(lease.get(), nullptr);
  EXPECT_EQ(pool.made(), 1);
}

}  // namespace
}  // namespace strobane_cli
