#include "catalogue/ReadStop.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/OdbcConnection.h"

#include <algorithm>

namespace {
thread_local ReadStop::Scope* t_scope = nullptr;
} // namespace

void ReadStop::stop() {
    m_stopped.store(true, std::memory_order_seq_cst);
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (Scope* s : m_scopes) {
        // The call cannot end, and its connection go, while it is interrupted.
        const std::lock_guard<std::mutex> call(s->m_callLock);
        if (s->m_inCall)
            s->m_inCall->interrupt();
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

void ReadStop::check(const QString& sql) const {
    if (stopped())
        throw failure(sql);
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
    {
        const std::lock_guard<std::mutex> lock(m_scope->m_callLock);
        m_scope->m_inCall = &connection;
    }
    // Asked once the call is in place: a stop from now on interrupts it, one before is seen here.
    if (m_scope->m_stop->stopped()) {
        end();
        m_scope->m_stop->check(sql);
    }
}

ReadStop::Call::~Call() {
    if (m_scope)
        end();
}

void ReadStop::Call::end() {
    const std::lock_guard<std::mutex> lock(m_scope->m_callLock);
    m_scope->m_inCall = nullptr;
}
