/*
 * Keeps a list of toggles in which switching one on switches the others off. Toggles are held as
 * plain pointers without duplicates, and the operations that call into toggles walk a copy of the
 * list.
 */
#include "uikit/ToggleGroup.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "uikit/Toggle.h"

namespace ww {

void ToggleGroup::Reflect(Reflector& r) {
    r.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::OnDestroy() {
    // SetGroup runs toggle code that may come back to Unregister, so the member list is emptied
    // first and the copy is walked.
    auto toggles = m_toggles;
    m_toggles.clear();
    for (Toggle* t : toggles)
        t->SetGroup(nullptr);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(m_toggles.begin(), m_toggles.end(), t) == m_toggles.end()) m_toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), t), m_toggles.end());
}

void ToggleGroup::NotifyOn(Toggle* on) {
    auto toggles = m_toggles;  // events may change the group
    for (Toggle* t : toggles)
        if (t != on && t->isOn) t->SetIsOn(false);
}

bool ToggleGroup::AnyOn() const {
    return FirstOn() != nullptr;
}

// With several toggles on, the one registered earliest is returned.
Toggle* ToggleGroup::FirstOn() const {
    for (Toggle* t : m_toggles)
        if (t->isOn) return t;
    return nullptr;
}

}  // namespace ww
