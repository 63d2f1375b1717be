/*
 * Adds one to a count in the shared data node store, plays a sound and removes the object; the
 * flag is set before all of this, so a second collider entering changes nothing.
 */
#include "level/mechanisms/ExtDollar.h"

#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/DataNodeStore.h"
#include "player/StoredValues.h"

namespace ww {

void ExtDollar::OnTriggerEnter(Collider*) {
    if (m_collected) return;
    m_collected = true;
    if (DataNodeStore* nodes = ServiceHub::DataNode()) nodes->SetInt(CountKey, StoredValues::AddCount(nodes->GetInt(CountKey, 0), 1));
    if (SoundService* s = ServiceHub::Sound()) SoundExtension::PlayEffect(*s, "coins.wav");
    GetNode()->SetActive(false);
    GetEngine().Destroy(GetNode());
}

}  // namespace ww
