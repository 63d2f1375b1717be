// The body's state as JSON text, through the same writer that dumps component fields.
#include "engine/physics/RigidBody.h"
#include "prefab/JsonWriter.h"

namespace ww {

std::string RigidBody::StateJson() const {
    JsonWriter writer([](const HandleBase&, ComponentResolver) { return JsonWriter::Json(); });
    WriteState(writer);
    return writer.Result().dump(-1, ' ', false, JsonWriter::Json::error_handler_t::replace);
}

}  // namespace ww
