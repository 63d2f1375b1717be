// One skin in the skin shop: its figure, its title (price, how to get it, or worn / owned), a progress bar
// for skins earned by videos or passed levels, and a check mark on the worn skin. A press calls the
// shop back with the item and the skin id.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace ww {

class Image;
class Node;
class RawImage;
class RichText;
class SkinTable;
class Slider;

class SkinItem : public Component {
    WW_COMPONENT(SkinItem)
public:
    using ClickCallback = std::function<void(SkinItem* sender, int skinId)>;

    // Designer fields.
    Handle<RichText> titleText;
    Handle<Slider> missionProgressBar;  // with a text label below it
    Handle<Node> checkMark;
    std::vector<std::string> itemBgs;  // background sprite per page
    Handle<Image> itemBg;              // where the page's background goes; the item's own image when unset
    Handle<RawImage> previewImg;
    std::vector<std::string> titleHexColors = {"#95542D", "#0B8B71", "#9F2556"};

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnDestroy() override;

    // watched and passed are the player's watched videos and passed sub levels, shown on the progress
    // bars of unowned video and level skins.
    void SetData(const SkinTable& row, bool owned, ClickCallback onClick, int page, int watched, int passed);
    void SetTitle(const std::string& text);
    void SetPreview(int skinId);
    void SetMissionProgress(int current, int max);
    bool Selected() const;
    void SetSelected(bool selected);
    void OnSkinItemClick();

    int SkinId() const { return m_skinId; }
    int WayForGet() const { return m_wayForGet; }
    int ExtParm() const { return m_extParm; }
    bool Owned() const { return m_owned; }
    int PageIndex() const { return m_pageIndex; }

    // The figure shown for a skin: the icon beside its head texture ("Skins/chef/head.png" gives
    // "GameRes/Textures/Skins/chef/icon.png"); empty when the row names no folder.
    static std::string PreviewPath(const SkinTable& row);

private:
    int m_skinId = 0, m_wayForGet = 0, m_extParm = 0, m_pageIndex = 0;
    bool m_owned = false;
    ClickCallback m_onSkinItemClik;
    uint64_t m_previewLoad = 0;
};

}  // namespace ww
