#include "suite/db/writers_turn.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace suite {
namespace {

// Once the wait is over its time, the waiting thread is interrupted again at this interval until
// it notices: a signal that came just before the thread went to sleep is not lost for good.
constexpr long kInterruptAgainNs = 10'000'000;

void Interrupted(int) {}

// The signal that interrupts a wait past its time; it does nothing else, and no system call is
// restarted after it.
int WakeSignal() {
    static const int signo = [] {
        const int s = SIGRTMIN + 3;
        struct sigaction action = {};
        action.sa_handler = Interrupted;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(s, &action, nullptr);
        return s;
    }();
    return signo;
}

struct flock WholeTurn(short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return lock;
}

timespec Nanoseconds(long long ns) { return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)}; }

// A timer that interrupts this thread once `timeoutMs` have passed, and again and again after.
class WaitTimer {
public:
    explicit WaitTimer(int timeoutMs) {
        const int signo = WakeSignal();
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, signo);
        pthread_sigmask(SIG_UNBLOCK, &wake, &previousMask_);
        struct sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = signo;
        event._sigev_un._tid = gettid();
        if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
        armed_ = true;
        struct itimerspec when = {};
        when.it_value = Nanoseconds(static_cast<long long>(timeoutMs) * 1'000'000);
        when.it_interval = Nanoseconds(kInterruptAgainNs);
        timer_settime(timer_, 0, &when, nullptr);
    }
    ~WaitTimer() {
        if (armed_) timer_delete(timer_);
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    WaitTimer(const WaitTimer&) = delete;
    WaitTimer& operator=(const WaitTimer&) = delete;
    bool Armed() const { return armed_; }

private:
    timer_t timer_{};
    bool armed_ = false;
    sigset_t previousMask_{};
};

}  // namespace

void WritersTurn::Open(const std::string& accountFile) {
    Close();
    struct stat account = {};
    const mode_t mode = stat(accountFile.c_str(), &account) == 0 ? (account.st_mode & 0666) : 0666;
    fd_ = open(LockFileOf(accountFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
}

void WritersTurn::Close() {
    if (fd_ >= 0) close(fd_);  // gives the turn back with it
    fd_ = -1;
    held_ = false;
}

bool WritersTurn::Take(int timeoutMs) {
    if (held_ || fd_ < 0) return true;
    struct flock lock = WholeTurn(F_WRLCK);
    if (fcntl(fd_, F_OFD_SETLK, &lock) == 0) return held_ = true;
    if (errno != EAGAIN && errno != EACCES) return true;  // not lockable here: the engine's lock alone
    if (timeoutMs <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    WaitTimer timer(timeoutMs);
    if (!timer.Armed()) return true;
    for (;;) {
        if (fcntl(fd_, F_OFD_SETLKW, &lock) == 0) return held_ = true;
        if (errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

void WritersTurn::Give() {
    if (!held_) return;
    struct flock lock = WholeTurn(F_UNLCK);
    fcntl(fd_, F_OFD_SETLK, &lock);
    held_ = false;
}

}  // namespace suite
