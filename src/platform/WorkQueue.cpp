#include "platform/WorkQueue.h"

bool WorkWait::until(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                     const std::function<bool()>& done, const std::function<bool()>& meanwhile,
                     std::chrono::milliseconds pace) {
    for (;;) {
        if (changed.wait_for(lock, pace, done))
            return true;
        if (!meanwhile)
            continue;
        // Unlocked: meanwhile may run long (a question), and the side waited for goes on.
        lock.unlock();
        const bool goOn = meanwhile();
        lock.lock();
        if (!goOn)
            return false;
    }
}
