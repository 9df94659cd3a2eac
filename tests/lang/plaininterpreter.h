/*
 * Interprets the robot language straight from its text. LoadProgram enters keywords and
 * definitions into names_, then ExecuteBlock walks a block and passes keywords to Statement, which
 * calls ExecuteBlock again for conditions, branches and loop bodies. They share cursor_, a pointer
 * into the caller's text, and depth_, the number of open blocks. A negative result is an error or
 * stop that is passed up at once, 1 and 2 are true and false, and 0 means no value. LoadProgram
 * has to come before ExecuteBlock, and the texts must stay alive while they are used.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lang/host.h"
#include "lang/keywords.h"

// The robot language run word by word with no cache of any kind: every word is looked up by a
// linear walk over the names and every structure's end is searched again, so that the real
// interpreter's caches can be checked against it.
class PlainInterpreter {
  public:
    PlainInterpreter(const KeywordTable& keywords, InterpreterHost& host)
        : keywords_(keywords), host_(host) {}

    int LoadProgram(const char* text) {
        program_ = text;
        names_.clear();
        depth_ = 0;
        // Keywords belong to no program text, so a keyword spelled like an earlier one is reported
        // with a null place.
        cursor_ = nullptr;
        // Entering the keywords first and in table order gives them the indexes that the switch in
        // Statement expects. A repeated spelling ends this loop but not the load.
        for (int i = 0; i < kKeywordCount; ++i) {
            if (Add(keywords_[i], kKeyword, nullptr) != 0) {
                break;
            }
        }
        cursor_ = program_;
        SkipSeparators();
        while (*cursor_ != '\0') {
            const int index = Peek();
            if (index == kProcedure || index == kFunction) {
                NextWord();
                const std::string name = Word();
                NextWord();
                // The body starts at the word after the name. In "PROCEDURE a BEGIN a END" that is
                // BEGIN, which does nothing when run. A name already taken, keywords included,
                // ends the load with -4.
                if (const int added = Add(name, index == kProcedure ? 9 : 10, cursor_);
                    added != 0) {
                    return added;
                }
            }
            // After a definition this steps over the word behind the name, so that word is never
            // taken for a definition itself.
            NextWord();
        }
        return 0;
    }

    // Runs from start up to limit, or with a null limit up to END or the end of the text. The
    // return value is that of the last statement that had one.
    int ExecuteBlock(const char* start, const char* limit) {
        const char* const saved = cursor_;
        // Checked before the cursor moves, so the report points at the word the caller stands on.
        // At most 4095 blocks are open at a time.
        if (++depth_ >= 4096) {
            Report(-9);
            --depth_;
            return -9;
        }
        cursor_ = start;
        // A non-zero answer becomes the block's result, and a negative one unwinds the outer
        // blocks as well.
        if (const int answer = host_.SendToHost(kHostAskContinue, 0); answer != 0) {
            --depth_;
            return answer;
        }
        int result = 0;
        while (*cursor_ != '\0' && (limit == nullptr || cursor_ < limit)) {
            // Matters for the first word, as NextWord skips separators for the later ones. A text
            // of separators alone still gets here and looks up an empty word.
            SkipSeparators();
            const Name* name = Find(Word());
            if (name == nullptr) {
                Report(-3);
                --depth_;
                return -3;
            }
            int statement = 0;
            if (name->kind == kKeyword) {
                if (name->index == kEnd) {
                    // END leaves this block normally, keeping the result so far.
                    break;
                }
                statement = name->index == kTrue    ? 1
                            : name->index == kFalse ? 2
                                                    : Statement(name->index);
            } else {
                statement = ExecuteBlock(name->body, nullptr);
            }
            if (statement < 0) {
                --depth_;
                return statement;
            }
            // Statements without a value leave the earlier one standing, so "TRUE STEP" gives 1.
            if (statement > 0) {
                result = statement;
            }
            NextWord();
        }
        // Puts the caller back on the word that opened the block, from where its own loop moves
        // on. The error returns above skip this and leave the cursor inside the block.
        cursor_ = saved;
        --depth_;
        return result;
    }

  private:
    // Names of any other kind are run as calls through their body.
    static constexpr int kKeyword = 4;
    struct Name {
        std::string name;
        int index;
        int kind;
        const char* body;
    };

    static bool IsSeparator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
    // Folds a to z and nothing else, so accented letters in the two cases stay different names.
    static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
    static bool Same(std::string_view a, std::string_view b) {
        a = a.substr(0, 31);
        b = b.substr(0, 31);
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (Upper(a[i]) != Upper(b[i])) {
                return false;
            }
        }
        return true;
    }

    void SkipSeparators() {
        while (*cursor_ != '\0' && IsSeparator(*cursor_)) {
            ++cursor_;
        }
    }
    // Stays on the terminating zero once it is reached, so calling it again at the end is
    // harmless.
    void NextWord() {
        while (*cursor_ != '\0' && !IsSeparator(*cursor_)) {
            ++cursor_;
        }
        SkipSeparators();
    }
    // Cuts to 31 bytes first and at a separator second. Gives an empty string at the end of the
    // text or on a separator.
    std::string Word() const {
        std::string word(cursor_,
                         std::min<std::size_t>(31, std::char_traits<char>::length(cursor_)));
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (IsSeparator(word[i])) {
                word.resize(i);
            }
        }
        return word;
    }
    // The pointer goes stale when Add grows the vector. ExecuteBlock may hold one across nested
    // blocks because names are added just while loading.
    const Name* Find(std::string_view word) const {
        for (const Name& name : names_) {
            if (Same(name.name, word)) {
                return &name;
            }
        }
        return nullptr;
    }
    // Gives -3 for an unknown word without telling the host, for callers that only want to look;
    // Read reports it as well.
    int Peek() {
        SkipSeparators();
        const Name* name = Find(Word());
        return name ? name->index : -3;
    }
    int Read() {
        const int index = Peek();
        if (index < 0) {
            Report(-3);
        }
        return index;
    }
    // The place is wherever the cursor stands, so callers move it before reporting. The host's
    // answer is ignored.
    void Report(int code) { host_.SendToHost(code, cursor_); }
    int Add(std::string_view name, int kind, const char* body) {
        if (Find(name) != nullptr) {
            Report(-4);
            return -4;
        }
        names_.push_back({std::string(name.substr(0, 31)),
                          names_.empty() ? 0 : names_.back().index + 1, kind, body});
        return 0;
    }

    // Expects the cursor on the opening word and leaves it there. elsePosition is written just
    // when an ELSE is found, so the caller must set it to null beforehand.
    int FindEnd(const char** end, const char** elsePosition) {
        const char* const opening = cursor_;
        const int open = Read();
        if (open < 0) {
            return open;
        }
        const int close = open == kBegin    ? kEnd
                          : open == kIf     ? kEndIf
                          : open == kWhile  ? kEndWhile
                          : open == kRepeat ? kEndRepeat
                                            : -1;
        if (close < 0) {
            Report(-3);
            return -3;
        }
        *end = nullptr;
        NextWord();
        // An inner closing word lowers the level and then falls through to the ELSE test, which it
        // cannot match. An ELSE counts at level 1 alone, so those of nested IFs are left to them.
        for (int level = 1; *cursor_ != '\0'; NextWord()) {
            const int index = Peek();
            if (index == open) {
                ++level;
            } else if (index == close && --level == 0) {
                *end = cursor_;
                break;
            } else if (open == kIf && index == kElse && level == 1) {
                *elsePosition = cursor_;
            }
        }
        // Going back before the check makes a missing end point at the opening word and not at the
        // end of the text.
        cursor_ = opening;
        if (*end == nullptr) {
            Report(-8);
            return -8;
        }
        return 0;
    }

    // The condition's words lie from position up to but not including after, where the body
    // begins.
    struct Condition {
        int wanted;
        const char* position;
        const char* after;
    };
    // Starts on IF or WHILE and ends on the word after the condition. For "IF IS NAME x THEN"
    // position is NAME and after is THEN.
    int ReadCondition(Condition& condition) {
        NextWord();
        const int index = Read();
        if (index < 0) {
            return index;
        }
        if (index != kIs && index != kIsNot) {
            Report(-6);
            return -6;
        }
        condition.wanted = index == kIs ? 1 : 2;
        NextWord();
        condition.position = cursor_;
        // NAME takes the next word as its argument, so this condition is two words long.
        if (Peek() == kName) {
            NextWord();
        }
        NextWord();
        condition.after = cursor_;
        return 0;
    }

    // Counts beyond 32 bits are refused like any other bad count.
    int ReadCount() {
        // Reads an optional sign and leading digits and ignores what follows: "+3" gives 3 and
        // "4x" gives 4, while "x" has no digits, stays 0 and is refused.
        SkipSeparators();
        const std::string word = Word();
        std::size_t i = 0;
        const bool negative = !word.empty() && word[0] == '-';
        if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
            ++i;
        }
        long long value = 0;
        for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
            // The cap keeps a long row of digits from overflowing, yet lies far above 2147483647,
            // so such a count is still refused.
            value = std::min(value * 10 + (word[i] - '0'), 1LL << 40);
        }
        if (negative || value < 1 || value > 2147483647) {
            Report(-5);
            return -5;
        }
        return static_cast<int>(value);
    }

    int Statement(int index) {
        const char* end = nullptr;
        const char* elsePosition = nullptr;
        Condition condition{};
        switch (index) {
            case kBegin:
            case kThen:
            case kDo:
            case kTimes:
                return 0;
            case kStep:
                // The comma drops the host's answer, so an action never yields a value.
                return host_.SendToHost(kHostStep, 0), 0;
            case kLeft:
                return host_.SendToHost(kHostTurnLeft, 0), 0;
            case kRight:
                return host_.SendToHost(kHostTurnRight, 0), 0;
            case kPut:
                return host_.SendToHost(kHostPutBrick, 0), 0;
            case kGet:
                return host_.SendToHost(kHostTakeBrick, 0), 0;
            case kCheck:
                return host_.SendToHost(kHostPutMark, 0), 0;
            case kUncheck:
                return host_.SendToHost(kHostRemoveMark, 0), 0;
            case kFast:
                return host_.SendToHost(kHostSetFast, 0), 0;
            case kSlow:
                return host_.SendToHost(kHostSetSlow, 0), 0;
            case kWall:
                return host_.SendToHost(kHostIsWall, 0) != 0 ? 1 : 2;
            case kBrick:
                return host_.SendToHost(kHostIsBrick, 0) != 0 ? 1 : 2;
            case kFree:
                return host_.SendToHost(kHostIsFree, 0) != 0 ? 1 : 2;
            case kMark:
                return host_.SendToHost(kHostIsMark, 0) != 0 ? 1 : 2;
            case kName:
                // Moves onto the argument and asks whether that word is a known name. At the end
                // of the text the word is empty.
                NextWord();
                return Peek() >= 0 ? 1 : 2;
            case kIf: {
                // The end is searched before the condition is read, so a structure lacking both a
                // closing word and IS is reported for the closing word.
                if (const int found = FindEnd(&end, &elsePosition); found != 0) {
                    return found;
                }
                if (const int read = ReadCondition(condition); read != 0) {
                    return read;
                }
                const int value = ExecuteBlock(condition.position, condition.after);
                if (value < 0) {
                    return value;
                }
                int result = 0;
                // A condition that yields no value gives 0, which equals neither 1 nor 2, so the
                // ELSE branch is taken for IS and ISNOT alike.
                if (value == condition.wanted) {
                    result = ExecuteBlock(condition.after, elsePosition ? elsePosition : end);
                } else if (elsePosition != nullptr) {
                    cursor_ = elsePosition;
                    NextWord();
                    result = ExecuteBlock(cursor_, end);
                }
                // The cursor must stand on the closing word, because ExecuteBlock then steps to
                // the word after it.
                cursor_ = end;
                return result;
            }
            case kWhile: {
                if (const int found = FindEnd(&end, &elsePosition); found != 0) {
                    return found;
                }
                if (const int read = ReadCondition(condition); read != 0) {
                    return read;
                }
                int value = ExecuteBlock(condition.position, condition.after);
                if (value < 0) {
                    return value;
                }
                int result = 0;
                // An error while testing the condition again is negative, matches neither wanted
                // value and so ends the loop; the return below passes it on.
                while (value == condition.wanted) {
                    const int pass = ExecuteBlock(condition.after, end);
                    if (pass < 0) {
                        return pass;
                    }
                    result = pass > 0 ? pass : result;
                    value = ExecuteBlock(condition.position, condition.after);
                }
                cursor_ = end;
                return value < 0 ? value : result;
            }
            case kRepeat: {
                if (const int found = FindEnd(&end, &elsePosition); found != 0) {
                    return found;
                }
                NextWord();
                const int count = ReadCount();
                if (count < 0) {
                    return count;
                }
                // The body begins right after the count. TIMES is part of it and does nothing, so
                // "REPEAT 2 a *REPEAT" works without it.
                NextWord();
                const char* const body = cursor_;
                int result = 0;
                for (int pass = 0; pass < count; ++pass) {
                    const int value = ExecuteBlock(body, end);
                    if (value < 0) {
                        return value;
                    }
                    result = value > 0 ? value : result;
                }
                cursor_ = end;
                return result;
            }
            // Reached by keywords that cannot start a statement, such as ELSE, IS or a closing
            // word met outside its structure.
            default:
                Report(-7);
                return -7;
        }
    }

    // The table and the host are held by reference and must outlive this object.
    const KeywordTable& keywords_;
    InterpreterHost& host_;
    std::vector<Name> names_;
    const char* program_ = nullptr;
    const char* cursor_ = nullptr;
    int depth_ = 0;
};
