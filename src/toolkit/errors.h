// The errors that the toolkit and the run-time raise, with their own texts.
#pragma once

#include <stdexcept>
#include <string>

namespace toolkit {

// Every error the user is shown; the text is the system's own.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutOfMemoryError : public Error {
 public:
  OutOfMemoryError() : Error("Mémoire insuffisante") {}
};

class OutOfResourcesError : public Error {
 public:
  using Error::Error;
};

class RegistryError : public Error {
 public:
  using Error::Error;
};

}  // namespace toolkit
