#pragma once
// Registering a show screen that opens on a record or on its id.
#include <cstdint>
#include <memory>

#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::posts {

// Registers `Screen` under its class name: made with `initWithModel` from a `Record` handed in
// "model" (recordArgument), otherwise with `initWithId` from "id" (0 when there is none).
template <class Screen, class Record> void registerRecordScreen()
{
    ScreenRegistry::registerScreen(Screen::kClassName, [](const Json& arguments) {
        if (auto record = std::dynamic_pointer_cast<Record>(recordOf(arguments)))
            return std::static_pointer_cast<UIViewController>(Screen::initWithModel(record));
        const std::int64_t id = arguments.is_object() ? nw::integerValue(arguments.value("id", Json())) : 0;
        return std::static_pointer_cast<UIViewController>(Screen::initWithId(id));
    });
}

}  // namespace nw::posts
