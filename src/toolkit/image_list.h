// A list of equal-sized images, each possibly at several sizes.
#pragma once

#include <vector>

#include "platform/types.h"
#include "toolkit/component.h"
#include "toolkit/icon.h"

namespace toolkit {

class ImageList : public Component {
 public:
  using Component::Component;

  void add(const platform::Image& image) { images_.push_back({image}); }
  // One image at several sizes, the first the one shown where the system shows one size.
  void add(const std::vector<platform::Image>& sizes) { images_.push_back(sizes); }
  // Removes every image; icons already copied from them keep theirs.
  void clear() { images_.clear(); }
  int count() const { return static_cast<int>(images_.size()); }
  // The first size of image index.
  const platform::Image& image(int index) const { return sizes(index).front(); }
  const std::vector<platform::Image>& sizes(int index) const;
  // Copies image index into the icon object, replacing its previous image.
  void getIcon(int index, Icon& icon) const;

 private:
  std::vector<std::vector<platform::Image>> images_;
};

}  // namespace toolkit
