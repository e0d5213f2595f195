#include "engine/SnapshotHandOff.h"

#include <utility>

namespace tindra
{
void SnapshotHandOff::publish(std::shared_ptr<const Snapshot> snapshot)
{
    current.store(snapshot.get());
    auto previous = std::exchange(owned, std::move(snapshot));

    // Read after the new snapshot became current: an acquire that announced an older one after this point
    // finds it no longer current and takes the new one, so only the snapshot announced now can be in use.
    // At most one is, so one retained slot suffices.
    const Snapshot* announced = inUse.load();
    if (retained != nullptr && retained.get() != announced)
        retained.reset();
    if (previous != nullptr && previous.get() == announced)
        retained = std::move(previous);
}

const SnapshotHandOff::Snapshot* SnapshotHandOff::acquire()
{
    const Snapshot* snapshot = current.load();
    for (;;)
    {
        inUse.store(snapshot);
        const Snapshot* now = current.load();
        if (now == snapshot)
            return snapshot;
        snapshot = now; // replaced before the announcement was seen: announce the new one
    }
}

void SnapshotHandOff::release()
{
    inUse.store(nullptr);
}
} // namespace tindra
