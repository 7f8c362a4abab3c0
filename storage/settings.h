// The settings table: a 6 x 6 cell table stored as "CALENDARIO_SISTEMA.TXT".
// The program owns ten of its cells; the others are kept as the user typed them.
// This is the mapping between those cells and the values the window applies; the
// window does the applying, in its own order, so a failure stops where it happens.
#pragma once

#include "cell_table.h"
#include "pages.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace calend {

inline constexpr int kSettingsSize = 6;
inline constexpr const char *kSettingsFileName = "CALENDARIO_SISTEMA.TXT";
inline constexpr const char *kDefaultFontName = "MS Sans Serif";

// The parameter folder: the executable's folder (with or without a trailing
// separator) + "CALEND" + the native separator.
std::string parameterFolder(const std::string &executableFolder);

// Window geometry as stored, corrected: top and left below 10 become 10, a width
// below 260 becomes 261, a height below 20 becomes 319. Cells are read in the order
// top, left, width, height; a cell VALOR_INTEIRO rejects throws.
struct StoredGeometry
{
    std::int32_t top;
    std::int32_t left;
    std::int32_t width;
    std::int32_t height;
};
StoredGeometry readGeometry(const CellTable &settings);

// Start with the session: an empty (0, 2) becomes "S" in the table; true when it is "S".
bool readAutorun(CellTable &settings);
// Start minimized: true when (1, 2) is "S".
bool readMinimize(const CellTable &settings);
// "NOTAS", "SITES", "EXEC", "ANOTA" (exact case) name their page; anything else the calendar.
Page readPage(const CellTable &settings);
// Calendar font size from (0, 1): outside 4..14 becomes 8.
std::int32_t readCalendarFontSize(const CellTable &settings);
// The text font size and name cells, as stored.
std::string textFontSizeCell(const CellTable &settings);
std::string textFontNameCell(const CellTable &settings);

// The text font size as applied: a size below 4 becomes "8", then a size above 18
// becomes "12"; anything else stays as typed. Throws when VALOR_INTEIRO rejects the text.
std::string correctedTextFontSize(const std::string &text);
// A font name keeps at most its first 31 characters.
std::string fontNameForUse(const std::string &name);

// What the window holds when the settings are written.
struct SettingsSnapshot
{
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    // False where the window system does not tell a window its place (native
    // Wayland): the stored place is kept rather than overwritten with a guess.
    bool positionKnown = true;
    std::optional<Page> activePage; // none when no page is active
    int calendarFontSize = 8;
    std::string textFontSize;
    std::string textFontName;
    bool autorun = false;
    bool minimize = false;
};

// Writes the owned cells (0,0)..(3,0), (4,0), (0,1), (1,1), (2,1), (0,2), (1,2) and
// nothing else; top (0,0) and left (1,0) only when the position is known. The page name is "CALENDARIO"
// unless the notes, sites, exec or annotations page is active.
void storeSettings(CellTable &settings, const SettingsSnapshot &snapshot);

// The name written into (4, 0) for a page.
const char *storedPageName(std::optional<Page> page);

} // namespace calend
