// A list of equal-sized images.
#pragma once

#include <vector>

#include "platform/types.h"
#include "toolkit/component.h"
#include "toolkit/icon.h"

namespace toolkit {

class ImageList : public Component {
 public:
  using Component::Component;

  void add(const platform::Image& image) { images_.push_back(image); }
  int count() const { return static_cast<int>(images_.size()); }
  const platform::Image& image(int index) const;
  // Copies image index into the icon object, replacing its previous image.
  void getIcon(int index, Icon& icon) const;

 private:
  std::vector<platform::Image> images_;
};

}  // namespace toolkit
