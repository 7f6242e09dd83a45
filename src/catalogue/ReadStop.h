#pragma once

#include "catalogue/CatalogueError.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

class OdbcConnection;

// The failure of a read that a stop ended: no failure of the catalogue, nothing to log.
class StoppedRead : public CatalogueError {
public:
    using CatalogueError::CatalogueError;
    static bool is(const std::exception& e) { return dynamic_cast<const StoppedRead*>(&e) != nullptr; }
    static bool is(const std::exception_ptr& e);
};

// The stop of the catalogue reads made for work on threads of its own: the step reader's readers
// and the threads their work spreads its queries to, or a run's reads on its own thread. Once
// stopped, every read made under it fails at its next call into the driver (StoppedRead), and a
// query the driver is running is interrupted where the driver allows it, so that work in flight
// ends at once however long its query or its rows. The reads of a thread outside such work are
// never stopped.
class ReadStop {
public:
    ReadStop() = default;
    ReadStop(const ReadStop&) = delete;
    ReadStop& operator=(const ReadStop&) = delete;

    // From any thread. Called again, it interrupts the queries begun since: one that was about to
    // begin when the stop came does not see it.
    void stop();
    bool stopped() const { return m_stopped.load(std::memory_order_acquire); }
    // Throws the stopped read's StoppedRead once stopped.
    void check(const QString& sql = {}) const {
        if (stopped())
            throw failure(sql);
    }
    static StoppedRead failure(const QString& sql = {});

    // The stop the calling thread reads under; none outside such work.
    static ReadStop* current();
    // The calling thread's reads are stopped: what they were for is not wanted any more.
    static bool threadStopped() {
        const ReadStop* stop = current();
        return stop && stop->stopped();
    }

    // The calling thread reads under `stop` (none: not stopped) while the scope lasts. A thread
    // that stops the reads itself, between them, has nothing in flight to interrupt: its calls are
    // only checked (not `interruptible`), at no cost per fetch.
    class Scope {
    public:
        explicit Scope(ReadStop* stop, bool interruptible = true);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class ReadStop;
        ReadStop* m_stop;
        Scope* m_outer;
        bool m_interruptible;
        // The thread's call into the driver, which a stop interrupts (0: none; InterruptingCall
        // while a stop interrupts it, which the call's start and end wait out). A word of the
        // thread's own, set and cleared with one atomic step each: one lock for all the threads
        // kept them waiting on each other, and even a lock of the thread's own, taken and given
        // back twice per fetch, showed in a table of single-row fetches.
        std::atomic<std::uintptr_t> m_inCall{0};
    };

    // A call into the driver that may take long (a query's execution, a fetch) under the calling
    // thread's stop: it throws once stopped, and while it lasts a stop interrupts it.
    class Call {
    public:
        Call(OdbcConnection& connection, const QString& sql);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        void end();
        Scope* m_scope;
        std::uintptr_t m_connection = 0;
    };

private:
    std::atomic<bool> m_stopped{false};
    std::mutex m_mutex; // the scopes
    std::vector<Scope*> m_scopes;
};
