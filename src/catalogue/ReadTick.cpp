#include "catalogue/ReadTick.h"

#include "catalogue/ReadStop.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <time.h>

namespace {

thread_local ReadTick::Scope* t_tick = nullptr;

// Milliseconds of a monotonic clock, read at every fetch of a run: the kernel's coarse clock costs
// a third of the fine one and is as good at the callback's pace.
qint64 nowMs() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
#else
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

// How often the helper looks at the read it watches.
constexpr std::chrono::milliseconds WatchLook{5};

} // namespace

// The thread the reads that go aside are made on, one task at a time, and that watches the read
// the calling thread makes itself.
struct ReadTick::Scope::Helper {
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* task = nullptr;
    ReadStop* stop = nullptr;
    bool done = false;
    bool quit = false;
    std::exception_ptr error;
    // The watched read: its interrupt, when it began, and whether it was interrupted.
    const std::function<void()>* watched = nullptr;
    std::chrono::steady_clock::time_point watchedSince;
    bool* fired = nullptr;
    std::thread thread;

    Helper() : thread([this] { run(); }) {}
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
        for (;;) {
            // Registering a read to watch wakes nothing: the watch is looked at every few ms.
            changed.wait_for(lock, WatchLook, [this] { return quit || task; });
            if (quit)
                return;
            if (watched && !*fired && std::chrono::steady_clock::now() - watchedSince >= WatchTime) {
                *fired = true;
                (*watched)();
            }
            if (!task)
                continue;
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
        m_helper = std::make_unique<Helper>();
    return *m_helper;
}

bool ReadTick::active() {
    return t_tick && t_tick->m_callback;
}

void ReadTick::tick() {
    runCallback(false);
}

void ReadTick::runCallback(bool due) {
    Scope* s = t_tick;
    if (!s || !s->m_callback || s->m_running)
        return;
    if (!due && nowMs() - s->m_last < s->m_pace)
        return;
    s->m_running = true;
    struct Ran {
        Scope& s;
        ~Ran() {
            s.m_running = false;
            s.m_last = nowMs();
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
    return waitTicking(*t_tick, lock, changed, done, true);
}

bool ReadTick::waitTicking(const Scope& s, std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                           const std::function<bool()>& done, bool stopEnds) {
    const auto slice = std::chrono::milliseconds(std::max<qint64>(1, s.m_pace));
    for (;;) {
        if (stopEnds && ReadStop::threadStopped())
            return false;
        if (changed.wait_for(lock, slice, done))
            return !stopEnds || !ReadStop::threadStopped();
        // The callback may run for long (a question): the waited-for side goes on meanwhile.
        lock.unlock();
        runCallback(true);
        lock.lock();
    }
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
    const std::lock_guard<std::mutex> lock(h.mutex);
    h.watched = &m_interrupt;
    h.watchedSince = std::chrono::steady_clock::now();
    h.fired = &m_fired;
}

ReadTick::Watch::~Watch() {
    end();
}

bool ReadTick::Watch::end() {
    if (m_scope && !m_ended) {
        m_ended = true;
        Scope::Helper& h = *m_scope->m_helper;
        const std::lock_guard<std::mutex> lock(h.mutex);
        h.watched = nullptr;
        h.fired = nullptr;
    }
    return m_fired;
}
