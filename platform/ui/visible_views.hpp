#pragma once
// What the table and the collection view share about the views they show: taking views out of the
// visible set for reuse.
#include <functional>

namespace nw {

// Takes the entries of `visible` (key to view) that `drop` picks out of the set and hands each to
// `recycle`, in key order. After each, `stop` (when given) may end the walk, for a recycle that
// reloaded the whole view: the answer is then false.
template <class Map, class Drop, class Recycle>
bool recycleVisibleWhere(Map& visible, Drop drop, Recycle recycle, const std::function<bool()>& stop = {})
{
    for (auto it = visible.begin(); it != visible.end();) {
        if (!drop(it->first)) {
            ++it;
            continue;
        }
        auto key = it->first;
        auto view = it->second;
        it = visible.erase(it);
        recycle(key, view);
        if (stop && stop()) return false;
    }
    return true;
}

}  // namespace nw
