// Table files on Windows: the same bytes as everywhere else, and input/output
// failures numbered as Windows numbers them.
#include "check.h"
#include "storage/cell_table.h"
#include "storage/errors.h"
#include "storage/table_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// A folder of its own under the temporary folder, removed at the end.
struct Scratch
{
    // The process id keeps test programs that run at the same time apart, but the cases of one
    // process share this path, so one Scratch must be gone before the next is made.
    fs::path folder;
    Scratch()
    {
        folder = fs::temp_directory_path() / ("calend-win-" + std::to_string(GetCurrentProcessId()));
        // Clears what an earlier process with the same id may have left: the cases count the
        // entries here and rely on starting from none.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Scratch()
    {
        // With an error_code, remove_all doesn't throw on a file system failure; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Binary mode keeps the CR LF pairs as they are on disk; text mode would read them as a bare LF
// and the byte comparisons would fail. A file that can't be opened gives an empty string.
std::string contents(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode again, or "\r\n" would be written as "\r\r\n". The stream closes on return, so this
// process no longer holds the file when the table code opens it.
void putContents(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts the direct entries, folders included, so a temporary file left beside a table shows up as
// one too many. The empty braces stand for the end iterator.
int entryCount(const fs::path &folder)
{
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

// The message of the storage error `action` throws, or "" when it throws none.
template <typename Action> std::string errorOf(Action &&action)
{
    try {
        // Other exception types pass through to the caller, so a failure of another kind isn't
        // mistaken for a storage error.
        action();
    } catch (const calend::Error &e) {
        return e.what();
    }
    return "";
}

// Another program's handle on the file, shared with nobody.
struct ExclusiveHandle
{
    HANDLE handle;
    // Share mode 0 makes later opens for reading, writing or deleting fail with a sharing
    // violation until the handle is closed. OPEN_EXISTING doesn't create the file, so it has to be
    // there first.
    explicit ExclusiveHandle(const fs::path &file)
        : handle(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~ExclusiveHandle()
    {
        // CreateFileW signals failure with INVALID_HANDLE_VALUE, not with a null handle.
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    // A copy would close the same handle a second time.
    ExclusiveHandle(const ExclusiveHandle &) = delete;
    ExclusiveHandle &operator=(const ExclusiveHandle &) = delete;
};

// The sites list as the program keeps it: a heading row, "Título" in Windows-1252.
calend::CellTable sitesGrid()
{
    // Cells are addressed column first, then row. Cell (0, 2) is left unset on purpose, to cover
    // an empty field in front of a filled one.
    calend::CellTable grid(2, 3, 1);
    grid.setCell(0, 0, "T\xEDtulo");
    grid.setCell(1, 0, "Sites");
    grid.setCell(0, 1, "Agenda");
    grid.setCell(1, 1, "agenda.xls");
    grid.setCell(1, 2, "C:\\Dados\\notas.txt");
    return grid;
}

// The column count, the row count, then one line per row with the byte A6 after every cell, the
// last one included. The literal is split after some of the A6 bytes because a following "a" or
// "C" is a hexadecimal digit and would be read as part of the escape.
const std::string kSitesBytes = "2\r\n"
                                "3\r\n"
                                "T\xEDtulo\xA6Sites\xA6\r\n"
                                "Agenda\xA6"
                                "agenda.xls\xA6\r\n"
                                "\xA6"
                                "C:\\Dados\\notas.txt\xA6\r\n";

void writesTheSameBytesAsLinux(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_SITES.TXT";
    calend::GRA_TABELA(sitesGrid(), file);
    CHECK_EQ(contents(file), kSitesBytes);
    CHECK(entryCount(scratch.folder) == 1);

    // Starts at 5 by 5, so the checks on the counts show that loading takes the size from the
    // file.
    calend::CellTable read(5, 5, 1);
    calend::LER_TABELA(read, file);
    CHECK(read.colCount() == 2);
    CHECK(read.rowCount() == 3);
    CHECK_EQ(read.cell(0, 0), "T\xEDtulo");
    CHECK_EQ(read.cell(1, 1), "agenda.xls");
    CHECK_EQ(read.cell(0, 2), "");
    CHECK_EQ(read.cell(1, 2), "C:\\Dados\\notas.txt");
}

void replacesAnOldFile(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_EXEC.TXT";
    // Longer than the 10 bytes written next: if the old file were overwritten without being cut,
    // its tail would remain and the comparison would fail.
    putContents(file, "an older and much longer file\r\n\r\n\r\n");
    calend::CellTable grid(1, 1, 0);
    grid.setCell(0, 0, "x");
    calend::GRA_TABELA(grid, file);
    CHECK_EQ(contents(file), "1\r\n1\r\nx\xA6\r\n");
    CHECK(entryCount(scratch.folder) == 1);
}

// Windows file names are UTF-16: a folder name outside the ANSI code page works too.
void wideFileNames(const Scratch &scratch)
{
    // Windows-1252 has the accented letter but not the Cyrillic one, and Windows-1251 the reverse,
    // so converting the path to either would lose a letter.
    const fs::path folder = scratch.folder / L"Calend\u00E1rio \u0416";
    fs::create_directories(folder);
    const fs::path file = folder / "CALENDARIO_ANOTA.TXT";
    calend::GRA_TABELA(sitesGrid(), file);
    CHECK_EQ(contents(file), kSitesBytes);
    calend::CellTable read(1, 1, 0);
    calend::LER_TABELA(read, file);
    CHECK_EQ(read.cell(0, 0), "T\xEDtulo");
}

void missingFileIsNotFound(const Scratch &scratch)
{
    calend::CellTable grid(2, 2, 1);
    const fs::path file = scratch.folder / "MISSING.TXT";
    // The call is made twice: errorOf proves that it throws, since no exception would give "", and
    // the second pass reads the numbers from the exception.
    CHECK_EQ(errorOf([&] { calend::LER_TABELA(grid, file); }), "File not found");
    try {
        calend::LER_TABELA(grid, file);
    } catch (const calend::Error &e) {
        CHECK(e.code() == 2);
        CHECK(e.systemError() == ERROR_FILE_NOT_FOUND);
    }
}

void missingFolderIsAnInvalidName(const Scratch &scratch)
{
    // Here the folder is missing rather than the file, which Windows reports as error 3 instead of
    // 2.
    const fs::path file = scratch.folder / "NO_SUCH_FOLDER" / "CALENDARIO_SITES.TXT";
    CHECK_EQ(errorOf([&] { calend::GRA_TABELA(sitesGrid(), file); }), "Invalid filename");
    try {
        calend::GRA_TABELA(sitesGrid(), file);
    } catch (const calend::Error &e) {
        CHECK(e.code() == 3);
        CHECK(e.systemError() == ERROR_PATH_NOT_FOUND);
    }
    // The failed save must neither create the missing folder nor leave a file in the one above it.
    CHECK(entryCount(scratch.folder) == 0);
}

void fileHeldOpenElsewhere(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_SISTEMA.TXT";
    putContents(file, "1\r\n1\r\nold\xA6\r\n");
    {
        // The inner block limits the handle's life: it has to be closed before the file's contents
        // are read back below.
        ExclusiveHandle other(file);
        CHECK(other.handle != INVALID_HANDLE_VALUE);

        // Differs from the 1 by 1 file in both size and text, so a load that touched the table
        // before failing would be noticed.
        calend::CellTable grid(3, 3, 0);
        grid.setCell(0, 0, "kept");
        CHECK_EQ(errorOf([&] { calend::LER_TABELA(grid, file); }), "I/O error 32");
        CHECK(grid.colCount() == 3);
        CHECK_EQ(grid.cell(0, 0), "kept");

        CHECK_EQ(errorOf([&] { calend::GRA_TABELA(sitesGrid(), file); }), "I/O error 32");
        try {
            calend::GRA_TABELA(sitesGrid(), file);
        } catch (const calend::Error &e) {
            CHECK(e.code() == 32);
            CHECK(e.systemError() == ERROR_SHARING_VIOLATION);
        }
    }
    // The old file is intact and no temporary file stayed behind.
    CHECK_EQ(contents(file), "1\r\n1\r\nold\xA6\r\n");
    CHECK(entryCount(scratch.folder) == 1);
}

void readOnlyFileIsNotReplaced(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_NOTAS.TXT";
    putContents(file, "1\r\n1\r\nold\xA6\r\n");
    CHECK(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK_EQ(errorOf([&] { calend::GRA_TABELA(sitesGrid(), file); }), "File access denied");
    CHECK_EQ(contents(file), "1\r\n1\r\nold\xA6\r\n");
    CHECK(entryCount(scratch.folder) == 1);
    // Reading it is fine.
    calend::CellTable grid(1, 1, 0);
    calend::LER_TABELA(grid, file);
    CHECK_EQ(grid.cell(0, 0), "old");
    // Takes the attribute off again before Scratch removes the folder, as Windows may refuse to
    // delete a read-only file.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

void folderInTheFilesPlace(const Scratch &scratch)
{
    const fs::path folder = scratch.folder / "CALENDARIO_SITES.TXT";
    fs::create_directories(folder);
    calend::CellTable grid(1, 1, 0);
    CHECK_EQ(errorOf([&] { calend::LER_TABELA(grid, folder); }), "File access denied");
    CHECK_EQ(errorOf([&] { calend::GRA_TABELA(grid, folder); }), "File access denied");
    // Neither call may have replaced the folder with a file.
    CHECK(fs::is_directory(folder));
    CHECK(entryCount(scratch.folder) == 1);
}

// Runs one case in a folder of its own.
template <typename Case> void inFolder(const char *name, Case body)
{
    wintest::run(name, [&] {
        // Made inside the lambda, so the folder lasts just as long as the case and the shared path
        // is free for the next one.
        Scratch scratch;
        body(scratch);
    });
}

} // namespace

// A case runs only if it is listed here; what wintest::finish returns becomes the exit code.
int main()
{
    inFolder("writesTheSameBytesAsLinux", writesTheSameBytesAsLinux);
    inFolder("replacesAnOldFile", replacesAnOldFile);
    inFolder("wideFileNames", wideFileNames);
    inFolder("missingFileIsNotFound", missingFileIsNotFound);
    inFolder("missingFolderIsAnInvalidName", missingFolderIsAnInvalidName);
    inFolder("fileHeldOpenElsewhere", fileHeldOpenElsewhere);
    inFolder("readOnlyFileIsNotReplaced", readOnlyFileIsNotReplaced);
    inFolder("folderInTheFilesPlace", folderInTheFilesPlace);
    return wintest::finish();
}
