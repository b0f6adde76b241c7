#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A required reference is missing, or a reference is used after its target was destroyed.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument outside the values an operation accepts.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An operation the data it was given does not support.
class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene file that cannot be built: names the file, the object and the field.
class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
