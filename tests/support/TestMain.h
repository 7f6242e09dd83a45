#pragma once

#include <QtTest>

// Test classes are grouped into a few executables (one per test folder) so the suite links and
// compiles in far fewer steps; each class stays its own test, picked by name on the command line
// ("tarvelo_tests_export TestFileOps -v2"). The macros set up the application exactly as
// QTEST_MAIN and QTEST_GUILESS_MAIN do, but register the class instead of defining main().
namespace testsupport {
using TestRun = int (*)(int argc, char* argv[]);
bool registerTest(const char* name, TestRun run);
}

#define TARVELO_TEST_RUN(TestObject, ...)                                                          \
    namespace {                                                                                    \
    int tarveloRun##TestObject(int argc, char* argv[])                                            \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] const bool tarveloRegistered##TestObject =                                    \
        testsupport::registerTest(#TestObject, &tarveloRun##TestObject);                           \
    }

#define TARVELO_TEST_MAIN(TestObject) TARVELO_TEST_RUN(TestObject, QTEST_MAIN_SETUP())
#define TARVELO_TEST_GUILESS_MAIN(TestObject)                                                      \
    TARVELO_TEST_RUN(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
