#pragma once

#include "catalogue/ReadStop.h"
#include "catalogue/ReadTick.h"
#include "run/RunContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The stop question of a run while its thread reads the catalogue or waits for the step reader:
// the window handles its events at the reads' pace (ReadTick) and a press is asked there at once,
// in the run's own words (`ask`, the question a row asks). Yes stops the run's reads (ReadStop), so
// that the run ends where it stands as after a Yes at a row: the read under way fails with its
// StoppedRead, which is no failure to log, the run writes nothing more and its files are finished
// as a stop leaves them. No goes on. Within a row (Hold) the press waits for the row's own
// question, so that a row is written whole or not at all. One for a run, on its thread, for as
// long as it reads, at its pace (ctx.readPaceMs); one made inside another's run (ctx.reads already
// set) leaves it to that one.
class StopInReads {
public:
    StopInReads(RunContext& ctx, std::function<bool()> ask);
    ~StopInReads();
    StopInReads(const StopInReads&) = delete;
    StopInReads& operator=(const StopInReads&) = delete;

    // Yes was answered in a read: the run ends. Asked at every row.
    static bool stopped(const RunContext& ctx) { return ctx.reads && ctx.reads->m_reads.stopped(); }

    // While this lasts a press is held for the question the run asks itself (the one it asks now,
    // or a row's at its end): none in a read meanwhile.
    class Hold {
    public:
        explicit Hold(const RunContext& ctx) : m_reads(ctx.reads) {
            if (m_reads)
                m_was = std::exchange(m_reads->m_held, true);
        }
        ~Hold() {
            if (m_reads)
                m_reads->m_held = m_was;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        StopInReads* m_reads;
        bool m_was = false;
    };

private:
    void tick();

    RunContext& m_ctx;
    std::function<bool()> m_ask;
    bool m_own = false; // the run's reads are this one's (not an outer one's)
    bool m_held = false;
    ReadStop m_reads;
    std::optional<ReadStop::Scope> m_readsScope;
    std::optional<ReadTick::Scope> m_tick;
};
