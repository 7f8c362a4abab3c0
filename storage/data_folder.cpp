/*
 * Builds the paths of the data files from one folder text and runs cleanup and recovery over the
 * same list of names. setExecutableFolder has to come first, since the other members read text_.
 * File names are appended to it directly, so it must end in a separator.
 */
#include "data_folder.h"

#include "settings.h"
#include "temporary_files.h"

#include <system_error>

namespace calend {

namespace {

// The folder's text is UTF-8 (it comes from the executable's path).
std::filesystem::path fromUtf8(const std::string &text)
{
    // A path made from plain char would be read in the platform's narrow encoding, which on
    // Windows need not be UTF-8.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

std::vector<std::string_view> dataFileNames()
{
    std::vector<std::string_view> names{kSettingsFileName};
    for (const StoredPage &page : kStoredPages) {
        // A string_view must not be built from a null pointer.
        if (page.fileName)
            names.emplace_back(page.fileName);
    }
    return names;
}

void DataFolder::setExecutableFolder(const std::string &executableFolder)
{
    text_ = parameterFolder(executableFolder);
}

std::filesystem::path DataFolder::settingsPath() const
{
    return fromUtf8(text_ + kSettingsFileName);
}

std::filesystem::path DataFolder::path(Page page) const
{
    const auto name = pageFileName(page);
    // A page without a file gives an empty path.
    return name ? fromUtf8(text_ + std::string(*name)) : std::filesystem::path();
}

void DataFolder::create() const
{
    // Failure is dropped, so callers cannot tell from here whether the folder exists.
    std::error_code ignored;
    std::filesystem::create_directory(fromUtf8(text_), ignored);
}

void DataFolder::removeStaleTemporaryFiles() const
{
    // The calend:: prefix is needed because the member hides the free function.
    for (const std::string_view name : dataFileNames())
        calend::removeStaleTemporaryFiles(fromUtf8(text_), name);
}

// Results follow dataFileNames(), settings first.
std::vector<InterruptedSave> DataFolder::recoverInterruptedSaves() const
{
    std::vector<InterruptedSave> found;
    for (const std::string_view name : dataFileNames()) {
        for (InterruptedSave &save : calend::recoverInterruptedSaves(fromUtf8(text_), name))
            found.push_back(std::move(save));
    }
    return found;
}

} // namespace calend
