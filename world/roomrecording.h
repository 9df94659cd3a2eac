#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/appsettings.h"
#include "world/pathtrail.h"
#include "world/roomdata.h"

class CGraphics;

// The world operations a run carries out, in the order of their request codes.
enum class RoomOperation : std::uint8_t {
    TurnRight,
    Step,
    TurnLeft,
    PutBrick,
    TakeBrick,
    PutMark,
    RemoveMark,
};

void PerformRoomOperation(CGraphics& room, RoomOperation operation);

// A run as its operations, so that the room can be shown as it stood after any of them: the
// room it started from, each operation with the place of the word that asked for it, a copy of
// the room every kChunkOperations operations to start from, and the counter wherever something
// else than an operation set it. Position p is the room right after the run's first p
// operations. A run longer than kMaxOperations keeps its last ones.
class RoomRecording {
  public:
    static constexpr std::size_t kChunkOperations = 4096;
    static constexpr std::size_t kMaxOperations = std::size_t{4} << 20;
    // The place of an operation that no word asked for, and of the position before the first.
    static constexpr std::uint32_t kNoPlace = 0xFFFFFFFF;

    RoomRecording();
    ~RoomRecording();
    RoomRecording(const RoomRecording&) = delete;
    RoomRecording& operator=(const RoomRecording&) = delete;

    // A run begins on `room`: the recording of the one before is dropped.
    void Start(const CGraphics& room);
    // The run is about to carry out `operation` on `room`, as it stands now.
    void Record(RoomOperation operation, std::uint32_t place, const CGraphics& room);
    // The run has ended.
    void Finish();
    // No run is kept any more.
    void Clear();

    // A run was started (and may still go on).
    bool HasRun() const { return !chunks_.empty(); }
    bool IsRecording() const { return recording_; }
    // The positions that can be shown: the first kept one to the room after the last operation.
    std::size_t FirstPosition() const;
    std::size_t LastPosition() const { return last_; }
    // The recorded room had the sizes of `room`.
    bool FitsRoom(const CGraphics& room) const;

    // The room at `position`, held within FirstPosition .. LastPosition.
    RoomData StateAt(std::size_t position);
    // The place of the operation that made `position`; kNoPlace for the first position.
    std::uint32_t PlaceAt(std::size_t position) const;

    // The cells Robik walked over, the whole run.
    const PathTrail& Trail() const { return trail_; }

    // The bytes the recording holds, its bookkeeping included.
    std::size_t MemoryBytes() const;

  private:
    // The room at a chunk's first position, three bytes a cell: walls, bricks, mark.
    struct Checkpoint {
        int robotX = 0;
        int robotY = 0;
        int direction = 0;
        int counter = 0;
        std::vector<std::uint8_t> cells;
    };
    // Before the operation at `position` the counter was set to `counter`.
    struct CounterSet {
        std::size_t position;
        int counter;
    };
    struct Chunk {
        std::size_t first = 0;  // its checkpoint's position
        Checkpoint start;
        std::vector<RoomOperation> operations;
        std::vector<std::uint32_t> places;
        std::vector<CounterSet> counters;
    };

    void StartChunk(const CGraphics& room);
    const Chunk& ChunkOf(std::size_t position) const;
    // The scratch room holds `position`, carried there from where it stood or from a checkpoint.
    void Advance(std::size_t position);
    void LoadCheckpoint(const Chunk& chunk);

    std::deque<Chunk> chunks_;
    Chunk* current_ = nullptr;  // the last chunk, which operations are added to
    std::size_t last_ = 0;
    bool recording_ = false;
    // What the counter is after the operations recorded so far, unless something else set it.
    int expectedCounter_ = 0;
    PathTrail trail_;
    // The sizes and climbing of the recorded room, for the scratch room that replays it.
    AppSettings sizes_;
    std::unique_ptr<CGraphics> scratch_;
    std::size_t scratchPosition_ = 0;
    bool scratchValid_ = false;
};
