#include "catalogue/CursorJobs.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/ReadStop.h"

#include <atomic>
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
    std::vector<std::thread> threads;
    threads.reserve(n > 0 ? n - 1 : 0);
    for (size_t i = 1; i < n; ++i)
        threads.emplace_back(work, cursors[i]);
    // The calling thread takes the first cursor.
    if (n > 0)
        work(cursors[0]);
    for (std::thread& t : threads)
        t.join();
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
