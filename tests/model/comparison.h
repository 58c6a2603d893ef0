// Holds what the host holds after a step to what the reference model says it
// must hold.
#pragma once

#include "tests/model/plugin_driver.h"
#include "tests/model/reference_model.h"

#include <string>

namespace print_model {

// "" when everything held; else the first thing that did not.
std::string Compare(const Expected &expected, const Observed &observed);

} // namespace print_model
