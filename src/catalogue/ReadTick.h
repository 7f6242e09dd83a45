#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A callback of the thread a run reads on, called at a steady pace while that thread reads the
// catalogue or waits for the step reader, so that a window can handle its events and its stop
// button however long a read lasts: between fetches; while the thread waits for the step reader's
// next step or for the threads its look-ups spread to; and through a query's execution and first
// fetch, where a driver computes a result and cannot call back: those go to a helper thread while
// the calling thread ticks (aside), or, where they went quick lately, are made here, watched, and
// made again aside should they outlast the watch. The catalogue knows nothing of windows: the run
// sets the callback for as long as it reads. Once the callback stopped the thread's reads
// (ReadStop), the read under way fails with its StoppedRead.
class ReadTick {
public:
    // Does not throw. Not called again while it runs (a question it asks spins an event loop).
    using Callback = std::function<void()>;
    static constexpr std::chrono::milliseconds DefaultPace{25};
    // A read made here, watched, is interrupted once it outlasts this.
    static constexpr std::chrono::milliseconds WatchTime{20};

    // The calling thread's callback while the scope lasts, every `pace` (0: at every chance; up to
    // half a watch time sooner when the helper that tells the fetches is awake for a watch
    // anyway). An empty callback turns an outer one off.
    class Scope {
    public:
        explicit Scope(Callback callback, std::chrono::milliseconds pace = DefaultPace);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Tasks handed to the helper so far (reads, a trim): each wakes it once, as it should,
        // however the helper times the watched reads.
        int asides() const { return m_asides; }

    private:
        friend class ReadTick;
        struct Helper;
        Helper& helper();
        void paceTaken();
        Callback m_callback;
        qint64 m_pace;
        Scope* m_outer;
        std::atomic<qint64> m_last; // when the callback last ended; the helper reads it
        // The thread waits for another (wait()) and keeps its pace itself meanwhile: the helper
        // does not tell it, and sleeps.
        std::atomic<bool> m_waiting{false};
        bool m_running = false;
        int m_asides = 0;
        // Started with the first read that goes aside or is watched; from then on it also tells a
        // fetch when the pace has passed, so that fetches do not read the clock.
        std::unique_ptr<Helper> m_helper;
    };

    // Calls the thread's callback when its pace has passed since it last ran.
    static void tick();
    static bool active();

    // Waits until `done()` holds (tested under `lock`, whose condition `changed` is notified when
    // it may hold), ticking at the thread's pace. False, at once, when the thread's reads are
    // stopped: the wait is given up.
    static bool wait(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                     const std::function<bool()>& done);

    // Runs f, a read that may compute long before it gives anything (a query's execution and its
    // first fetch): on a thread with a callback, on the helper thread under this thread's stop,
    // which interrupts it, while this thread ticks; else here. Throws what f threw, or the
    // StoppedRead once the thread's reads are stopped.
    static void aside(const std::function<void()>& f);

    // While it lasts, a read made here is watched: should it outlast WatchTime, `interrupt` is
    // called once, from the helper thread (the read cannot end meanwhile: end() waits for it),
    // and the read is to be made again aside. Inert on a thread without a callback. Costs the
    // read no lock and, while reads are watched one after another, no wake-up of its own.
    class Watch {
    public:
        explicit Watch(std::function<void()> interrupt);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // The read is over: true when it was interrupted.
        bool end();

    private:
        Scope* m_scope;
        std::function<void()> m_interrupt;
        quint64 m_serial = 0;
        bool m_fired = false;
        bool m_ended = false;
    };

private:
    // `due`: after a wait of the whole pace, whatever the coarse clock says.
    static void runCallback(bool due);
    // Waits on `changed` until `done()` holds, the callback run after each pace waited in vain;
    // with `stopEnds`, false at once when the thread's reads are stopped.
    static bool waitTicking(const Scope& s, std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                            const std::function<bool()>& done, bool stopEnds);
};
