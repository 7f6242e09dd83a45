#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace WorkWait {
// The one wait of a thread for another: on `changed` under `lock` until done() holds, meanwhile
// run unlocked after each `pace` waited in vain (the window's events, where the window's thread
// waits). False once meanwhile returns false: the wait is given up.
bool until(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, const std::function<bool()>& done,
           const std::function<bool()>& meanwhile, std::chrono::milliseconds pace);
} // namespace WorkWait

// Work handed between a caller and one thread of its own through a queue of at most `capacity`
// items: the thread takes what the caller puts (files to put in place), or puts what the caller
// takes (a script read ahead). A side that must wait runs its meanwhile every Pace, so a window's
// thread that waits for room or for the work keeps handling its events.
//
// The taker may hold the queue (a file that failed): it takes nothing more until release(), and
// the giver then no longer waits for room, so that it can turn to the question that answers the
// hold; clear() drops what is queued.
template <class T> class WorkQueue {
public:
    using Meanwhile = std::function<void()>;
    static constexpr std::chrono::milliseconds Pace{20};

    explicit WorkQueue(std::size_t capacity) : m_capacity(capacity > 0 ? capacity : 1) {}
    // Its thread started at once on body (start()).
    WorkQueue(std::size_t capacity, std::function<void()> body) : WorkQueue(capacity) { start(std::move(body)); }
    // Drops what is queued and waits for the thread: for the item it works on, no more.
    ~WorkQueue() {
        close();
        if (m_thread.joinable())
            m_thread.join();
    }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // The queue's thread runs body once; started by the owner once what body reads is there.
    void start(std::function<void()> body) { m_thread = std::thread(std::move(body)); }

    // Queues the item once there is room; false once closed (the item dropped).
    bool put(T item, const Meanwhile& meanwhile = {}) {
        std::unique_lock lock(m_mutex);
        wait(lock, meanwhile, [&] { return m_closed || m_held || m_items.size() < m_capacity; });
        if (m_closed)
            return false;
        m_items.push_back(std::move(item));
        m_changed.notify_all();
        return true;
    }
    // The next item; none once the giver ended and all was taken, or once closed.
    std::optional<T> take(const Meanwhile& meanwhile = {}) {
        std::unique_lock lock(m_mutex);
        ++m_takers;
        m_changed.notify_all();
        wait(lock, meanwhile,
             [&] { return m_closed || (!m_held && !m_items.empty()) || (m_ended && m_items.empty()); });
        --m_takers;
        if (m_closed || m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return item;
    }
    // The giver has no more.
    void end() {
        change([this] { m_ended = true; });
    }
    // The taker wants no more: what is queued is dropped, and neither side waits any longer.
    void close() {
        std::deque<T> dropped;
        change([&] {
            m_closed = true;
            dropped.swap(m_items);
        });
    }
    void hold() {
        change([this] { m_held = true; });
    }
    void release() {
        change([this] { m_held = false; });
    }
    // Drops what is queued; an item taken stays with its taker.
    void clear() {
        std::deque<T> dropped;
        change([&] { dropped.swap(m_items); });
    }
    // Waits until the taker has finished all it took and asks for more: the queue is empty, or
    // held. A taker must be running.
    void settle(const Meanwhile& meanwhile) {
        std::unique_lock lock(m_mutex);
        wait(lock, meanwhile, [&] { return m_closed || (m_takers > 0 && (m_items.empty() || m_held)); });
    }

private:
    template <class Change> void change(const Change& f) {
        const std::lock_guard lock(m_mutex);
        f();
        m_changed.notify_all();
    }
    template <class Done> void wait(std::unique_lock<std::mutex>& lock, const Meanwhile& meanwhile, const Done& done) {
        if (!meanwhile) {
            m_changed.wait(lock, done);
            return;
        }
        const auto goOn = [&meanwhile] {
            meanwhile();
            return true;
        };
        WorkWait::until(lock, m_changed, done, goOn, Pace);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items; // under m_mutex, and so are the flags
    std::size_t m_capacity;
    int m_takers = 0; // threads waiting in take(): what they took before is done
    bool m_held = false;
    bool m_ended = false;
    bool m_closed = false;
    std::thread m_thread;
};
