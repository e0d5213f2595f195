#include "tests/SyscallWatch.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace tindra::test
{
SyscallWatch::~SyscallWatch()
{
    if (supervisor.joinable())
        supervisor.join();
    if (listener.load() >= 0)
        close(listener.load());
}

bool SyscallWatch::watchThisThread()
{
    // The supervisor starts first: once the filter is in, even starting a thread is a call it must answer.
    supervisor = std::thread([this] { supervise(); });

    // Every call of this thread goes to the listener; no_new_privs is what lets an unprivileged thread
    // install a filter, and it too holds for this thread only.
    sock_filter everything[] = {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)};
    sock_fprog program{1, everything};
    long fd = -1;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
        fd = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);

    listener.store(fd < 0 ? failed : int(fd));
    return fd >= 0;
}

std::vector<long> SyscallWatch::calls() const
{
    const std::lock_guard<std::mutex> lock(noted);
    return numbers;
}

void SyscallWatch::supervise()
{
    while (listener.load() == notYet)
        std::this_thread::yield();
    const int fd = listener.load();
    if (fd == failed)
        return;
    seccomp_notif_sizes sizes{};
    if (syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0)
        return;
    std::vector<char> request(std::max<size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
    std::vector<char> response(std::max<size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));

    // Until the watched thread has ended, which hangs up the listener.
    for (;;)
    {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, -1) < 0)
            continue;
        if ((waiting.revents & POLLIN) == 0)
            break;

        std::memset(request.data(), 0, request.size());
        if (ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, request.data()) != 0)
            continue;
        const auto* call = reinterpret_cast<const seccomp_notif*>(request.data());
        if (armed.load())
        {
            const std::lock_guard<std::mutex> lock(noted);
            numbers.push_back(long(call->data.nr));
        }

        std::memset(response.data(), 0, response.size());
        auto* answer = reinterpret_cast<seccomp_notif_resp*>(response.data());
        answer->id = call->id;
        answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, response.data());
    }
}
} // namespace tindra::test
