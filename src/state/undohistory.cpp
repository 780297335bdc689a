#include "state/undohistory.h"
#include "state/appstate.h"
#include "state/datafile.h"

namespace lx {

QByteArray SnapshotOf(const AppState &s)
{
    QByteArray out = recordToBytes(s.WorkData);
    out.append(reinterpret_cast<const char *>(s.factory.working.data()), kTestDataSize);
    return out;
}

bool RestoreSnapshot(AppState &s, const QByteArray &snapshot)
{
    if (snapshot.size() != kDataFileSize + kTestDataSize)
        return false;
    Configuration d;
    if (!recordFromBytes(snapshot.left(kDataFileSize), d))
        return false;
    const bool modelChanged = d.ModelInfo != s.WorkData.ModelInfo;
    s.WorkData = d;
    for (int i = 0; i < kTestDataSize; ++i)
        s.factory.working[std::size_t(i)] = Byte(snapshot[kDataFileSize + i]);
    // The band and model follow the record only when it names another one, so
    // an undo of a channel edit leaves a band read from the radio as it is.
    if (modelChanged) {
        s.band.modelName = d.ModelInfo.ModelName.text();
        SetBandFromIndex(s.band, d.ModelInfo.BandIdx);
        s.radioInfo.InfoModel = s.band.modelName;
        s.radioInfo.InfoBandIdx = d.ModelInfo.BandIdx;
    }
    return true;
}

// The present step is held only in present_ (its slot stays empty), so a
// history that is never used never runs the compressor, start-up included.
void UndoHistory::reset(const QByteArray &present)
{
    steps_.clear();
    steps_.emplace_back();
    index_ = 0;
    present_ = present;
}

bool UndoHistory::record(const QByteArray &state)
{
    if (steps_.empty()) {
        reset(state);
        return false;
    }
    if (state == present_)
        return false;
    steps_.erase(steps_.begin() + index_ + 1, steps_.end());
    steps_.back() = qCompress(present_, 1);
    steps_.emplace_back();
    while (int(steps_.size()) > depth_ + 1)
        steps_.pop_front();
    index_ = int(steps_.size()) - 1;
    present_ = state;
    return true;
}

void UndoHistory::moveTo(int i)
{
    steps_[std::size_t(index_)] = qCompress(present_, 1);
    index_ = i;
    present_ = qUncompress(steps_[std::size_t(index_)]);
    steps_[std::size_t(index_)].clear();
}

QByteArray UndoHistory::undo()
{
    if (canUndo())
        moveTo(index_ - 1);
    return present_;
}

QByteArray UndoHistory::redo()
{
    if (canRedo())
        moveTo(index_ + 1);
    return present_;
}

qsizetype UndoHistory::storedBytes() const
{
    qsizetype n = present_.size();
    for (const QByteArray &b : steps_)
        n += b.size();
    return n;
}

} // namespace lx
