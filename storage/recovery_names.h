// What a page's recovery copy is named: the page's stored name (the name the
// settings file gives it). Copies earlier versions kept under the name of the page's
// control are still found, and a copy that names no page with a document is known
// as such.
#pragma once

#include "settings.h"

#include <optional>
#include <string>

namespace calend {

// "NOTAS", "SITES", "EXEC", "ANOTA": the pages whose documents have copies.
std::string recoveryName(Page page);
// The page a copy named `name` belongs to; none when no page keeps copies by that name.
std::optional<Page> pageOfRecoveryCopy(const std::string &name);

} // namespace calend
