#include "safe_file.h"

#include <system_error>

namespace calend {

bool isRegularFile(const std::filesystem::path &file)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

} // namespace calend
