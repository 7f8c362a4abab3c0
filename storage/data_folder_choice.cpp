#include "data_folder_choice.h"

#include <system_error>

namespace calend {

namespace {

std::filesystem::path fromUtf8(const std::string &text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string toUtf8(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string dataFolderParent(const DataFolderFacts &facts)
{
    if (facts.dataBesideExecutable || facts.executableFolderWritable || facts.userDataFolder.empty())
        return facts.executableFolder;
    return toUtf8(fromUtf8(facts.userDataFolder) / "calendario");
}

std::string dataFolderParentFor(const std::string &executableFolder)
{
    DataFolderFacts facts;
    facts.executableFolder = executableFolder;
    facts.userDataFolder = toUtf8(userDataFolder());
    if (facts.userDataFolder.empty())
        return executableFolder; // nothing to choose: the file system is not even asked

    const std::filesystem::path beside = fromUtf8(executableFolder) / "CALEND";
    std::error_code error;
    facts.dataBesideExecutable = std::filesystem::exists(std::filesystem::symlink_status(beside, error));
    // Trying is the one test that knows read-only mounts, ACLs, immutable folders and root.
    if (!facts.dataBesideExecutable)
        facts.executableFolderWritable = std::filesystem::create_directory(beside, error);

    std::string chosen = dataFolderParent(facts);
    // Made now, as beside the executable, so the one-copy lock keys a folder that is
    // there; a failure is told by the first save.
    if (chosen != executableFolder)
        std::filesystem::create_directories(fromUtf8(chosen) / "CALEND", error);
    return chosen;
}

} // namespace calend
