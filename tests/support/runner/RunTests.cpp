// main() of the test executables: runs the one test class named by the first argument, with the
// rest of the arguments as QTest's own.
#include "TestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, testsupport::TestRun>& registry()
{
    static std::map<std::string, testsupport::TestRun> tests;
    return tests;
}
}

bool testsupport::registerTest(const char* name, TestRun run)
{
    registry().emplace(name, run);
    return true;
}

int main(int argc, char* argv[])
{
    const auto& tests = registry();
    // An executable of one class runs it whatever the arguments.
    if (tests.size() == 1 && (argc < 2 || tests.count(argv[1]) == 0))
        return tests.begin()->second(argc, argv);
    if (argc < 2 || tests.count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: %s <test class> [QTest arguments]\ntest classes:\n", argv[0]);
        for (const auto& entry : tests)
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    const auto run = tests.at(argv[1]);
    // QTest sees the program name and its own arguments only.
    argv[1] = argv[0];
    return run(argc - 1, argv + 1);
}
