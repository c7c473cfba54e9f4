// The letter that Alt picks a control by: the character after the first single "&" of its
// caption ("&&" shows one "&"), compared without regard to case.
#pragma once

#include <string>

namespace toolkit {

// The caption's marked character in the form keys are compared in; 0 when none is marked.
char32_t captionMnemonic(const std::string& caption);

// The key as it is compared with a caption's mark: letters in their capital form.
char32_t foldKey(char32_t key);

}  // namespace toolkit
