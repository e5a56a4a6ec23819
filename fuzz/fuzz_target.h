#pragma once

// One reader's fuzz entry: LUMARO_FUZZ_TARGET(name) { ... } defines
// lumaroFuzz_<name>(data, size), which the ordinary tests call for every
// saved input (tests/readers), and, in the fuzz build (scripts/fuzz, with
// LUMARO_LIBFUZZER defined), libFuzzer's LLVMFuzzerTestOneInput as well.

#include <cstddef>
#include <cstdint>

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace lumaro_fuzz {

// The input written to a file of the given suffix in a private folder made
// once per process (the readers take paths); the same path each call.
QString inputFile(const uint8_t* data, size_t size, const QString& suffix);

// A QCoreApplication, made once, for the readers that want one.
void ensureApplication();

} // namespace lumaro_fuzz

#ifdef LUMARO_LIBFUZZER
#define LUMARO_FUZZ_ENTRY(name)                                                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return lumaroFuzz_##name(data, size); }
#else
#define LUMARO_FUZZ_ENTRY(name)
#endif

#define LUMARO_FUZZ_TARGET(name)                                                                                      \
    int lumaroFuzz_##name(const uint8_t* data, size_t size);                                                          \
    LUMARO_FUZZ_ENTRY(name)                                                                                            \
    int lumaroFuzz_##name(const uint8_t* data, size_t size)
