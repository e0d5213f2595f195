#include "engine/HFTindraAudioProcessor.h"

using namespace tindra;

void HFTindraAudioProcessor::normalisePaths()
{
    const juce::ScopedLock lock(stateLock);

    while (paths.getNumChildren() < FilterBank::numSlots)
    {
        auto spare = makeFilterTree(static_cast<int>(FilterType::bell), FilterPoint{});
        spare.setProperty(PathIds::on, false, nullptr);
        paths.appendChild(spare, nullptr);
    }

    while (paths.getNumChildren() > FilterBank::numSlots)
        paths.removeChild(paths.getNumChildren() - 1, nullptr);
}

void HFTindraAudioProcessor::publishFilterDefs()
{
    // Under the lock, so that two writers on different threads store their snapshots in the order in which
    // they changed the tree.
    const juce::ScopedLock lock(stateLock);
    auto snapshot = std::make_shared<const std::vector<FilterDef>>(parseFilterDefs(paths));
    std::atomic_store(&filterDefs, std::shared_ptr<const std::vector<FilterDef>>(snapshot));
    snapshotHandOff.publish(std::move(snapshot));
}

void HFTindraAudioProcessor::resetPathsToDefault()
{
    const juce::ScopedLock lock(stateLock);

    paths.removeAllChildren(nullptr);

    auto morphingBell = makeFilterTree(static_cast<int>(FilterType::bell), {250.0f, 3.0f, 1.0f});
    morphingBell.appendChild(makePointTree({2500.0f, -4.0f, 2.0f}), nullptr);
    paths.appendChild(morphingBell, nullptr);
    paths.appendChild(makeFilterTree(static_cast<int>(FilterType::lowShelf), {80.0f, 0.0f, 0.7f}), nullptr);
    paths.appendChild(makeFilterTree(static_cast<int>(FilterType::highShelf), {8000.0f, 0.0f, 0.7f}),
                      nullptr);

    normalisePaths();
    publishFilterDefs();
}

void HFTindraAudioProcessor::resetToDefaults()
{
    // Parameters first, announced to the host at once without a gesture; the lock is not held while the
    // host is called.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            ranged->setValueNotifyingHost(ranged->getDefaultValue());

    resetPathsToDefault();
}
