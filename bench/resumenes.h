#pragma once
// The end of a benchmark program: Google Benchmark runs the cases, each adding its summary line in its fixed form,
// and the program prints the lines after the table, in the order the cases ran.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline std::vector<std::string>& resumenes() {
    static std::vector<std::string> lineas;
    return lineas;
}

// The cases the rest of the command line picks; false, with nothing run, when it holds an option nobody reads.
inline bool correrLosCasos(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

inline void imprimirResumenes() {
    for (const std::string& linea : resumenes()) std::printf("%s\n", linea.c_str());
}

}  // namespace bench
