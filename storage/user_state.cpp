#include "user_state.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace calend {

namespace {

// The folder set for the whole program; read by the recovery writer's thread too.
struct ChosenFolder
{
    std::mutex lock;
    std::filesystem::path folder;
};
ChosenFolder &chosen()
{
    static ChosenFolder chosen;
    return chosen;
}

} // namespace

std::filesystem::path userStateFolder()
{
    {
        const std::lock_guard<std::mutex> held(chosen().lock);
        if (!chosen().folder.empty())
            return chosen().folder;
    }
    return environmentStateFolder();
}

void useUserStateFolder(std::filesystem::path folder)
{
    const std::lock_guard<std::mutex> held(chosen().lock);
    chosen().folder = std::move(folder);
}

std::string hexKey(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace calend
