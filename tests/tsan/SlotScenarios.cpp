// Two runs that show what tests/tsan.supp lets through, built and run under ThreadSanitizer only
// (tests/CMakeLists.txt):
//   race-in-slot      a plain int written by a std::thread and by a member-function slot that a
//                     connection calls: a race in our code, which must be reported.
//   freed-by-qt       the slot object of a connection made on this thread, freed on another one
//                     by Qt's own uninstrumented count: must pass silently.
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

// A named namespace: gcc's frames of a class in an anonymous one carry no qualified name (the slot
// object's frame reads "impl", not "QtPrivate::QSlotObject<...>::impl"), so no suppression line
// could match them, and a line too wide would pass unseen.
namespace scenarios {

class Counter : public QObject {
public:
    void bump() { ++count; }
    int count = 0;
};

int raceInSlot() {
    QObject sender;
    Counter counter;
    QObject::connect(&sender, &QObject::objectNameChanged, &counter, &Counter::bump);
    // The thread's write comes first, the slot's second, so the report is the slot's (bump): a
    // relaxed flag orders them in time without ordering them for TSan.
    std::atomic<bool> written{false};
    std::thread other([&counter, &written] {
        ++counter.count;
        written.store(true, std::memory_order_relaxed);
    });
    while (!written.load(std::memory_order_relaxed))
        std::this_thread::yield();
    sender.setObjectName(QStringLiteral("x"));
    other.join();
    return counter.count == 2 ? 0 : 1;
}

int freedByQt(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QThread thread;
    auto* sender = new QObject;
    sender->moveToThread(&thread);
    thread.start();
    Counter counter;
    // Made here after the start, so nothing TSan sees orders it before the free on the thread.
    QObject::connect(sender, &QObject::objectNameChanged, &counter, &Counter::bump);
    // The sender goes on its own thread, and the connection with it.
    sender->deleteLater();
    thread.quit();
    thread.wait();
    return 0;
}

} // namespace scenarios

using namespace scenarios;

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "race-in-slot") == 0)
        return raceInSlot();
    if (argc > 1 && std::strcmp(argv[1], "freed-by-qt") == 0)
        return freedByQt(argc, argv);
    std::fprintf(stderr, "usage: %s race-in-slot|freed-by-qt\n", argv[0]);
    return 2;
}
