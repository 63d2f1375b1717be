// A number on the screen (coins, hints, keys, dollars) that counts up to a larger value instead of
// jumping, and pops the gain ("+50") just below itself as a green badge that rises and fades. One of these
// sits on the text of every counter that can grow while the player looks at it: the wheel, the chests,
// the daily rewards, the menu. A smaller value or a first value is shown at once.
#pragma once

#include <string>

#include "engine/Component.h"

namespace ww {

class Node;
class TextBase;

class CountUpText : public Component {
    WW_COMPONENT(CountUpText)
public:
    std::string format = "{0}";   // how the number is written: "{0}", "<sprite=1>{0}", "${0}"
    std::string gainFormat = "+{0}";
    int decimals = 0;             // 2 for dollars
    float seconds = 0.6f;         // length of the count

    void Reflect(Reflector& r) override;

    // The counter of a text: the one on its object, or a new one made with the given writing (its gain
    // pops in the same writing: "+${0}" for "${0}").
    static CountUpText* On(TextBase* text, const std::string& format = "{0}", int decimals = 0);

    // Shows the value at once (a screen opening, a value spent).
    void Show(double value);
    // Counts up from what is shown to a larger value and pops the gain; anything else is shown at once.
    void CountTo(double value);
    // CountTo when `gained` (a change while the player looks), else Show.
    void Set(double value, bool gained) { gained ? CountTo(value) : Show(value); }

    double Shown() const { return m_shown; }
    double Target() const { return m_target; }
    bool Counting() const { return m_counting; }
    // The number written with this counter's decimals ("93.30"); a value that is not a number reads 0.
    static std::string Number(double value, int decimals);

private:
    void Write(double value);
    void PopGain(double gain);
    double m_shown = 0, m_target = 0;
    bool m_known = false, m_counting = false;
};

namespace GainPop {
// A green badge with the text (e.g. "+50 coins") over the middle of `near` (moved by `offsetY`), drawn
// above the rest of its form: it pops, rises by `rise` and fades over about a second, then goes. `size` is
// the text's font size; all in canvas units.
void Show(Node* near, const std::string& text, float size = 44, float rise = 90, float offsetY = 0);
}  // namespace GainPop

}  // namespace ww
