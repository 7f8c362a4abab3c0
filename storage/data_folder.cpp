#include "data_folder.h"

#include "settings.h"
#include "temporary_files.h"

#include <system_error>

namespace calend {

namespace {

// The folder's text is UTF-8 (it comes from the executable's path).
std::filesystem::path fromUtf8(const std::string &text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

const char *dataFileName(DataFile file)
{
    switch (file) {
    case DataFile::Settings:
        return "CALENDARIO_SISTEMA.TXT";
    case DataFile::Sites:
        return "CALENDARIO_SITES.TXT";
    case DataFile::Exec:
        return "CALENDARIO_EXEC.TXT";
    case DataFile::Annotations:
        return "CALENDARIO_ANOTA.TXT";
    case DataFile::Notes:
        return "CALENDARIO_NOTAS.TXT";
    }
    return "";
}

void DataFolder::setExecutableFolder(const std::string &executableFolder)
{
    text_ = parameterFolder(executableFolder);
}

std::filesystem::path DataFolder::path(DataFile file) const
{
    return fromUtf8(text_ + dataFileName(file));
}

void DataFolder::create() const
{
    std::error_code ignored;
    std::filesystem::create_directory(fromUtf8(text_), ignored);
}

void DataFolder::removeStaleTemporaryFiles() const
{
    for (const DataFile file :
         {DataFile::Settings, DataFile::Sites, DataFile::Exec, DataFile::Annotations, DataFile::Notes})
        calend::removeStaleTemporaryFiles(fromUtf8(text_), dataFileName(file));
}

std::vector<InterruptedSave> DataFolder::recoverInterruptedSaves() const
{
    std::vector<InterruptedSave> found;
    for (const DataFile file :
         {DataFile::Settings, DataFile::Sites, DataFile::Exec, DataFile::Annotations, DataFile::Notes}) {
        for (InterruptedSave &save : calend::recoverInterruptedSaves(fromUtf8(text_), dataFileName(file)))
            found.push_back(std::move(save));
    }
    return found;
}

} // namespace calend
