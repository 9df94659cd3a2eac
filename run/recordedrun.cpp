/*
 * Turns each room operation of a run into a 32-bit place for its word, then maps that place back
 * to the copied texts for replay. Start copies both texts but also keeps views of the originals,
 * because Record compares raw pointers with those. Finish drops the views, while recorded places
 * still resolve through WordAt.
 */
#include "run/recordedrun.h"

#include <cstdint>

#include "run/worldrequest.h"

namespace {

// The offset of `word` in `text`, its end included; nullopt when it lies elsewhere. One
// subtraction and one comparison: this runs for every operation of a run.
std::optional<std::size_t> OffsetIn(const char* word, std::string_view text) {
    // Unsigned subtraction wraps, so a word before the text gives a huge offset and fails the one
    // comparison with the size.
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(word) - reinterpret_cast<std::uintptr_t>(text.data());
    // The null checks matter: a null word minus null data would give offset 0 and pass as a match.
    if (word == nullptr || text.data() == nullptr || offset > text.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(offset);
}

}  // namespace

void RecordedRun::Start(const CGraphics& room, std::string_view programText,
                        std::string_view commandText) {
    rooms_.Start(room);
    programText_.assign(programText);
    commandText_.assign(commandText);
    runProgram_ = programText;
    runCommand_ = commandText;
}

void RecordedRun::Record(int code, const char* word, const CGraphics& room) {
    // Conditions and other codes yield no operation, so they leave no entry.
    if (const std::optional<RoomOperation> operation = RoomOperationOf(code)) {
        rooms_.Record(*operation, PlaceOf(word), room);
    }
}

void RecordedRun::Finish() {
    rooms_.Finish();
    runProgram_ = {};
    runCommand_ = {};
}

std::uint32_t RecordedRun::PlaceOf(const char* word) const {
    if (const std::optional<std::size_t> offset = OffsetIn(word, runProgram_);
        offset && *offset < kInCommand) {
        return static_cast<std::uint32_t>(*offset);
    }
    // Offset 5 in the command text becomes 0x80000005. The limit keeps such a place below
    // kNoPlace, so it cannot be mistaken for a missing word.
    if (const std::optional<std::size_t> offset = OffsetIn(word, runCommand_);
        offset && *offset < RoomRecording::kNoPlace - kInCommand) {
        return static_cast<std::uint32_t>(*offset) | kInCommand;
    }
    return RoomRecording::kNoPlace;
}

std::optional<RecordedRun::Word> RecordedRun::WordAt(std::size_t position) const {
    const std::uint32_t place = rooms_.PlaceAt(position);
    if (place == RoomRecording::kNoPlace) {
        return std::nullopt;
    }
    const bool inProgram = (place & kInCommand) == 0;
    const std::size_t offset = place & ~kInCommand;
    // An offset equal to the size is allowed, since OffsetIn also accepts the end of a text.
    if (offset > (inProgram ? programText_ : commandText_).size()) {
        return std::nullopt;
    }
    return Word{inProgram, offset};
}
