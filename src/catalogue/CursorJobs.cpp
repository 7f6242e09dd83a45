#include "catalogue/CursorJobs.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/ReadStop.h"
#include "catalogue/ReadTick.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

std::vector<std::exception_ptr> runCursorJobs(const std::vector<CursorJob>& jobs,
                                              const std::vector<CatalogueCursor*>& cursors) {
    std::vector<std::exception_ptr> failures(jobs.size());
    if (jobs.empty())
        return failures;
    std::atomic<size_t> next{0};
    // The jobs read under the caller's stop, whichever thread runs them; once stopped, the jobs
    // not begun yet are not begun.
    ReadStop* const stop = ReadStop::current();
    const auto work = [&](CatalogueCursor* c) {
        const ReadStop::Scope scope(stop);
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                if (stop)
                    stop->check();
                jobs[i](*c);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    const size_t n = std::min(cursors.size(), jobs.size());
    std::mutex mutex;
    std::condition_variable ended;
    size_t running = 0;
    const auto count = [&](int by) {
        const std::lock_guard<std::mutex> lock(mutex);
        running += size_t(by);
        // Only the last end is waited for: a wake at each had the caller up once per job thread.
        if (running == 0)
            ended.notify_all();
    };
    std::vector<std::thread> threads;
    threads.reserve(n > 0 ? n - 1 : 0);
    for (size_t i = 1; i < n; ++i) {
        count(1);
        threads.emplace_back([&, c = cursors[i]] {
            work(c);
            count(-1);
        });
    }
    // The calling thread takes the first cursor, then waits for the others ticking (ReadTick).
    if (n > 0)
        work(cursors[0]);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A stop seen while waiting ends the jobs' reads: they are waited for all the same.
        if (!ReadTick::wait(lock, ended, [&] { return running == 0; }))
            ended.wait(lock, [&] { return running == 0; });
    }
    for (std::thread& t : threads)
        t.join();
    // What failed once the reads were stopped failed by the stop, interrupted or not.
    if (stop && stop->stopped())
        for (std::exception_ptr& e : failures)
            if (e && !StoppedRead::is(e))
                e = std::make_exception_ptr(ReadStop::failure());
    return failures;
}

QStringList idLists(const std::vector<qint64>& ascendingIds, int perList) {
    QStringList lists;
    const size_t step = size_t(perList > 0 ? perList : 1);
    for (size_t start = 0; start < ascendingIds.size(); start += step) {
        QString list;
        const size_t end = std::min(ascendingIds.size(), start + step);
        list.reserve(qsizetype((end - start) * 8));
        for (size_t i = start; i < end; ++i) {
            if (i > start)
                list += QLatin1Char(',');
            list += QString::number(ascendingIds[i]);
        }
        lists << list;
    }
    return lists;
}
