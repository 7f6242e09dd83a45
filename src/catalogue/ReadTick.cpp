#include "catalogue/ReadTick.h"

#include "catalogue/ReadStop.h"
#include "catalogue/ThreadLocal.h"
#include "platform/WorkQueue.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <time.h>

namespace {

CATALOGUE_THREAD_LOCAL ReadTick::Scope* t_tick = nullptr;

// Nanoseconds of the monotonic clock as the kernel last noted them (a tick of the kernel behind at
// most): a third of the fine clock's cost, and as good at the callback's pace and the watch's time.
qint64 coarseNs() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

qint64 nowMs() {
    return coarseNs() / 1000000;
}

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The watched read's state, in the low bits of the helper's word beside the watch's serial.
enum WatchState : quint64 { NotWatched, Watched, Interrupting, Interrupted };
constexpr quint64 StateBits = 3;

} // namespace

// The thread the reads that go aside are made on, one task at a time, that watches the read the
// calling thread makes itself, and that tells the calling thread's fetches when the pace has passed.
struct ReadTick::Scope::Helper {
    const Scope& scope;
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* task = nullptr;
    ReadStop* stop = nullptr;
    bool done = false;
    bool quit = false;
    std::exception_ptr error;
    // The watched read, set and ended by the calling thread without the lock, so that a read
    // never waits for the helper: the watch's serial and state (WatchState), when it is due to be
    // interrupted, and its interrupt. The helper sleeps until the read under way is due, or, with
    // none watched lately, until one is: while reads are watched one after the other it wakes
    // once a watch time at most, not for each, and a read is only watched, never waited for (a
    // helper that woke every few ms and shared a lock with each read cost a run's reads a tenth of
    // their time on a busy machine).
    std::atomic<quint64> watch{NotWatched};
    std::atomic<qint64> watchDue{0};
    std::atomic<const std::function<void()>*> watched{nullptr};
    std::atomic<bool> idle{false}; // timing no watch: a watch wakes it
    // The pace has passed since the callback last ran: a fetch reads this flag, not the clock (a
    // table of single-row fetches read the clock hundreds of thousands of times a second).
    std::atomic<bool> due{false};
    std::atomic<bool> sleeping{false}; // timing nothing: the callback's end wakes it
    quint64 serial = 0;                // the calling thread's count of its watches
    std::thread thread;

    explicit Helper(const Scope& s) : scope(s), thread([this] { run(); }) {}
    ~Helper() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        quint64 seen = 0; // the last watch looked at
        for (;;) {
            if (quit)
                return;
            if (!task) {
                timeWatch(lock, seen);
                continue;
            }
            const std::function<void()>& f = *task;
            ReadStop* const readsStop = stop;
            lock.unlock();
            std::exception_ptr thrown;
            {
                // The caller's stop interrupts the read here.
                const ReadStop::Scope scope(readsStop);
                try {
                    f();
                } catch (...) {
                    thrown = std::current_exception();
                }
            }
            lock.lock();
            error = thrown;
            task = nullptr;
            done = true;
            changed.notify_all();
        }
    }

    // Under the lock, with no task: interrupts the read under way once due and tells the calling
    // thread when the pace has passed; then sleeps until the next of these, or a watch time more
    // after a watch that ended (reads watched one after the other wake it once a watch time, not
    // for each), or until woken: by a watch when it times none, by the callback's end when it
    // times nothing at all (the pace it told was not taken yet: the thread reads nothing now).
    void timeWatch(std::unique_lock<std::mutex>& lock, quint64& seen) {
        using namespace std::chrono;
        const quint64 w = watch.load(std::memory_order_acquire);
        const bool another = (w >> 2) != seen;
        seen = w >> 2;
        std::optional<steady_clock::time_point> wake;
        if ((w & StateBits) == Watched) {
            const qint64 ends = watchDue.load(std::memory_order_acquire);
            if (steadyNs() >= ends) {
                quint64 expected = w;
                // The read cannot end while it is interrupted: its end waits for this.
                if (watch.compare_exchange_strong(expected, (w & ~StateBits) | Interrupting,
                                                  std::memory_order_acq_rel)) {
                    (*watched.load(std::memory_order_acquire))();
                    watch.store((w & ~StateBits) | Interrupted, std::memory_order_release);
                }
                return;
            }
            wake = steady_clock::time_point(nanoseconds(ends));
        } else if (another) {
            wake = steady_clock::now() + WatchTime;
        }
        const bool watching = wake.has_value();
        bool told = false; // `due` is set and not taken
        // While the thread waits it keeps its own pace: a wake per pace here too had doubled the
        // wakes of a run that waits for its readers, and each took the core from them.
        const bool waited = scope.m_waiting.load();
        if (scope.m_pace > 0 && !waited) {
            if (!due.load()) {
                const qint64 left = scope.m_last.load(std::memory_order_relaxed) + scope.m_pace - nowMs();
                // Awake anyway, it tells a pace nearly passed at once: reads watched one after
                // the other then wake it once a watch time for both, not once for each.
                const qint64 early = std::min<qint64>(scope.m_pace, WatchTime.count()) / 2;
                if (left > early) {
                    const steady_clock::time_point paceDue = steady_clock::now() + milliseconds(left);
                    wake = wake ? std::min(*wake, paceDue) : paceDue;
                } else {
                    due.store(true);
                }
            }
            told = due.load();
        }
        // Each flag is set before the condition it guards is read again under the lock; the
        // waking side sets its condition before it reads the flag.
        idle.store(!watching);
        sleeping.store(!wake);
        const auto woken = [&] {
            return quit || task || (!watching && (watch.load() & StateBits) == Watched) || (told && !due.load()) ||
                   (waited && !scope.m_waiting.load());
        };
        if (wake)
            changed.wait_until(lock, *wake, woken);
        else
            changed.wait(lock, woken);
        idle.store(false);
        sleeping.store(false);
    }
};

ReadTick::Scope::Scope(Callback callback, std::chrono::milliseconds pace)
    : m_callback(std::move(callback)), m_pace(pace.count()), m_outer(t_tick), m_last(nowMs()) {
    t_tick = this;
}

ReadTick::Scope::~Scope() {
    m_helper.reset();
    t_tick = m_outer;
}

ReadTick::Scope::Helper& ReadTick::Scope::helper() {
    if (!m_helper)
        m_helper = std::make_unique<Helper>(*this);
    return *m_helper;
}

void ReadTick::Scope::paceTaken() {
    if (!m_helper)
        return;
    Helper& h = *m_helper;
    // While the thread waits the helper sleeps on: the wait's end wakes it.
    if (!h.due.exchange(false) || !h.sleeping.load() || m_waiting.load())
        return;
    const std::lock_guard<std::mutex> lock(h.mutex);
    h.changed.notify_all();
}

bool ReadTick::active() {
    return t_tick && t_tick->m_callback;
}

void ReadTick::tick() {
    const Scope* s = t_tick;
    if (!s)
        return;
    // Once the helper keeps the pace, its flag says when: no clock read at each fetch.
    if (s->m_helper && s->m_pace > 0) {
        if (s->m_helper->due.load(std::memory_order_relaxed))
            runCallback(true);
        return;
    }
    runCallback(false);
}

void ReadTick::runCallback(bool due) {
    Scope* s = t_tick;
    if (!s || !s->m_callback || s->m_running)
        return;
    if (!due && nowMs() - s->m_last.load(std::memory_order_relaxed) < s->m_pace)
        return;
    s->m_running = true;
    struct Ran {
        Scope& s;
        ~Ran() {
            s.m_running = false;
            s.m_last.store(nowMs(), std::memory_order_relaxed);
            // After the time it ran: the helper counts the next pace from it.
            s.paceTaken();
        }
    } ran{*s};
    s->m_callback();
}

bool ReadTick::wait(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                    const std::function<bool()>& done) {
    if (!active()) {
        changed.wait(lock, done);
        return true;
    }
    Scope& s = *t_tick;
    struct Waiting {
        Scope& s;
        explicit Waiting(Scope& scope) : s(scope) { s.m_waiting.store(true); }
        ~Waiting() {
            s.m_waiting.store(false);
            // The helper times the pace again for the reads that follow.
            if (s.m_helper && s.m_helper->sleeping.load()) {
                const std::lock_guard<std::mutex> helperLock(s.m_helper->mutex);
                s.m_helper->changed.notify_all();
            }
        }
    } waiting(s);
    return waitTicking(s, lock, changed, done, true);
}

bool ReadTick::waitTicking(const Scope& s, std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                           const std::function<bool()>& done, bool stopEnds) {
    const auto slice = std::chrono::milliseconds(std::max<qint64>(1, s.m_pace));
    const auto goOn = [stopEnds] { return !stopEnds || !ReadStop::threadStopped(); };
    if (!goOn())
        return false;
    const auto tick = [&goOn] {
        runCallback(true);
        return goOn();
    };
    const bool ended = WorkWait::until(lock, changed, done, tick, slice);
    return ended && goOn();
}

void ReadTick::aside(const std::function<void()>& f) {
    Scope* s = t_tick;
    if (!s || !s->m_callback) {
        f();
        return;
    }
    ReadStop* const stop = ReadStop::current();
    if (stop)
        stop->check();
    Scope::Helper& h = s->helper();
    ++s->m_asides;
    std::unique_lock<std::mutex> lock(h.mutex);
    h.task = &f;
    h.stop = stop;
    h.done = false;
    h.error = nullptr;
    h.changed.notify_all();
    // The task reads the caller's own objects: it ends before this returns, whatever happens here.
    const auto done = [&h] { return h.done; };
    waitTicking(*s, lock, h.changed, done, false);
    const std::exception_ptr error = std::exchange(h.error, nullptr);
    lock.unlock();
    if (stop)
        stop->check();
    if (error)
        std::rethrow_exception(error);
}

ReadTick::Watch::Watch(std::function<void()> interrupt)
    : m_scope(active() ? t_tick : nullptr), m_interrupt(std::move(interrupt)) {
    if (!m_scope)
        return;
    Scope::Helper& h = m_scope->helper();
    m_serial = ++h.serial;
    h.watched.store(&m_interrupt, std::memory_order_relaxed);
    h.watchDue.store(coarseNs() + std::chrono::nanoseconds(WatchTime).count(), std::memory_order_relaxed);
    h.watch.store(m_serial << 2 | Watched);
    if (h.idle.load()) {
        const std::lock_guard<std::mutex> lock(h.mutex);
        h.changed.notify_all();
    }
}

ReadTick::Watch::~Watch() {
    end();
}

bool ReadTick::Watch::end() {
    if (m_scope && !m_ended) {
        m_ended = true;
        Scope::Helper& h = *m_scope->m_helper;
        quint64 expected = m_serial << 2 | Watched;
        if (!h.watch.compare_exchange_strong(expected, m_serial << 2 | NotWatched, std::memory_order_acq_rel)) {
            // Interrupted, or being interrupted: the interrupt is over before the read goes.
            while ((h.watch.load(std::memory_order_acquire) & StateBits) == Interrupting)
                std::this_thread::yield();
            m_fired = true;
        }
    }
    return m_fired;
}
