// Reads arbitrary bytes as a language file: the keyword table and the Info values keep their
// lengths, and a small program written in the file's own spellings loads and runs to an end
// with any table a file can give (empty, repeated, blank or overlong spellings).
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/profile.h"
#include "lang/interpreter.h"
#include "lang/keywords.h"
#include "lang/runerrors.h"

namespace {

constexpr long kRequestLimit = 5000;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Answers every request, alternates the conditions, and stops the run after a bounded number.
class BoundedHost : public InterpreterHost {
  public:
    int SendToHost(int code, const char*) override {
        ++requests_;
        if (code < 0) {
            Check(code >= kErrorTooDeep && code <= kErrorOutOfMemory);
            stopped_ = true;
            return 0;
        }
        if (code == kHostAskContinue) {
            return stopped_ || requests_ > kRequestLimit ? kStopAnswer : 0;
        }
        return code >= kHostIsFree && code <= kHostIsBrick ? static_cast<int>(requests_ & 1) : 1;
    }

  private:
    long requests_ = 0;
    bool stopped_ = false;
};

struct Run {
    const KeywordTable* keywords;
    std::string program;
    std::string command;
};

void* RunProgram(void* argument) {
    const Run& run = *static_cast<const Run*>(argument);
    BoundedHost host;
    CInterpreter interpreter(*run.keywords);
    interpreter.SetHost(&host);
    interpreter.LoadProgram(run.program.c_str());
    const int result =
        interpreter.ExecuteBlock(run.command.c_str(), nullptr, kBlockLow, kBlockHigh);
    Check(interpreter.Depth() == 0);
    Check(result == kStopAnswer || IsRunError(result) ||
          (result >= kResultNone && result <= kResultFalse));
    return nullptr;
}

// The program as a learner would write it with these spellings.
std::string Program(const KeywordTable& k) {
    const auto w = [&](int index) { return k[index] + ' '; };
    return w(kProcedure) + "A " + w(kBegin) + w(kRepeat) + "3 " + w(kTimes) + w(kIf) + w(kIs) +
           w(kWall) + w(kThen) + w(kLeft) + w(kElse) + w(kStep) + w(kEndIf) + w(kEndRepeat) +
           w(kWhile) + w(kIsNot) + w(kMark) + w(kDo) + w(kCheck) + w(kEndWhile) + w(kEnd) + '\n' +
           w(kFunction) + "B " + w(kBegin) + w(kTrue) + w(kEnd) + '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ProfileFile file =
        ProfileFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const KeywordTable keywords = KeywordTableFromFile(file);
    for (int i = 0; i < kKeywordCount; ++i) {
        Check(keywords[i].size() <= kMaxSpellingLength);
        const std::string key = std::to_string(i);
        Check(file.Find("Names", key) || keywords[i] == kBuiltinSpellings[i]);
    }
    const LanguageInfo info = ReadLanguageInfo(file);
    for (const std::string* value :
         {&info.MadeBy, &info.FileVersion, &info.RobikVersion, &info.NumberOfNames}) {
        Check(value->size() < 1024);
    }

    Run run{&keywords, Program(keywords),
            "A " + keywords[kIf] + " B " + keywords[kThen] + " A " + keywords[kEndIf]};
    // The run gets the stack the main window gives its run thread.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kRunThreadStackBytes);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, RunProgram, &run) == 0) {
        pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attributes);
    return 0;
}
