#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tindra::test
{
// Sees every system call of one thread, through the kernel's seccomp user notification: a filter on the
// watched thread hands each call to a supervising thread, which notes its number while the watch is armed
// and lets the call go on unchanged. The filter stays with the thread until it ends, so watch a thread made
// for the purpose; the destructor waits for that thread to have ended.
class SyscallWatch
{
public:
    SyscallWatch() = default;
    ~SyscallWatch();

    // On the thread to watch. False when the kernel offers no seccomp user notification.
    bool watchThisThread();

    // On the watched thread: calls made between arm and disarm are noted.
    void arm() { armed.store(true); }
    void disarm() { armed.store(false); }

    // The numbers of the calls noted, in order (after disarm).
    std::vector<long> calls() const;

    SyscallWatch(const SyscallWatch&) = delete;
    SyscallWatch& operator=(const SyscallWatch&) = delete;

private:
    void supervise();

    static constexpr int notYet = -1, failed = -2;
    std::atomic<int> listener{notYet};
    std::atomic<bool> armed{false};
    std::thread supervisor;
    mutable std::mutex noted;
    std::vector<long> numbers;
};
} // namespace tindra::test
