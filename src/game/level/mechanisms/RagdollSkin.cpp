/*
 * Swaps a figure's plain body art for skin textures. OnCreate hides the skin nodes and places the
 * head node; SetSkin then turns a table row into six texture requests, each tagged with a part
 * code. As a texture arrives, OnLoadSkinSuccess maps its code to one or two node indexes, and
 * SetTexture builds the sprite, shows the node and hides the plain part beneath. Parts are
 * independent, so they may arrive in any order and a failed one leaves its plain art showing.
 */
#include "level/mechanisms/RagdollSkin.h"

#include <vector>

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/SkinTable.h"
#include "engine/Node.h"
#include "engine/PoseAnimator.h"
#include "engine/Reflect.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"

namespace ww {

void RagdollSkin::Reflect(Reflector& r) {
    size_t n = bodyNodes.size();
    if (r.BeginArray("bodyNodes", n)) {
        // The array has a fixed ten slots, so the index is held below both its size and n.
        for (size_t i = 0; i < bodyNodes.size() && i < n; ++i) {
            r.BeginElement(i);
            r.Ref("", bodyNodes[i]);
            r.EndElement();
        }
        r.EndArray();
    }
    r.Field("isAnim2D", isAnim2D);
}

// Skin nodes start hidden and are switched on one by one in SetTexture, so an undressed node never
// shows.
void RagdollSkin::OnCreate() {
    for (auto& n : bodyNodes)
        if (Node* node = n.Get()) node->SetActive(false);
    Node* head = bodyNodes[Head].Get();
    if (!head) return;
    Transform& t = head->GetTransform();
    Vec3 p = t.LocalPosition();
    if (isAnim2D) {
        p.x = 0.1f;
    } else {
        // The plain head is normally the skin node's parent; a node named "head" in the figure is
        // the fallback.
        SpriteRenderer* headSprite = head->Parent() ? head->Parent()->Get<SpriteRenderer>() : nullptr;
        if (!headSprite)
            if (Node* h = GetNode()->Find("head")) headSprite = h->Get<SpriteRenderer>();
        float height = headSprite ? headSprite->LocalBounds().height : 0;
        // Half the plain head's height down, then 0.19 up: a height of 1 gives -0.31. With no
        // sprite found the height is 0 and y becomes 0.19.
        p.y = height * -0.5f + 0.19f;
    }
    t.SetLocalPosition(p);
}

// An unknown id, or a table that is not there, leaves the figure dressed as it was.
void RagdollSkin::SetSkin(int skinId) {
    DataTableService* tables = ServiceHub::DataTable();
    const DataTable<SkinTable>* table = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    const SkinTable* row = table ? table->GetDataRow(skinId) : nullptr;
    if (!row) return;
    SetSkin(row->HeadTex(), row->BodyTex(), row->ArmTex(), row->ForearmTex(), row->LegTex(), row->ShankTex());
}

void RagdollSkin::SetSkin(const std::string& head, const std::string& body, const std::string& arm,
                          const std::string& forearm, const std::string& leg, const std::string& shank) {
    ResourceService* resources = ServiceHub::Resource();
    if (!resources) return;
    // The order must match PartCode, because the loop below reads names[code - 1]: code 3,
    // ArmPart, takes the arm texture.
    const std::string* names[] = {&head, &body, &arm, &forearm, &leg, &shank};
    Handle<RagdollSkin> self(this);
    for (int code = HeadPart; code <= ShankPart; ++code) {
        resources->LoadTexture(
            PathUtil::GetTexturePath(*names[code - 1]),
            [self](const std::string& asset, std::shared_ptr<Texture> tex, float, const std::any& userData) {
                // The figure may be gone by the time its art arrives.
                RagdollSkin* skin = self.Get();
                // The code travels through the request as std::any and must stay an int; the
                // pointer form of any_cast gives null for another type instead of throwing.
                const int* part = std::any_cast<int>(&userData);
                if (skin && part) skin->OnLoadSkinSuccess(asset, tex, *part);
            },
            [](const std::string& asset, LoadStatus, const std::string& error, const std::any&) {
                if (FrameworkLog* log = ServiceHub::Log())
                    log->Warning("skin texture {0} did not load: {1}", asset, error);
            },
            code);
    }
}

void RagdollSkin::OnLoadSkinSuccess(const std::string&, const std::shared_ptr<Texture>& asset, int partCode) {
    if (!asset) return;
    switch (partCode) {
        case HeadPart: SetTexture(Head, asset); break;
        case BodyPart: SetTexture(Body, asset); break;
        // One arm texture dresses both sides, as do the forearm, leg and shank textures below.
        case ArmPart: SetTexture(Arm, asset); SetTexture(Arm2, asset); break;
        case ForearmPart: SetTexture(Forearm, asset); SetTexture(Forearm2, asset); break;
        case LegPart: SetTexture(Leg, asset); SetTexture(Leg2, asset); break;
        case ShankPart: SetTexture(Shank, asset); SetTexture(Shank2, asset); break;
        default: break;
    }
}

void RagdollSkin::SetTexture(int index, const std::shared_ptr<Texture>& texture) {
    if (index < 0 || index >= static_cast<int>(NodeCount)) return;
    Node* node = bodyNodes[index].Get();
    if (!node) return;
    SpriteRenderer* sprite = node->Get<SpriteRenderer>();
    if (!sprite) return;
    // The head hangs from the middle of one edge, which is why OnCreate places its node
    // separately; the other parts are centred on theirs.
    Vec2 pivot = index == Head ? Vec2{0.5f, 0} : Vec2{0.5f, 0.5f};
    // At 500 pixels per unit, a texture 250 pixels wide is drawn 0.5 units wide.
    sprite->SetSprite(Sprite::Create(texture, pivot, PartPixelsPerUnit));
    node->SetActive(true);
    // The dressed part covers the plain one it sits on; a larger plain head would peek out behind a
    // smaller skin head (a dino's snout, a duck's bill), so the plain art goes.
    if (Node* part = node->Parent())
        if (auto* plain = part->Get<SpriteRenderer>()) plain->SetEnabled(false);
}

// Ids outside 0 to 3 are ignored, as is a figure without an animator. Id 2, for example, plays
// "anim5".
void RagdollSkin::SetAnim(int animId) {
    auto* animator = GetNode()->Get<PoseAnimator>();
    if (!animator || animId < 0 || animId >= static_cast<int>(AnimNames.size())) return;
    animator->Play(AnimNames[animId]);
}

}  // namespace ww
