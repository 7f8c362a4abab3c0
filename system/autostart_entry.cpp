/*
 * Binds one entry name and executable path to the autostart functions, so holders of an
 * AutostartEntry need neither. Each call is handed straight on and no result is kept, so present()
 * asks again every time instead of remembering the last write().
 */
#include "autostart_entry.h"

#include "system/autostart.h"

#include <utility>

namespace calend {

namespace {

class SessionAutostart final : public AutostartEntry
{
public:
    SessionAutostart(std::string name, std::filesystem::path executable)
        : name_(std::move(name)), executable_(std::move(executable))
    {}

    std::string write() override { return registerAutostart(name_, executable_); }
    std::string remove() override { return APAGA_AUTORUN(name_); }
    bool present() override { return autostartEntryPresent(name_, executable_); }

private:
    std::string name_;
    std::filesystem::path executable_;
};

} // namespace

std::shared_ptr<AutostartEntry> sessionAutostart(std::string name, std::filesystem::path executable)
{
    return std::make_shared<SessionAutostart>(std::move(name), std::move(executable));
}

} // namespace calend
