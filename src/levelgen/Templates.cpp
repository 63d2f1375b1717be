#include "levelgen/Templates.h"

#include <algorithm>

#include "levelgen/SceneWriter.h"

namespace ww {

namespace {

constexpr const char* kSticky = "Prefabs/Entity/Mechanisms/StickyBall.json";
constexpr const char* kBubble = "Prefabs/Entity/Mechanisms/BubbleBalloon.json";

// The view at 540 x 960 less the HUD's top bar, with a little margin for the tap badge.
constexpr double kViewLeft = -5.4, kViewRight = 5.4, kViewBottom = -9.6, kViewTop = 7.3 - 0.3;

Spot Along(double degrees, double length) { return {DegCos(degrees) * length, DegSin(degrees) * length}; }

// A removable piece must be inside the view and clear of every other removable piece, or a tap on one
// could take the other.
void CheckPieces(const SceneWriter& w, Layout& out) {
    const auto& f = w.Footprints();
    for (size_t i = 0; i < f.size(); ++i) {
        if (!f[i].removable) continue;
        const auto& a = f[i];
        if (a.centre.x - a.halfWidth < kViewLeft - 0.05 || a.centre.x + a.halfWidth > kViewRight + 0.05 ||
            a.centre.y - a.halfHeight < kViewBottom || a.centre.y + a.halfHeight > kViewTop)
            out.problems.push_back(a.name + " is out of view");
        for (size_t j = 0; j < f.size(); ++j) {
            if (j == i || !f[j].removable) continue;
            const auto& b = f[j];
            // Pieces in one line (the boards of a slide) touch end to end; their pivots stay apart.
            if (std::abs(a.centre.x - b.centre.x) < 0.5 && std::abs(a.centre.y - b.centre.y) < 0.5)
                out.problems.push_back(a.name + " lies on " + b.name);
        }
    }
}

// The figure head down on a slide, the slide ends on a long lid that leans against a post over the
// pool; under the lid's upper part is a dry pit. Let the figure go and it slides onto the lid, then take
// the lid away and it drops into the pool; the lid first (or both at once) and it falls into the pit.
// Decoys: a board in the slide (the figure falls through into the pit) and a shelf on the wall whose
// crate takes the figure's place at the post.
Layout LidBridge(const Difficulty& d, GenRandom& r) {
    Layout out;
    out.templateName = "lid-bridge";
    const bool mirrored = r.Chance(1, 2);
    out.backdrop = r.Int(1, 4);
    const bool sticky = r.Chance(1, 2);
    const int decoys = r.Int(d.minDecoys, std::min(d.maxDecoys, 2));
    const double a1 = 41 + r.Int(-3, 3), a2 = 27 + r.Int(-3, 3), dy = r.Hundredths(-60, sticky ? 0 : 40, 20);

    SceneWriter w("GeneratedLevel", mirrored);
    const Spot u = Along(-a1, 1), n{DegSin(a1), DegCos(a1)};
    // A figure lying on a shelf above the slide sits higher than one held on it: its slide starts lower,
    // so the figure stays clear of the hint button.
    const Spot top{-5.4, (sticky ? 3.8 : 3.2) + dy};
    const double slide = 3.59, gate = 1.6, low = 1.2;
    const Spot lidStart = top + u * (slide + gate + low);
    const double lidEndX = 4.95;
    const double lidLength = (lidEndX - lidStart.x) / DegCos(a2);
    const Spot v = Along(-a2, 1);
    const Spot lidEnd = lidStart + v * lidLength;
    auto lidY = [&](double x) { return lidStart.y + (x - lidStart.x) / DegCos(a2) * v.y; };

    // Removable pieces first: a tap goes to the first target under the finger.
    if (sticky) {
        w.Mechanism("Sticky", kSticky, top + u * 0.598 + n * 0.71, 0,
                    SceneWriter::Json::array({{{"type", "StickyBall"},
                                               {"fields", {{"touchDestroy", true}, {"mType", "Default"}, {"force", 8}, {"forceOnStatic", 300}}}}}));
    } else {
        w.Board("Shelf", BoardKind::Removable, {top.x + 2.1, top.y + 0.9}, 2.6, 0.4, 0, 0.4);
    }
    w.Board("Gate", BoardKind::Removable, top + u * (slide + gate / 2), gate, 0.4, -a1, 0.5);
    w.Board("Lid", BoardKind::Removable, lidStart + v * (lidLength / 2), lidLength, 0.4, -a2, 0.05);
    out.decoys.push_back("Gate");
    if (decoys >= 2) {
        const double shelfY = lidEnd.y + 3.2;
        w.Board("CrateShelf", BoardKind::Removable, {4.8, shelfY}, 1.2, 0.4, 0, 0.4);
        w.Crate("Crate", {4.8, shelfY + 0.6}, 0.8);
        out.decoys.push_back("CrateShelf");
    }
    w.Board("Slide", BoardKind::Plank, top + u * (slide / 2), slide, 0.4, -a1, 0.5);
    w.Board("SlideLow", BoardKind::Plank, top + u * (slide + gate + low / 2), low, 0.4, -a1, 0.5);
    const double dividerTop = lidY(3.2) - 0.3, bottom = -9.1;
    w.Board("Divider", BoardKind::Ledge, {3.2, (dividerTop + bottom) / 2}, 0.5, dividerTop - bottom);
    w.Board("Post", BoardKind::Ledge, {5.2, lidEnd.y + 0.52}, 0.4, 2.0);
    if (sticky) w.Figure(top + u * 3.255 + n * 0.5, -a1 - 90);
    else w.Figure({top.x + 2.3, top.y + 1.42}, -90);
    w.Floor();
    const double waterTop = lidEnd.y - 0.2;
    w.Water({4.425, (waterTop + bottom) / 2}, 1.95, waterTop - bottom);

    const std::string release = sticky ? "Sticky" : "Shelf";
    out.steps = {{release, 0.8, 1.6}, {"Lid", 0.8, 5.0}};
    out.horizon = 12;
    out.idea = std::string(sticky ? "let the sticky ball go" : "drop the figure from its shelf") +
               ": it slides down onto the lid against the post, then take the lid away and it drops into the pool "
               "(lid first: it falls into the dry pit); decoys: the board in the slide (the figure falls through)" +
               (decoys >= 2 ? ", the shelf on the wall (its crate takes the figure's place at the post)" : "");
    CheckPieces(w, out);
    out.prefab = w.Text();
    return out;
}

// The figure on a perch over a bubble; dropped onto it, the bubble's balloon carries it up under a
// roof that rises to a stop over the pool: pop the balloon there. Decoys: a shelf whose crate drops into
// the bubble first, a vent in the roof that lets the balloon escape. The hardest kind covers the pool
// with a lid to take away before the pop.
Layout Balloon(const Difficulty& d, GenRandom& r) {
    Layout out;
    out.templateName = "balloon-roof";
    const bool mirrored = r.Chance(1, 2);
    out.backdrop = r.Int(1, 4);
    const int decoys = r.Int(d.minDecoys, std::min(d.maxDecoys, 2));
    const bool lid = d.maxTaps >= 3;
    const double gx = -3.4 + r.Hundredths(-20, 20, 10);
    // The roof clears the standing figure's fuse and rises to its stop over the pool, which stays below
    // the hint button.
    const double ar = 17 + r.Int(0, 3);
    const double roofOverFigure = 2.9 + r.Hundredths(0, 20, 10);
    const double stopX = 3.0;
    const Spot roofEnd{stopX, roofOverFigure + (stopX - gx) * DegSin(ar) / DegCos(ar)};

    SceneWriter w("GeneratedLevel", mirrored);
    w.Board("Perch", BoardKind::Removable, {gx, -0.4}, 2.4, 0.4, 0, 0.4);
    // The crate's shelf is the first decoy; the vent the second (or the only one, at random).
    const bool crate = decoys >= 2 || r.Chance(1, 2);
    const bool vent = decoys >= 2 || !crate;
    if (crate) {
        w.Board("Shelf", BoardKind::Removable, {gx - 1.35, -2.3}, 1.0, 0.4, 0, 0.4);
        out.decoys.push_back("Shelf");
    }
    const double roofLength = (roofEnd.x + 5.4) / DegCos(ar);
    const Spot dir = Along(ar, 1);
    const Spot roofStart = roofEnd - dir * roofLength;
    if (vent) {
        // The vent is a skylight right over the bubble: opened, the balloon rises straight out.
        const double ventLength = 1.6, ventFrom = (gx - roofStart.x) / DegCos(ar) - ventLength / 2;
        w.Board("Vent", BoardKind::Removable, roofStart + dir * (ventFrom + ventLength / 2), ventLength, 0.4, ar, 0.05);
        w.Board("Roof", BoardKind::Plank, roofStart + dir * (ventFrom / 2), ventFrom, 0.4, ar, 0.05);
        const double rest = roofLength - ventFrom - ventLength;
        w.Board("RoofHigh", BoardKind::Plank, roofEnd - dir * (rest / 2), rest, 0.4, ar, 0.05);
        out.decoys.push_back("Vent");
    } else {
        w.Board("Roof", BoardKind::Plank, roofStart + dir * (roofLength / 2), roofLength, 0.4, ar, 0.05);
    }
    if (lid) w.Board("Lid", BoardKind::Removable, {2.4, -5.3}, 5.4, 0.4, 0, 0.4);
    w.Board("RoofStop", BoardKind::Ledge, {roofEnd.x + 0.4, roofEnd.y - 0.7}, 0.5, 1.8);
    w.Board("Hedge", BoardKind::Ledge, {-0.6, -4.5}, 0.6, 4.6);
    w.Board("PitFloor", BoardKind::Ledge, {-3.0, -6.6}, 5.2, 0.5);
    w.Board("PoolWall", BoardKind::Ledge, {5.0, -6.0}, 0.6, 1.0);
    if (crate) {
        w.Crate("Crate", {gx - 1.35, -1.7}, 0.8);
        w.Board("Chute", BoardKind::Plank, {gx - 1.3, -3.3}, 1.612, 0.4, -29.745, 0.05);
    }
    w.Mechanism("Bubble", kBubble, {gx, -3.6}, 0,
                SceneWriter::Json::array({{{"path", "Bubble"}, {"type", "BubbleBalloon"}, {"fields", {{"lineLen", 2.2}}}},
                                          {{"path", "Balloon"}, {"type", "RigidBody"}, {"fields", {{"gravityScale", -2.5}}}}}));
    w.Figure({gx, 0.9}, 0);
    w.Floor();
    w.Water({2.4, -7.6}, 5.4, 3.6);

    out.steps.push_back({"Perch", 0.8, 1.6});
    if (lid) out.steps.push_back({"Lid", 0.4, 2.0});
    out.steps.push_back({"Bubble/Balloon", 1.0, 9.0});
    out.horizon = 16;
    out.idea = std::string("drop the figure onto the bubble; its balloon carries it up the roof to the stop over the pool") +
               (lid ? "; take the lid off the pool" : "") + ": pop the balloon there; decoys: " +
               (crate ? "the shelf drops its crate into the bubble first" : "") + (crate && vent ? ", " : "") +
               (vent ? "the vent in the roof lets the balloon escape" : "");
    CheckPieces(w, out);
    out.prefab = w.Text();
    return out;
}

}  // namespace

Difficulty Difficulty::Of(int level) {
    Difficulty d;
    d.level = std::clamp(level, 1, 4);
    switch (d.level) {
        case 1: d = {1, 1, 1, 2, 2, false, 0.8}; break;
        case 2: d = {2, 1, 2, 2, 2, true, 0.5}; break;
        case 3: d = {3, 2, 2, 2, 2, true, 0.5}; break;
        default: d = {4, 2, 2, 3, 3, true, 0.5}; break;
    }
    return d;
}

Layout MakeLayout(const Difficulty& d, GenRandom& r) {
    // The plain release is the first main level's; balloons come with the mechanisms, and the three-tap
    // kind needs the balloon's lidded pool.
    if (d.maxTaps >= 3) return Balloon(d, r);
    if (!d.mechanisms || r.Chance(1, 2)) return LidBridge(d, r);
    return Balloon(d, r);
}

std::vector<std::string> TemplateNames() { return {"lid-bridge", "balloon-roof"}; }

}  // namespace ww
