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
    FreFileData d;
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

void UndoHistory::reset(const QByteArray &present)
{
    steps_.clear();
    steps_.push_back(qCompress(present, 1));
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
    steps_.push_back(qCompress(state, 1));
    while (int(steps_.size()) > depth_ + 1)
        steps_.pop_front();
    index_ = int(steps_.size()) - 1;
    present_ = state;
    return true;
}

QByteArray UndoHistory::stepAt(int i) const
{
    return qUncompress(steps_[std::size_t(i)]);
}

QByteArray UndoHistory::undo()
{
    if (canUndo())
        present_ = stepAt(--index_);
    return present_;
}

QByteArray UndoHistory::redo()
{
    if (canRedo())
        present_ = stepAt(++index_);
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
