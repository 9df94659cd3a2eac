/*
 * Records a run as a list of operations, with a full copy of the room at the start of each chunk,
 * and gives back the room at a kept position by replay. Start opens the first chunk; Record
 * appends and opens further ones, while old chunks drop off the front. StateAt has Advance load a
 * checkpoint into the separate room scratch_ and repeat operations from there. Position p means
 * the state after p operations, counted from the start of the run even when the first ones are
 * gone.
 */
#include "world/roomrecording.h"

#include <algorithm>

#include "world/graphics.h"

namespace {

// Has to agree with the room's own counting; otherwise Record would take the difference for a
// reset of the counter.
bool Counts(RoomOperation operation) {
    return operation != RoomOperation::PutMark && operation != RoomOperation::RemoveMark;
}

}  // namespace

void PerformRoomOperation(CGraphics& room, RoomOperation operation) {
    switch (operation) {
        case RoomOperation::TurnRight:
            room.TurnRight();
            break;
        case RoomOperation::Step:
            room.Step();
            break;
        case RoomOperation::TurnLeft:
            room.TurnLeft();
            break;
        case RoomOperation::PutBrick:
            room.PutBrick();
            break;
        case RoomOperation::TakeBrick:
            room.TakeBrick();
            break;
        case RoomOperation::PutMark:
            room.PutMark();
            break;
        case RoomOperation::RemoveMark:
            room.RemoveMark();
            break;
    }
}

RoomRecording::RoomRecording() = default;
RoomRecording::~RoomRecording() = default;

void RoomRecording::Start(const CGraphics& room) {
    Clear();
    sizes_.MaxX = room.Width();
    sizes_.MaxY = room.Depth();
    sizes_.MaxZ = room.MaxZ();
    sizes_.MaxJump = room.MaxJump();
    trail_.Reset(room.Width(), room.Depth());
    recording_ = true;
    expectedCounter_ = room.counter;
    StartChunk(room);
}

void RoomRecording::StartChunk(const CGraphics& room) {
    Chunk chunk;
    chunk.first = last_;
    chunk.start.robotX = room.robotX;
    chunk.start.robotY = room.robotY;
    chunk.start.direction = room.direction;
    // The counter as the last operation left it; a reset since then is kept as one.
    chunk.start.counter = expectedCounter_;
    // Three bytes per cell, walls, bricks and mark, in the order LoadCheckpoint reads them.
    chunk.start.cells.reserve(static_cast<std::size_t>(room.Width()) * room.Depth() * 3);
    for (int y = 0; y < room.Depth(); ++y) {
        for (int x = 0; x < room.Width(); ++x) {
            // The rules keep every count far below 256.
            chunk.start.cells.push_back(static_cast<std::uint8_t>(room.GetWalls(x, y)));
            chunk.start.cells.push_back(static_cast<std::uint8_t>(room.GetBricks(x, y)));
            chunk.start.cells.push_back(static_cast<std::uint8_t>(room.GetMark(x, y)));
        }
    }
    chunk.operations.reserve(kChunkOperations);
    chunk.places.reserve(kChunkOperations);
    chunks_.push_back(std::move(chunk));
    // A deque keeps its elements in place as it grows at the back and shrinks at the front.
    current_ = &chunks_.back();
    // At most one chunk goes for each one added. The new chunk itself is never dropped: were it
    // the front, the difference would be 0.
    if (last_ - chunks_.front().first > kMaxOperations) {
        chunks_.pop_front();
    }
}

// Must be called before the room performs the operation, because the checkpoint, the counter test
// and the trail all read the state the operation starts from.
void RoomRecording::Record(RoomOperation operation, std::uint32_t place, const CGraphics& room) {
    if (!recording_) {
        return;
    }
    if (current_->operations.size() == kChunkOperations) {
        StartChunk(room);
    }
    Chunk& chunk = *current_;
    // With 5 expected and 0 read at position 40, {40, 0} is kept and, after a counted operation, 1
    // is expected.
    if (room.counter != expectedCounter_) {
        // The learner reset the counter while the run went on: it counts on from there.
        chunk.counters.push_back({last_, room.counter});
        expectedCounter_ = room.counter;
    }
    if (operation == RoomOperation::Step && room.CanStep()) {
        trail_.Walked(room.robotX, room.robotY, room.direction);
    }
    chunk.operations.push_back(operation);
    chunk.places.push_back(place);
    ++last_;
    if (Counts(operation)) {
        ++expectedCounter_;
    }
}

void RoomRecording::Finish() {
    recording_ = false;
}

void RoomRecording::Clear() {
    chunks_.clear();
    current_ = nullptr;
    last_ = 0;
    recording_ = false;
    expectedCounter_ = 0;
    trail_.Reset(0, 0);
    // scratch_ itself is kept; the cleared flag makes Advance run Init before using it again.
    scratchValid_ = false;
}

std::size_t RoomRecording::FirstPosition() const {
    return chunks_.empty() ? 0 : chunks_.front().first;
}

bool RoomRecording::FitsRoom(const CGraphics& room) const {
    return HasRun() && room.HasRoom() && room.Width() == sizes_.MaxX &&
           room.Depth() == sizes_.MaxY && room.MaxZ() == sizes_.MaxZ;
}

const RoomRecording::Chunk& RoomRecording::ChunkOf(std::size_t position) const {
    // Every chunk but the last holds kChunkOperations operations.
    const std::size_t index =
        std::min((position - FirstPosition()) / kChunkOperations, chunks_.size() - 1);
    return chunks_[index];
}

std::uint32_t RoomRecording::PlaceAt(std::size_t position) const {
    if (chunks_.empty() || position <= FirstPosition() || position > last_) {
        return kNoPlace;
    }
    // The operation that led to position 5 is number 4, so the chunk is looked up for position -
    // 1.
    const Chunk& chunk = ChunkOf(position - 1);
    return chunk.places[position - 1 - chunk.first];
}

void RoomRecording::LoadCheckpoint(const Chunk& chunk) {
    CGraphics& room = *scratch_;
    // The loops below only add, so the cells must be emptied first.
    room.ClearCells();
    std::size_t i = 0;
    for (int y = 0; y < room.Depth(); ++y) {
        for (int x = 0; x < room.Width(); ++x, i += 3) {
            for (int k = 0; k < chunk.start.cells[i]; ++k) {
                room.AddWall(x, y);
            }
            for (int k = 0; k < chunk.start.cells[i + 1]; ++k) {
                room.AddBrick(x, y);
            }
            room.SetMark(x, y, chunk.start.cells[i + 2]);
        }
    }
    room.robotX = chunk.start.robotX;
    room.robotY = chunk.start.robotY;
    room.direction = chunk.start.direction;
    room.counter = chunk.start.counter;
    scratchPosition_ = chunk.first;
    scratchValid_ = true;
}

void RoomRecording::Advance(std::size_t position) {
    if (scratch_ == nullptr) {
        scratch_ = std::make_unique<CGraphics>(sizes_);
        scratchValid_ = false;
    }
    if (!scratchValid_ || !scratch_->HasRoom() || scratch_->Width() != sizes_.MaxX ||
        scratch_->Depth() != sizes_.MaxY || scratch_->MaxZ() != sizes_.MaxZ ||
        scratch_->MaxJump() != sizes_.MaxJump) {
        // A room only replayed never paints: Init leaves its picture to be painted.
        scratch_->Init();
        scratchValid_ = false;
    }
    const Chunk& chunk = ChunkOf(position);
    // Replay goes forward and within one chunk, so a position further back or beyond a later
    // checkpoint loads that chunk's start. Otherwise it continues from where it stands, which
    // keeps reading one position after another cheap.
    if (!scratchValid_ || scratchPosition_ > position || scratchPosition_ < chunk.first) {
        LoadCheckpoint(chunk);
    }
    // Sets before scratchPosition_ are already in the room's counter. One at 40 takes effect with
    // operation 40, so StateAt(40) still shows the old counter and StateAt(41) counts on from the
    // new one.
    auto counterSet =
        std::lower_bound(chunk.counters.begin(), chunk.counters.end(), scratchPosition_,
                         [](const CounterSet& set, std::size_t at) { return set.position < at; });
    for (; scratchPosition_ < position; ++scratchPosition_) {
        if (counterSet != chunk.counters.end() && counterSet->position == scratchPosition_) {
            scratch_->counter = counterSet->counter;
            ++counterSet;
        }
        PerformRoomOperation(*scratch_, chunk.operations[scratchPosition_ - chunk.first]);
    }
}

RoomData RoomRecording::StateAt(std::size_t position) {
    if (chunks_.empty()) {
        return {};
    }
    // A position whose chunk was dropped gives the oldest state kept, and one past the end the
    // last.
    Advance(std::clamp(position, FirstPosition(), last_));
    return TakeSnapshot(*scratch_);
}

std::size_t RoomRecording::MemoryBytes() const {
    std::size_t bytes = sizeof(*this);
    for (const Chunk& chunk : chunks_) {
        // Capacities are added up, not sizes, because StartChunk reserves a full chunk at once.
        bytes += sizeof(Chunk) + chunk.start.cells.capacity() +
                 chunk.operations.capacity() * sizeof(RoomOperation) +
                 chunk.places.capacity() * sizeof(std::uint32_t) +
                 chunk.counters.capacity() * sizeof(CounterSet);
    }
    if (scratch_ != nullptr) {
        bytes += sizeof(CGraphics) +
                 static_cast<std::size_t>(scratch_->Width()) * scratch_->Depth() * sizeof(RoomCell);
    }
    return bytes;
}
