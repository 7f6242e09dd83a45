#pragma once

// A thread's own pointer that the catalogue reads at every fetch. The library is loaded with the
// program, never later, so the fixed thread-storage model serves: a plain read, without the lookup
// call that a shared library's thread_local costs otherwise.
#if defined(__GNUC__) || defined(__clang__)
#define CATALOGUE_THREAD_LOCAL thread_local __attribute__((tls_model("initial-exec")))
#else
#define CATALOGUE_THREAD_LOCAL thread_local
#endif
