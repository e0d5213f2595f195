#pragma once

#include "engine/FilterDef.h"

#include <atomic>
#include <memory>
#include <vector>

namespace tindra
{
// Gives the audio thread the filter-definition snapshot without a lock, a wait or a release of memory. The
// standard library's atomic shared-pointer functions guard each load and store with a lock of their own,
// and the audio thread dropping a copy may free a replaced snapshot; this hand-off does neither.
//
// The publisher owns every snapshot it has handed over. The audio thread takes the current one for a block
// with acquire, which announces it in inUse (a hazard pointer) and checks it is still current, so a
// snapshot replaced in between is never used; release withdraws the announcement. A replaced snapshot that
// the audio thread still announces is kept until a later publication finds it withdrawn; every other one is
// dropped by the publisher at once. Other readers keep their own shared copies, so the publisher's drop is
// never a free on the audio thread.
//
// Threads: publish on one thread at a time (the processor calls it under stateLock); acquire and release
// on the audio thread only.
class SnapshotHandOff
{
public:
    using Snapshot = std::vector<FilterDef>;

    void publish(std::shared_ptr<const Snapshot> snapshot);

    // The snapshot for one block, null before the first publication; valid until release.
    const Snapshot* acquire();
    void release();

private:
    std::atomic<const Snapshot*> current{nullptr};
    std::atomic<const Snapshot*> inUse{nullptr};
    std::shared_ptr<const Snapshot> owned;    // keeps current alive
    std::shared_ptr<const Snapshot> retained; // replaced, but announced by the audio thread when replaced
};
} // namespace tindra
