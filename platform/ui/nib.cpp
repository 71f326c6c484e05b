/*
 * Keeps two tables keyed by name, one of nib builders and one of class factories. Each is a
 * function-local static made on first use, so code that registers during static initialisation
 * finds its table ready. Registering a name again replaces the earlier entry.
 */
#include "platform/ui/nib.hpp"

#include <functional>
#include <map>

#include "platform/ui/view.hpp"

namespace nw {
namespace {

std::map<std::string, NibBuilder>& nibs()
{
    static std::map<std::string, NibBuilder> map;
    return map;
}

std::map<std::string, ClassFactory>& classes()
{
    static std::map<std::string, ClassFactory> map;
    return map;
}

void awake(UIView& view)
{
    view.awakeFromNib();
    // Copied after the view has awoken: subviews it added are awoken too, and a child that changes
    // the list does not upset the loop.
    auto children = view.subviews();
    for (auto& child : children) awake(*child);
}

}  // namespace

void registerNib(const std::string& name, NibBuilder builder) { nibs()[name] = std::move(builder); }

bool nibExists(const std::string& name) { return nibs().count(name) != 0; }

std::vector<std::shared_ptr<UIView>> loadNibNamed(const std::string& name, const std::shared_ptr<void>& owner)
{
    auto it = nibs().find(name);
    if (it == nibs().end()) return {};
    auto objects = it->second(owner);
    for (auto& view : objects)
        if (view) awake(*view);
    return objects;
}

void registerClass(const std::string& name, ClassFactory factory) { classes()[name] = std::move(factory); }

std::shared_ptr<UIResponder> makeObjectOfClass(const std::string& name)
{
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second();
}

bool classExists(const std::string& name) { return classes().count(name) != 0; }

}  // namespace nw
