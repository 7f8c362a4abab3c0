// Where the data folder "CALEND" lives. A copy of the program keeps its data beside
// itself, as it always has; an installed one, whose folder the user cannot write
// (/usr/bin), keeps it in the user's own data folder instead.
#pragma once

#include <filesystem>
#include <string>

namespace calend {

// What the choice depends on. Folders are UTF-8 text.
struct DataFolderFacts
{
    std::string executableFolder;
    // A "CALEND" is there beside the executable already: its data never moves.
    bool dataBesideExecutable = false;
    // A "CALEND" can be made beside the executable.
    bool executableFolderWritable = false;
    // The user's data folder ($XDG_DATA_HOME); empty where the platform keeps the
    // data beside the executable whatever happens (Windows) or names none.
    std::string userDataFolder;
};

// The folder whose "CALEND" holds the data: the executable's folder, unless it holds
// no "CALEND" and cannot take one; then "calendario" in the user's data folder.
std::string dataFolderParent(const DataFolderFacts &facts);

// The same choice for this computer. Makes the "CALEND" folder it chooses: beside
// the executable, to learn whether it can be made; in the user's data folder, with
// its parents.
std::string dataFolderParentFor(const std::string &executableFolder);

// $XDG_DATA_HOME (only an absolute path counts), else ~/.local/share; empty on
// Windows, where the data stays beside the executable.
std::filesystem::path userDataFolder();

} // namespace calend
