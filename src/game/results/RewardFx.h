// Small celebrations shared by the result screens: a pop of a node's scale, coins that fly from one place
// on a screen to another (the coin counter), and a slow endless turn for rays behind a prize.
#pragma once

namespace ww {

class Node;

namespace RewardFx {

// Scales the node up to `peak` and back to 1 over 0.3 s.
void Pop(Node* node, float peak);
// `count` coin images leave `from` one after another and land on `to`; each goes when it lands. Drawn
// above everything else of `form` (they are its last children). Nothing happens when a node is missing.
void FlyCoins(Node* form, Node* from, Node* to, int count);
// Turns the node about z without end, one turn in `seconds`.
void Turn(Node* node, float seconds);

}  // namespace RewardFx
}  // namespace ww
