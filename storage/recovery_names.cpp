/*
 * Turns a page into the name of its recovery copy and such a name, current or earlier, back into
 * its page.
 */
#include "recovery_names.h"

#include <array>
#include <string_view>

namespace calend {

namespace {

struct CopyNames
{
    Page page;
    // What versions before the stored names called the copy.
    std::string_view earlier;
};

// A page without a row here is never the answer of pageOfRecoveryCopy, even for its own stored
// name.
constexpr std::array<CopyNames, 4> kCopyNames = {{
    {Page::Notes, "TS_NOTA"},
    {Page::Sites, "TS_SITE"},
    {Page::Exec, "TS_EXEC"},
    {Page::Annotations, "TS_ANOTA"},
}};

} // namespace

std::string recoveryName(Page page)
{
    return storedPageName(page);
}

std::optional<Page> pageOfRecoveryCopy(const std::string &name)
{
    for (const CopyNames &names : kCopyNames) {
        if (name == storedPageName(names.page) || name == names.earlier)
            return names.page;
    }
    return std::nullopt;
}

} // namespace calend
