// libFuzzer over LoadProgram and ExecuteBlock, checked against the plain word-by-word run that
// has no caches. The input's first byte chooses the condition answers and the keyword
// spellings; the rest is the program text, a zero byte, the command text.
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/interpreter.h"
#include "tests/lang/plaininterpreter.h"

namespace {

constexpr long kRequestLimit = 20000;

// Answers depend on nothing but the seed and the requests so far, so two hosts built from the same
// input answer alike as long as they are asked the same things in the same order. The texts are
// held by reference and must outlive the host.
class BoundedHost : public InterpreterHost {
  public:
    BoundedHost(const std::string& program, const std::string& command, std::uint8_t seed)
        : program_(program), command_(command), seed_(seed) {}

    int errors = 0;
    bool clashPossible = false;

    // Every request in order, with its position.
    std::vector<std::pair<int, const char*>> requests;

    int SendToHost(int code, const char* place) override {
        requests.emplace_back(code, place);
        ++requests_;
        if (code < 0) {
            Check(code >= kErrorTooDeep && code <= kErrorOutOfMemory);
            const char* at = place;
            // A place may also be the terminating zero, since an error can be found at the very
            // end of a text. A null place is accepted for a duplicate name alone.
            Check(Inside(at, program_) || Inside(at, command_) ||
                  (at == nullptr && code == kErrorDuplicateName));
            ++errors;
            // A second error is tolerated only with the short spellings. After any error the next
            // question whether to continue is answered with a stop.
            Check(errors == 1 || clashPossible);
            stopped_ = true;
            return 0;
        }
        if (code == kHostAskContinue) {
            // The count covers requests of every kind, so a program that loops forever is ended at
            // the first such question past the limit.
            return stopped_ || requests_ > kRequestLimit ? kStopAnswer : 0;
        }
        if (code >= kHostIsFree && code <= kHostIsBrick) {
            // Both constants are odd, so the low bit flips each time and the answers alternate:
            // seed 1 becomes 114 and answers 0, then 171 and answers 1.
            seed_ = static_cast<std::uint8_t>(seed_ * 73 + 41);
            return seed_ & 1;
        }
        return 1;
    }

    static void Check(bool condition) {
        if (!condition) {
            __builtin_trap();
        }
    }

  private:
    static bool Inside(const char* at, const std::string& text) {
        return at >= text.c_str() && at <= text.c_str() + text.size();
    }

    const std::string& program_;
    const std::string& command_;
    std::uint8_t seed_;
    long requests_ = 0;
    bool stopped_ = false;
};

struct Input {
    std::string program;
    std::string command;
    std::uint8_t seed = 0;
    bool shortSpellings = false;
};

void RunInput(const Input& input) {
    KeywordTable keywords;
    for (int i = 0; i < kKeywordCount; ++i) {
        keywords[i] = std::string(kBuiltinSpellings[i]);
    }
    if (input.shortSpellings) {
        // Short spellings make random bytes hit keywords; the one-letter set clashes on purpose,
        // so the run goes on with a partial table.
        const bool clash = (input.seed & 0x40) != 0;
        for (int i = 0; i < kKeywordCount; ++i) {
            // Since 7 and 29 share no factor, any 29 keywords in a row get different characters
            // from A to ], and keyword i + 29 repeats that of keyword i. The two-letter set runs
            // Aa to Za, then Ab, and so on, without repeats for up to 676 keywords.
            keywords[i] = clash ? std::string(1, static_cast<char>('A' + (i * 7 + input.seed) % 29))
                                : std::string{static_cast<char>('A' + i % 26),
                                              static_cast<char>('a' + i / 26)};
        }
    }
    BoundedHost host(input.program, input.command, input.seed);
    host.clashPossible = input.shortSpellings;
    CInterpreter interpreter(keywords);
    // The host is attached before loading so that it also receives requests made while the program
    // is loaded.
    interpreter.SetHost(&host);
    interpreter.LoadProgram(input.program.c_str());
    const int result =
        interpreter.ExecuteBlock(input.command.c_str(), nullptr, kBlockLow, kBlockHigh);
    // Nesting must be fully unwound however the run ended, including after a stop or an error.
    BoundedHost::Check(interpreter.Depth() == 0);
    BoundedHost::Check(result == kStopAnswer || IsRunError(result) ||
                       (result >= kResultNone && result <= kResultFalse));

    // The second run needs a fresh host with the original seed, because the first has advanced its
    // seed and request count and may be stopped.
    BoundedHost plainHost(input.program, input.command, input.seed);
    plainHost.clashPossible = input.shortSpellings;
    PlainInterpreter plain(keywords, plainHost);
    plain.LoadProgram(input.program.c_str());
    BoundedHost::Check(plain.ExecuteBlock(input.command.c_str(), nullptr) == result);
    // Places are compared as addresses, not as text, so both runs must be given the same buffers
    // from the one Input.
    BoundedHost::Check(plainHost.requests == host.requests);
}

void* RunThread(void* input) {
    RunInput(*static_cast<const Input*>(input));
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Input input;
    input.seed = data[0];
    input.shortSpellings = (data[0] & 0x80) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // Without a zero byte the whole rest is the program and the command stays empty. The bytes
    // 0x80, A, 0, B give seed 0x80 with short spellings, program "A" and command "B".
    const auto split = rest.find('\0');
    input.program = std::string(rest.substr(0, split));
    if (split != std::string_view::npos) {
        input.command = std::string(rest.substr(split + 1));
    }
    // The run gets the stack the main window gives its run thread.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kRunThreadStackBytes);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, RunThread, &input) == 0) {
        // The thread reads input from this function's stack, so it must finish before the function
        // returns.
        pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attributes);
    return 0;
}
