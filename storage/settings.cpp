/*
 * Turns the text cells of a settings table into usable values and writes a snapshot of the
 * program's state back into the same cells. Readers and the writer share one set of fixed cell
 * addresses, so a value is found again only while both use the same address. Numbers are checked
 * when read, not when stored: a value out of range goes into the table as it is and is replaced by
 * a default at the next read. The text font's size and name come out raw, with separate functions
 * to correct them.
 */
#include "settings.h"

#include "platform.h"
#include "text_routines.h"

#include <string>

namespace calend {

namespace {

// The cells the program owns, as (column, row).
struct CellAddress
{
    int col;
    int row;
};
// Column comes first: kCalendarFont{0, 1} is column 0 of row 1. Changing an address loses the
// value in tables already stored.
constexpr CellAddress kTop{0, 0};
constexpr CellAddress kLeft{1, 0};
constexpr CellAddress kWidth{2, 0};
constexpr CellAddress kHeight{3, 0};
constexpr CellAddress kPage{4, 0};
constexpr CellAddress kCalendarFont{0, 1};
constexpr CellAddress kTextFontSize{1, 1};
constexpr CellAddress kTextFontName{2, 1};
constexpr CellAddress kAutorun{0, 2};
constexpr CellAddress kMinimize{1, 2};

constexpr std::size_t kMaxFontNameLength = 31;

std::string_view at(const CellTable &settings, CellAddress cell)
{
    return settings.cell(cell.col, cell.row);
}

void put(CellTable &settings, CellAddress cell, std::string_view text)
{
    settings.setCell(cell.col, cell.row, text);
}

bool endsWithSeparator(const std::string &folder)
{
    // The empty check must come first, since back() on an empty string is undefined.
    return !folder.empty() && platform::isSeparator(folder.back());
}

} // namespace

// The result ends in a separator, so a file name can be appended directly. On Windows "C:\App" and
// "C:\App\" both give "C:\App\CALEND\", and an empty folder gives the relative "CALEND\".
std::string parameterFolder(const std::string &executableFolder)
{
    std::string folder = executableFolder;
    // An empty folder means the current one, not the file system's root.
    if (!folder.empty() && !endsWithSeparator(folder))
        folder += platform::nativeSeparator();
    folder += "CALEND";
    folder += platform::nativeSeparator();
    return folder;
}

StoredGeometry readGeometry(const CellTable &settings)
{
    StoredGeometry geometry{};
    geometry.top = VALOR_INTEIRO(at(settings, kTop));
    if (geometry.top < 10)
        geometry.top = 10;
    geometry.left = VALOR_INTEIRO(at(settings, kLeft));
    if (geometry.left < 10)
        geometry.left = 10;
    // 261 and 319 are the values the window has always fallen back to.
    geometry.width = VALOR_INTEIRO(at(settings, kWidth));
    // The limit and the fallback differ: 260 is kept, while 259 becomes 261.
    if (geometry.width < 260)
        geometry.width = 261;
    geometry.height = VALOR_INTEIRO(at(settings, kHeight));
    if (geometry.height < 20)
        geometry.height = 319;
    return geometry;
}

// Takes the table non-const because an empty cell is filled with "S", so a missing choice counts
// as on and stays in the table.
bool readAutorun(CellTable &settings)
{
    if (at(settings, kAutorun).empty())
        put(settings, kAutorun, "S");
    return at(settings, kAutorun) == "S";
}

bool readMinimize(const CellTable &settings)
{
    return at(settings, kMinimize) == "S";
}

Page readPage(const CellTable &settings)
{
    const std::string_view name = at(settings, kPage);
    for (const StoredPage &stored : kStoredPages) {
        // A page may have no settings name; the null check keeps it out of the comparison.
        if (stored.settingsName && name == stored.settingsName)
            return stored.page;
    }
    return Page::Calendar;
}

std::int32_t readCalendarFontSize(const CellTable &settings)
{
    const std::int32_t size = VALOR_INTEIRO(at(settings, kCalendarFont));
    // Both ends are allowed: 4 and 14 stay, 3 and 15 become 8.
    return size < 4 || size > 14 ? 8 : size;
}

std::string textFontSizeCell(const CellTable &settings)
{
    return std::string(at(settings, kTextFontSize));
}

std::string textFontNameCell(const CellTable &settings)
{
    return std::string(at(settings, kTextFontName));
}

std::string correctedTextFontSize(const std::string &text)
{
    // Two separate checks on purpose: the second reads the text the first may have replaced.
    std::string size = text;
    // "3" becomes "8" and "20" becomes "12"; text whose value lies from 4 to 18 is returned
    // unchanged.
    if (VALOR_INTEIRO(size) < 4)
        size = "8";
    if (VALOR_INTEIRO(size) > 18)
        size = "12";
    return size;
}

std::string fontNameForUse(const std::string &name)
{
    return name.substr(0, kMaxFontNameLength);
}

const char *storedPageName(std::optional<Page> page)
{
    // No page, or one without a settings name, is stored under the calendar's name, which matches
    // readPage's fallback.
    const char *name = page ? storedPage(*page).settingsName : nullptr;
    return name ? name : storedPage(Page::Calendar).settingsName;
}

void storeSettings(CellTable &settings, const SettingsSnapshot &snapshot)
{
    // With an unknown position the cells keep the top and left they already had.
    if (snapshot.positionKnown) {
        put(settings, kTop, std::to_string(snapshot.top));
        put(settings, kLeft, std::to_string(snapshot.left));
    }
    put(settings, kWidth, std::to_string(snapshot.width));
    put(settings, kHeight, std::to_string(snapshot.height));
    put(settings, kPage, storedPageName(snapshot.activePage));
    put(settings, kCalendarFont, std::to_string(snapshot.calendarFontSize));
    put(settings, kTextFontSize, snapshot.textFontSize);
    put(settings, kTextFontName, snapshot.textFontName);
    put(settings, kAutorun, snapshot.autorun ? "S" : "N");
    put(settings, kMinimize, snapshot.minimize ? "S" : "N");
}

} // namespace calend
