// A timeline of nested tweens and callbacks with its own loops and ease. Its tweens are placed while it
// is built and advanced only through it.
#pragma once

#include <vector>

#include "tween/TweenBase.h"

namespace ww {

class TweenSequence final : public TweenBase {
public:
    explicit TweenSequence(TweenManager& manager);

    const std::vector<TweenBase*>* Children() const override { return &m_children; }

    // The sequence behind a handle while it may still be built, or null (the reason logged).
    static TweenSequence* Building(TweenManager* manager, uint64_t id, const char* what);
    // The tween behind an id when it may be placed here, or null (the reason logged).
    TweenBase* Placeable(uint64_t id, const char* what);

    // Building; `at` is in seconds from the sequence's start (after its delay).
    void Place(double at, TweenBase* tween);
    void PlaceCallback(double at, TweenCallback fn);
    void PlaceInterval(double seconds) { m_duration += seconds; }
    // Moves everything later by `seconds`.
    void ShiftAll(double seconds);
    double End() const { return m_duration; }
    double LastPlaced() const { return m_lastPlaced; }
    bool Locked() const { return m_started || m_touched; }

protected:
    void Begin() override;
    void Apply(int loop, double pos, bool fire) override;
    void OnLoopBoundary() override;
    void OnRewind() override;

private:
    struct Entry {
        double start;
        TweenBase* tween;  // null for a callback
        TweenCallback callback;
    };
    // Brings the children from timeline time a to b; callbacks at exactly a count only when the
    // timeline (re)starts there.
    void Render(double a, double b, bool fire);
    void RewindChildren();
    double TimelineTime(int loop, double pos) const;

    std::vector<Entry> m_entries;  // by start time once started
    std::vector<TweenBase*> m_children;
    double m_lastPlaced = 0;
    double m_time = 0;  // timeline time last rendered
    int m_loop = 0;     // loop last rendered
    bool m_includeStart = true;
};

}  // namespace ww
