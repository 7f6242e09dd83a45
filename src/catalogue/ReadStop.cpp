#include "catalogue/ReadStop.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/ThreadLocal.h"

#include <algorithm>
#include <thread>

namespace {
CATALOGUE_THREAD_LOCAL ReadStop::Scope* t_scope = nullptr;
constexpr std::uintptr_t InterruptingCall = 1;

// Sets a scope's call word from `from` to `to`, waiting out a stop that interrupts the call.
void swapCall(std::atomic<std::uintptr_t>& word, std::uintptr_t from, std::uintptr_t to) {
    std::uintptr_t expected = from;
    while (!word.compare_exchange_weak(expected, to, std::memory_order_seq_cst, std::memory_order_relaxed)) {
        expected = from;
        std::this_thread::yield();
    }
}
} // namespace

void ReadStop::stop() {
    m_stopped.store(true, std::memory_order_seq_cst);
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (Scope* s : m_scopes) {
        // The call cannot end, and its connection go, while it is interrupted (the lock above
        // keeps any other stop off the word meanwhile).
        const std::uintptr_t call = s->m_inCall.exchange(InterruptingCall, std::memory_order_seq_cst);
        if (call != 0)
            reinterpret_cast<OdbcConnection*>(call)->interrupt();
        s->m_inCall.store(call, std::memory_order_release);
    }
}

bool StoppedRead::is(const std::exception_ptr& e) {
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const StoppedRead&) {
        return true;
    } catch (...) {
        return false;
    }
}

StoppedRead ReadStop::failure(const QString& sql) {
    return StoppedRead(QStringLiteral("The catalogue read was stopped"), sql);
}

ReadStop* ReadStop::current() {
    return t_scope ? t_scope->m_stop : nullptr;
}

ReadStop::Scope::Scope(ReadStop* stop, bool interruptible)
    : m_stop(stop), m_outer(t_scope), m_interruptible(interruptible) {
    if (m_stop && m_interruptible) {
        const std::lock_guard<std::mutex> lock(m_stop->m_mutex);
        m_stop->m_scopes.push_back(this);
    }
    t_scope = this;
}

ReadStop::Scope::~Scope() {
    t_scope = m_outer;
    if (!m_stop || !m_interruptible)
        return;
    const std::lock_guard<std::mutex> lock(m_stop->m_mutex);
    m_stop->m_scopes.erase(std::find(m_stop->m_scopes.begin(), m_stop->m_scopes.end(), this));
}

ReadStop::Call::Call(OdbcConnection& connection, const QString& sql)
    : m_scope(t_scope && t_scope->m_stop ? t_scope : nullptr) {
    if (!m_scope)
        return;
    if (!m_scope->m_interruptible) {
        const ReadStop* stop = m_scope->m_stop;
        m_scope = nullptr;
        stop->check(sql);
        return;
    }
    // Set apart here, on the reading thread, before the call a stop may interrupt.
    connection.readyInterrupt();
    m_connection = reinterpret_cast<std::uintptr_t>(&connection);
    swapCall(m_scope->m_inCall, 0, m_connection);
    // Asked once the call is in place (both steps in one order with the stop's): a stop from now
    // on interrupts it, one before is seen here.
    if (m_scope->m_stop->m_stopped.load(std::memory_order_seq_cst)) {
        end();
        m_scope->m_stop->check(sql);
    }
}

ReadStop::Call::~Call() {
    if (m_scope)
        end();
}

void ReadStop::Call::end() {
    swapCall(m_scope->m_inCall, m_connection, 0);
}
