/*
 * Builds one JSON object from the framework's live state by asking each service in turn and
 * copying what it reports. Variable stores become objects keyed by variable name, while forms,
 * entities and sounds become arrays in the order their services list them. Nothing is kept between
 * calls, so each dump describes the moment it is made.
 */
#include "FrameworkDump.h"

#include "engine/Node.h"
#include "framework/DataNodeStore.h"
#include "framework/EntityService.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/SoundService.h"
#include "framework/UIService.h"

namespace ww::bot {

using nlohmann::json;

namespace {

json Values(const VariableStore& store) {
    // Starts as an object so that an empty store is written as {} and not as null.
    json out = json::object();
    for (auto& [name, v] : store.All()) {
        // The type picks the accessor, and each result is dereferenced without a test, so a case
        // must call only the accessor of its own type. A variable without a value is written as
        // null, which keeps its name visible in the dump.
        switch (v.Type()) {
            case VariableType::Int:
                out[name] = *v.AsInt();
                break;
            case VariableType::Float:
                out[name] = *v.AsFloat();
                break;
            case VariableType::String:
                out[name] = *v.AsString();
                break;
            case VariableType::Bool:
                out[name] = *v.AsBool();
                break;
            case VariableType::None:
                out[name] = nullptr;
                break;
        }
    }
    return out;
}

}  // namespace

json DumpFramework(Framework& fw) {
    json d;
    ProcedureMachine& proc = fw.GetProcedure();
    d["procedure"] = std::string(proc.CurrentName());
    d["procedureVariables"] = Values(proc.Variables());
    d["dataNodes"] = Values(fw.GetDataNode().Values());

    // Declared as an array so that having no forms gives [] and not null; the entities and sounds
    // below do the same.
    json forms = json::array();
    for (UIForm* f : fw.GetUI().GetAllLoadedUIForms()) {
        json fj;
        fj["serialId"] = f->SerialId();
        fj["asset"] = f->AssetName();
        fj["group"] = f->Group() ? f->Group()->Name() : "";
        // A form without logic reports 0, so 0 here does not prove that the form was given that
        // order.
        fj["sortOrder"] = f->Logic() ? f->Logic()->SortOrder() : 0;
        fj["depthInGroup"] = f->DepthInUIGroup();
        fj["paused"] = f->Paused();
        fj["covered"] = f->Covered();
        forms.push_back(std::move(fj));
    }
    d["uiForms"] = std::move(forms);

    json entities = json::array();
    for (Entity* e : fw.GetEntity().GetAllLoadedEntities()) {
        json ej;
        ej["id"] = e->Id();
        ej["asset"] = e->AssetName();
        ej["group"] = e->GroupName();
        // The key is left out for an entity without a node, so readers must not expect it.
        if (Node* g = e->GetNode()) ej["path"] = g->Path();
        entities.push_back(std::move(ej));
    }
    d["entities"] = std::move(entities);

    json sounds = json::array();
    for (const PlayingSound& s : fw.GetSound().GetPlayingSounds()) {
        // A braced list of pairs that each start with a string becomes a JSON object, so every
        // sound is one object with four keys.
        sounds.push_back(
            {{"serialId", s.serialId}, {"asset", s.assetName}, {"group", s.groupName}, {"loop", s.loop}});
    }
    d["sounds"] = std::move(sounds);
    return d;
}

}  // namespace ww::bot
