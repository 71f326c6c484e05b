/*
 * Keeps the registered request layer in one mutex-guarded slot and returns shared ownership, so a
 * caller's layer outlives a later replacement.
 */
#include "foundation/models/request_layer.hpp"

#include <mutex>

namespace nw {

namespace {
std::mutex& layerMutex()
{
    static std::mutex mutex;
    return mutex;
}
// Hold layerMutex while using this reference.
std::shared_ptr<RequestLayer>& layerSlot()
{
    static std::shared_ptr<RequestLayer> layer;
    return layer;
}
}  // namespace

std::shared_ptr<RequestLayer> requestLayer()
{
    std::lock_guard lock(layerMutex());
    return layerSlot();
}

void setRequestLayer(std::shared_ptr<RequestLayer> layer)
{
    std::lock_guard lock(layerMutex());
    layerSlot() = std::move(layer);
}

}  // namespace nw
