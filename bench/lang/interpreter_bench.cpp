// The interpreter against a host that answers at once. Each benchmark reports executed words
// (the words its blocks read as statements) per second.
#include <benchmark/benchmark.h>

#include <string>

#include "lang/interpreter.h"

namespace {

// Conditions answer true until `trueAnswers` of them were given, then false; everything else
// answers as the window does.
class InstantHost : public InterpreterHost {
  public:
    long trueAnswers = 0;
    long conditionsAsked = 0;

    int SendToHost(int code, const char*) override {
        if (code == kHostAskContinue) {
            return 0;
        }
        if (code >= kHostIsFree && code <= kHostIsBrick) {
            return conditionsAsked++ < trueAnswers ? 1 : 0;
        }
        return 1;
    }
};

// Counts the words the blocks read, once, outside the timed runs.
class CountingInterpreter : public CInterpreter {
  public:
    using CInterpreter::CInterpreter;
    long words = 0;
    const NameEntry* ReadEntry() override {
        ++words;
        return CInterpreter::ReadEntry();
    }
};

std::string Times(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += piece;
    }
    return out;
}

void RunProgram(benchmark::State& state, const std::string& program, const std::string& command,
                long trueAnswers) {
    const KeywordTable keywords = BuiltinKeywordTable();
    InstantHost host;
    long words = 0;
    {
        CountingInterpreter counter(keywords);
        counter.SetHost(&host);
        counter.LoadProgram(program.c_str());
        host.trueAnswers = trueAnswers;
        host.conditionsAsked = 0;
        if (counter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh) < 0) {
            state.SkipWithError("the program fails");
            return;
        }
        words = counter.words;
    }
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&host);
    interpreter.LoadProgram(program.c_str());
    for (auto _ : state) {
        host.conditionsAsked = 0;
        benchmark::DoNotOptimize(
            interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh));
    }
    state.SetItemsProcessed(state.iterations() * words);
    state.counters["words"] = static_cast<double>(words);
}

void BM_StraightStatements(benchmark::State& state) {
    RunProgram(state, "", Times("STEP LEFT RIGHT PUT GET ", 2000), 0);
}
BENCHMARK(BM_StraightStatements);

void BM_NestedRepeat(benchmark::State& state) {
    RunProgram(state, "", "REPEAT 300 TIMES REPEAT 300 TIMES STEP LEFT RIGHT STEP *REPEAT *REPEAT",
               0);
}
BENCHMARK(BM_NestedRepeat);

void BM_WhileOverCondition(benchmark::State& state) {
    RunProgram(state, "", "WHILE IS FREE DO STEP LEFT RIGHT *WHILE", 100000);
}
BENCHMARK(BM_WhileOverCondition);

void BM_RecursionToDepth4000(benchmark::State& state) {
    // Each level holds the body's block and the IF branch's block: 1999 calls reach 3999 blocks.
    RunProgram(state, "PROCEDURE down BEGIN IF IS FREE THEN STEP down *IF END", "down", 1998);
}
BENCHMARK(BM_RecursionToDepth4000);

// `count` definitions; the last one is called and calls the one before it in a loop.
std::string Definitions(int count) {
    std::string program;
    for (int i = 0; i < count - 1; ++i) {
        program += "PROCEDURE p" + std::to_string(i) + " BEGIN STEP END\r\n";
    }
    program += "PROCEDURE last BEGIN REPEAT 20000 TIMES p" + std::to_string(count - 2) + " p0 " +
               "*REPEAT END\r\n";
    return program;
}

void BM_CallTheLastOfDefinitions(benchmark::State& state) {
    RunProgram(state, Definitions(static_cast<int>(state.range(0))), "last", 0);
}
BENCHMARK(BM_CallTheLastOfDefinitions)->Arg(10)->Arg(1000);

void BM_LoadProgramOfDefinitions(benchmark::State& state) {
    const std::string program = Definitions(static_cast<int>(state.range(0)));
    const KeywordTable keywords = BuiltinKeywordTable();
    InstantHost host;
    for (auto _ : state) {
        CInterpreter interpreter(keywords);
        interpreter.SetHost(&host);
        benchmark::DoNotOptimize(interpreter.LoadProgram(program.c_str()));
    }
}
BENCHMARK(BM_LoadProgramOfDefinitions)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
