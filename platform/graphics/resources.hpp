#pragma once
// The app's own files: pictures by name and the other bundled files (GIFs, property lists, the
// emoji list) by name and type. They live in one folder, the resources root: the artwork the build
// generates, or the folder in NEARWELL_RESOURCES for a run.
//
// Picture names are written as the client writes them: with or without "@1x", "@2x", "@3x" and
// ".png", blanks included, and with ".bundle/" folders in front. A name that leads out of the root
// (absolute, or with a ".." part) finds nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class UIImage;

namespace nw {

// The build's artwork folder, the root when NEARWELL_RESOURCES names none.
std::filesystem::path defaultResourcesRoot();

class Resources {
public:
    static Resources& shared();

    void setRoot(const std::filesystem::path& root);
    std::filesystem::path root() const;

    // The picture of that name (the best scale for the screen first), kept for later calls; none
    // when there is no such picture. A large picture (a launch or guide page, kLargePictureBytes
    // decoded and more) is kept only while something holds it, and decoded again when asked for
    // after that.
    std::shared_ptr<UIImage> imageNamed(const std::string& name);
    static constexpr std::size_t kLargePictureBytes = 1 << 20;
    // The file `name` + "." + `type` (type may be empty, or already part of the name), in
    // `directory` when given.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                         const std::string& directory = {}) const;
    // The bytes of such a file.
    std::optional<std::string> dataForResource(const std::string& name, const std::string& type) const;
    void clearCache();

private:
    Resources();
    std::optional<std::filesystem::path> resolve(const std::string& relative) const;

    mutable std::mutex mutex_;
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<UIImage>> cache_;
    std::map<std::string, std::weak_ptr<UIImage>> large_;
};

}  // namespace nw
