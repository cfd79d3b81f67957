/*
 * Gathers the pairs reported between BeginStep and EndStep, sorts them and cuts repeats, then
 * merges them with the sets kept from the step before to find what began, went on or ended.
 * EndStep swaps the new sets into the previous ones, which must stay sorted and free of repeats
 * for the next merge. The event lists keep their contents until the next BeginStep.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Only the two ids identify a pair; the user values take no part in the comparison.
auto Key(const ContactTracker::TriggerPair& p) { return std::tie(p.trigger, p.other); }
auto Key(const ContactTracker::ContactPair& p) { return std::tie(p.first, p.second); }

bool Before(const ContactTracker::TriggerPair& a, const ContactTracker::TriggerPair& b) { return Key(a) < Key(b); }
// Among repeats of a pair (several points, several sub-steps) the fastest impact comes first.
bool Before(const ContactTracker::ContactPair& a, const ContactTracker::ContactPair& b) {
    if (Key(a) != Key(b)) return Key(a) < Key(b);
    return a.relativeSpeed > b.relativeSpeed;
}

// Sorts by pair and keeps one entry per pair. std::sort, unlike stable_sort, needs no buffer.
template <class Pair>
void SortUnique(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return Before(a, b); });
    // unique keeps the first of each run, so of two contacts of one pair at speeds 2 and 5 the one
    // at 5 stays.
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return Key(a) == Key(b); }),
                pairs.end());
}

TriggerEvent MakeEvent(TriggerPhase phase, const ContactTracker::TriggerPair& p) {
    return {phase, p.trigger, p.other, p.triggerUser, p.otherUser};
}

}  // namespace

void ContactTracker::BeginStep() {
    triggerCurrent_.clear();
    contactCurrent_.clear();
    triggerEvents_.clear();
    collisionEvents_.clear();
}

void ContactTracker::AddTriggerOverlap(const TriggerPair& pair) { triggerCurrent_.push_back(pair); }

void ContactTracker::AddContact(ContactPair pair) {
    // One fixed order makes contacts 7-3 and 3-7 the same pair, 3-7. The normal is the one on the
    // second collider, so it turns round with the swap.
    if (pair.second < pair.first) {
        std::swap(pair.first, pair.second);
        std::swap(pair.firstUser, pair.secondUser);
        pair.normal = -pair.normal;
    }
    contactCurrent_.push_back(pair);
}

void ContactTracker::EndStep() {
    SortUnique(triggerCurrent_);
    SortUnique(contactCurrent_);

    // Walk both sorted trigger sets together: only now -> enter and stay, both -> stay,
    // only before -> exit. Stay is reported on every step of an overlap, its first one included.
    auto prev = triggerPrevious_.begin();
    auto cur = triggerCurrent_.begin();
    while (prev != triggerPrevious_.end() || cur != triggerCurrent_.end()) {
        // With A and C before and B and C now, the walk gives exit A, enter and stay B, stay C.
        if (cur == triggerCurrent_.end() || (prev != triggerPrevious_.end() && Key(*prev) < Key(*cur))) {
            triggerEvents_.push_back(MakeEvent(TriggerPhase::Exit, *prev++));
        } else if (prev == triggerPrevious_.end() || Key(*cur) < Key(*prev)) {
            triggerEvents_.push_back(MakeEvent(TriggerPhase::Enter, *cur));
            triggerEvents_.push_back(MakeEvent(TriggerPhase::Stay, *cur++));
        } else {
            triggerEvents_.push_back(MakeEvent(TriggerPhase::Stay, *cur++));
            ++prev;
        }
    }

    auto before = contactPrevious_.begin();
    for (const ContactPair& pair : contactCurrent_) {
        while (before != contactPrevious_.end() && Key(*before) < Key(pair)) ++before;
        // A lasting contact gives nothing; one that is absent for a step and then returns counts
        // as new.
        if (before == contactPrevious_.end() || Key(*before) != Key(pair)) {
            collisionEvents_.push_back(
                {pair.first, pair.second, pair.firstUser, pair.secondUser, pair.point, pair.normal, pair.relativeSpeed});
        }
    }

    std::swap(triggerPrevious_, triggerCurrent_);
    std::swap(contactPrevious_, contactCurrent_);
}

void ContactTracker::Forget(ColliderId collider) {
    // Between steps the current sets hold only stale pairs that BeginStep clears, so the previous
    // ones are what counts. Erasing keeps their sort order.
    std::erase_if(triggerPrevious_, [&](const TriggerPair& p) { return p.trigger == collider || p.other == collider; });
    std::erase_if(contactPrevious_, [&](const ContactPair& p) { return p.first == collider || p.second == collider; });
}
