#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "world/roomrecording.h"

class CGraphics;

// The last run as the window keeps it for its replay: its room operations and copies of the
// texts their words lie in, which may change once the run has ended.
class RecordedRun {
  public:
    // Where the word of an operation lies: in the program text or in the command text.
    struct Word {
        bool inProgram = true;
        std::size_t offset = 0;

        bool operator==(const Word&) const = default;
    };

    // A run begins on `room` and these texts, which stay unchanged and in place until it ends.
    void Start(const CGraphics& room, std::string_view programText, std::string_view commandText);
    // Request `code` with the word it was asked by (a pointer into the run's texts, or null) is
    // about to be carried out on `room`; only the room operations are kept.
    void Record(int code, const char* word, const CGraphics& room);
    void Finish();

    RoomRecording& Rooms() { return rooms_; }
    const RoomRecording& Rooms() const { return rooms_; }
    const std::string& ProgramText() const { return programText_; }
    const std::string& CommandText() const { return commandText_; }

    // The word of the operation that made `position`, in the copies; nullopt for none.
    std::optional<Word> WordAt(std::size_t position) const;

  private:
    // The command text's places carry this bit; the program's are their offset.
    static constexpr std::uint32_t kInCommand = 0x80000000;

    std::uint32_t PlaceOf(const char* word) const;

    RoomRecording rooms_;
    std::string programText_;
    std::string commandText_;
    // The texts the running interpreter reads, while it runs.
    std::string_view runProgram_;
    std::string_view runCommand_;
};
