#pragma once
// Interface files are replaced by code: a builder registered under the file's name makes the
// top-level objects with their outlets, tags, texts and actions set; loading runs the builder and
// then awakeFromNib on every view it made (parents before children). Controllers whose nibName is
// registered take the first top-level view as their view.
//
// Classes looked up by name (`NSClassFromString`) are registered the same way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIView;
class UIResponder;

namespace nw {

using NibBuilder = std::function<std::vector<std::shared_ptr<UIView>>(const std::shared_ptr<void>& owner)>;

void registerNib(const std::string& name, NibBuilder builder);
bool nibExists(const std::string& name);
// Empty when no builder has that name.
std::vector<std::shared_ptr<UIView>> loadNibNamed(const std::string& name, const std::shared_ptr<void>& owner);

using ClassFactory = std::function<std::shared_ptr<UIResponder>()>;
void registerClass(const std::string& name, ClassFactory factory);
// A new object of the named class, or null when there is no such class.
std::shared_ptr<UIResponder> makeObjectOfClass(const std::string& name);
bool classExists(const std::string& name);

}  // namespace nw
