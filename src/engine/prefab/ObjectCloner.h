// Copies a live object tree: structure first, then every component's fields through the writer and reader
// reflectors, with references into the copied tree sent to the copies.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ww {

class Component;
class Engine;
class Node;
class Object;

class ObjectCloner {
public:
    explicit ObjectCloner(Engine& engine) : m_engine(engine) {}

    // A detached copy; components of unregistered types are left out and reported in errors.
    std::unique_ptr<Node> Clone(Node& original, std::vector<std::string>& errors);

private:
    std::unique_ptr<Node> CopyStructure(Node& src, std::vector<std::string>& errors);
    void CopyFields(Component& src, Component& dst, std::vector<std::string>& errors);

    Engine& m_engine;
    std::unordered_map<const Object*, Object*> m_copies;  // original -> copy, objects and components
    std::vector<std::pair<Component*, Component*>> m_components;
};

}  // namespace ww
