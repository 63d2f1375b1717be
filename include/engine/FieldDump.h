// Component fields and whole object trees as JSON text, for the bot's dump and for saving built trees.
#pragma once

#include <string>

namespace ww {

class Component;
class Node;

// The component's reflected fields as a JSON object, e.g. {"force":3.5,"target":"Level/Fan"}. A
// reference shows the scene path of its object (null when empty). indent < 0 writes one line.
std::string DumpFields(Component& component, int indent = -1);

// The tree in the prefab file format. References inside the tree are written as paths below root and
// load again; references outside it are written as "/" + scene path, which the loader refuses.
std::string DumpPrefab(Node& root, int indent = 2);

}  // namespace ww
