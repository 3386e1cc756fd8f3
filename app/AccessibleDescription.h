#pragma once

#include "Design.h"

#include <string>

// The description that a screen reader reads when the window of `design` opens, UTF-8. A window
// that takes the focus itself, because none of its controls can (the about dialog), would
// otherwise be read as its title alone: it is described by the texts of its labels and group
// boxes, in the order of the design, which is their order on the window. Any other window is
// read through its focused control, and its description is empty.
std::string AccessibleDescription(const FormDesign &design);
