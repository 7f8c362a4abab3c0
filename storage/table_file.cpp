#include "table_file.h"

#include "errors.h"
#include "safe_file.h"
#include "text_routines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace calend {

namespace {

constexpr std::size_t kMaxCountLength = 32;
// Some editors start a file with the UTF-8 byte-order mark; the program never writes one.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A signed 32-bit number: optional sign, then decimal digits, or hexadecimal ones
// after "$", "x", "X", "0x" or "0X". Anything else, or a value out of range, is none.
std::optional<std::int32_t> parseCount(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    int base = 10;
    if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        token.remove_prefix(2);
    } else if (!token.empty() && (token[0] == '$' || token[0] == 'x' || token[0] == 'X')) {
        base = 16;
        token.remove_prefix(1);
    }
    if (token.empty())
        return std::nullopt;

    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : token) {
        const int digit = hexDigitValue(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

// The first fields of a line: the bytes of the line that hold them (each followed by its
// separator, the last one's perhaps missing) and their count.
struct LineFields
{
    std::string_view bytes;
    int count = 0;
};

// The first CR or Ctrl-Z in [at, end), or null: the two bytes a line of a table file
// needs care for. One look at each byte, sixteen at a time where the processor can.
const char *firstCrOrEnd(const char *at, const char *end)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i endOfFile = _mm_set1_epi8(kEndOfFileByte);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, endOfFile))));
        if (found != 0)
            return at + std::countr_zero(found);
    }
#endif
    for (; at < end; ++at) {
        if (*at == '\r' || *at == kEndOfFileByte)
            return at;
    }
    return nullptr;
}

// Walks the bytes of a table file, which end at the first Ctrl-Z. The Ctrl-Z is found
// on the way, in the line or count that holds it, which spares a search of the whole file.
class TableReader
{
public:
    explicit TableReader(std::string_view bytes) : whole_(withoutByteOrderMark(bytes)), data_(whole_) {}

    bool atEnd() const { return pos_ >= data_.size(); }

    // The next count, which is 0 at the end of the data; then skips the rest of its line.
    std::optional<std::int32_t> readCount()
    {
        while (!atEnd() && isBlank(data_[pos_])) {
            if (data_[pos_] == kEndOfFileByte)
                endAt(pos_);
            else
                ++pos_;
        }
        if (atEnd())
            return 0;
        const std::size_t start = pos_;
        while (!atEnd() && !isBlank(data_[pos_]) && pos_ - start < kMaxCountLength)
            ++pos_;
        const std::string_view token = data_.substr(start, pos_ - start);
        skipLine();
        return parseCount(token);
    }

    // The plain case of a line, in one pass over its bytes: the first `cols` fields of the
    // next line when it ends in LF or CR LF (or the data ends) and holds no other CR, no
    // Ctrl-Z and no "#" standing for separators. Otherwise false, with nothing read: the
    // line needs readLine.
    bool readPlainFields(int cols, LineFields &fields)
    {
        const char *begin = data_.data() + pos_;
        const char *end = data_.data() + data_.size();
        const char *at = begin;
        const char *control = nullptr; // the first LF, CR or Ctrl-Z
        const char *fieldsEnd = begin;
        int separators = 0;
#ifdef __SSE2__
        const __m128i separator = _mm_set1_epi8(kSeparatorByte);
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i endOfFile = _mm_set1_epi8(kEndOfFileByte);
        for (; end - at >= 16; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
            auto separatorBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separator)));
            const auto controlBits = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, lf),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, endOfFile)))));
            if (controlBits != 0)
                separatorBits &= (controlBits & (~controlBits + 1)) - 1; // those before the control byte
            for (; separatorBits != 0 && separators < cols; separatorBits &= separatorBits - 1) {
                ++separators;
                fieldsEnd = at + std::countr_zero(separatorBits) + 1;
            }
            if (controlBits != 0) {
                control = at + std::countr_zero(controlBits);
                break;
            }
        }
#endif
        for (; control == nullptr && at < end; ++at) {
            const char c = *at;
            if (c == '\n' || c == '\r' || c == kEndOfFileByte)
                control = at;
            else if (c == kSeparatorByte && separators < cols)
                fieldsEnd = at + (++separators, 1);
        }

        const char *lineEnd = end;
        std::size_t next = data_.size();
        if (control != nullptr) {
            if (*control == '\n')
                next = static_cast<std::size_t>(control + 1 - data_.data());
            else if (*control == '\r' && control + 1 < end && control[1] == '\n')
                next = static_cast<std::size_t>(control + 2 - data_.data());
            else
                return false;
            lineEnd = control;
        }
        const std::string_view line(begin, static_cast<std::size_t>(lineEnd - begin));
        if (separators == cols)
            noteLeftOver(std::string_view(fieldsEnd, static_cast<std::size_t>(lineEnd - fieldsEnd)));
        int count = separators;
        if (separators < cols && fieldsEnd < lineEnd) {
            ++count; // the last field, without its separator
            fieldsEnd = lineEnd;
        }
        // Only a line without separators can be one of "#"s.
        if (separators == 0 && line.find('#') != std::string_view::npos)
            return false;
        if (line.empty() || (static_cast<unsigned char>(line.front()) <= 32 && trimBlanks(line).empty()))
            fields = {};
        else
            fields = {std::string_view(begin, static_cast<std::size_t>(fieldsEnd - begin)), count};
        pos_ = next;
        lastLineEnded_ = control != nullptr;
        return true;
    }

    // The next line without its CR bytes; `scratch` holds it when CRs had to be taken out.
    std::string_view readLine(std::string &scratch)
    {
        const std::size_t start = pos_;
        std::string_view line = data_.substr(pos_);
        const void *lf = std::memchr(line.data(), '\n', line.size());
        if (lf != nullptr)
            line = line.substr(0, static_cast<std::size_t>(static_cast<const char *>(lf) - line.data()));
        pos_ += line.size() + (lf != nullptr ? 1 : 0);
        lastLineEnded_ = lf != nullptr;

        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const char *lineEnd = line.data() + line.size();
        const char *special = firstCrOrEnd(line.data(), lineEnd);
        if (special == nullptr)
            return line;
        if (const void *stop =
                std::memchr(special, kEndOfFileByte, static_cast<std::size_t>(lineEnd - special))) {
            line = line.substr(0, static_cast<std::size_t>(static_cast<const char *>(stop) - line.data()));
            endAt(start + line.size());
        }
        if (std::memchr(line.data(), '\r', line.size()) != nullptr) {
            loneCarriageReturns_ = true;
            scratch.clear();
            for (char c : line) {
                if (c != '\r')
                    scratch += c;
            }
            line = scratch;
        }
        return line;
    }

    // Whether the last line read ended in a line break (a line cut short does not).
    bool lastLineEnded() const
    {
        return lastLineEnded_;
    }
    bool loneCarriageReturns() const
    {
        return loneCarriageReturns_;
    }
    // Text the reading did not take: noted on the way, or anything visible after where it stopped
    // (lines past the last row, or past a Ctrl-Z).
    bool textLeftOver() const
    {
        return textLeftOver_ || hasVisibleText(whole_.substr(std::min(pos_, whole_.size())));
    }

    // Text the table does not take: fields past the column count, text after a count.
    void noteLeftOver(std::string_view rest)
    {
        if (!textLeftOver_ && hasVisibleText(rest))
            textLeftOver_ = true;
    }

private:
    static bool hasVisibleText(std::string_view bytes)
    {
        return std::any_of(bytes.begin(), bytes.end(),
                           [](char c) { return !isBlank(c) && c != kEndOfFileByte; });
    }

    // The rest of a count's line is not read: text there is left over.
    void skipLine()
    {
        const std::size_t lf = data_.find('\n', pos_);
        const std::size_t lineEnd = lf == std::string_view::npos ? data_.size() : lf;
        const std::size_t stop = data_.substr(0, lineEnd).find(kEndOfFileByte, pos_);
        noteLeftOver(data_.substr(pos_, (stop != std::string_view::npos ? stop : lineEnd) - pos_));
        if (stop != std::string_view::npos)
            endAt(stop);
        pos_ = lf == std::string_view::npos || stop != std::string_view::npos ? data_.size() : lf + 1;
    }

    // The data ends here, at a Ctrl-Z.
    void endAt(std::size_t end)
    {
        data_ = data_.substr(0, end);
        pos_ = std::min(pos_, end);
    }

    std::string_view whole_; // all the bytes, past a Ctrl-Z too
    std::string_view data_;  // the bytes up to the first Ctrl-Z found so far
    std::size_t pos_ = 0;
    bool lastLineEnded_ = true;
    bool loneCarriageReturns_ = false;
    bool textLeftOver_ = false;
};

[[noreturn]] void throwInvalidNumber()
{
    throw Error(kInvalidNumericInput, FileStage::Read);
}

// Rows written with "#" between cells and no separator byte are read as separated rows.
std::string_view withHashesAsSeparators(std::string_view line, std::string &scratch)
{
    if (line.find('#') == std::string_view::npos || line.find(kSeparatorByte) != std::string_view::npos)
        return line;
    std::string replaced = TROCA_TEXTO(line, "#", kSeparator);
    scratch = std::move(replaced);
    return scratch;
}

// The first `cols` fields SEPARA_CAMPOS gives for the line: the bytes that hold them
// and their count. A line of blanks holds no field.
LineFields shownFields(std::string_view line, int cols)
{
    // Most lines start with a visible character, which spares the blank check.
    if (line.empty() || (static_cast<unsigned char>(line.front()) <= 32 && trimBlanks(line).empty()))
        return {};
    const char *begin = line.data();
    const char *end = begin + line.size();
    const char *at = begin;
    int count = 0;
    while (count < cols && at < end) {
        ++count;
        const void *found = std::memchr(at, kSeparatorByte, static_cast<std::size_t>(end - at));
        at = found != nullptr ? static_cast<const char *>(found) + 1 : end;
    }
    return {line.substr(0, static_cast<std::size_t>(at - begin)), count};
}

} // namespace

bool fitsTableFile(int cols, int rows)
{
    return cols <= kMaxTableColumns && rows <= kMaxTableRows;
}

std::string formatTable(const CellTable &grid)
{
    // The reader refuses such counts, so such a file would lose the whole table.
    if (!fitsTableFile(grid.colCount(), grid.rowCount()))
        throw Error(kInvalidNumericInput, FileStage::Write);
    const std::string cols = std::to_string(grid.colCount());
    const std::string rows = std::to_string(grid.rowCount());
    const auto colCount = static_cast<std::size_t>(grid.colCount());
    const std::string_view separator = kSeparator;

    // Hidden cells make this an upper bound; either way the file is built in one buffer.
    const std::size_t size = cols.size() + rows.size() + 4 + grid.storedTextSize() +
                             static_cast<std::size_t>(grid.rowCount()) * (colCount * separator.size() + 2);
    std::string bytes;
    bytes.reserve(size);
    bytes += cols;
    bytes += "\r\n";
    bytes += rows;
    bytes += "\r\n";
    grid.appendRowLines(bytes);
    return bytes;
}

LoadReport parseTable(CellTable &grid, ByteBuffer bytes)
{
    // Rows keep pointing into these bytes: a load copies no cell.
    const CellTable::SharedText shared(grid, std::move(bytes));
    TableReader reader(shared.text());
    // Both counts are checked before anything is set, so absurd sizes leave the grid alone.
    const std::optional<std::int32_t> cols = reader.readCount();
    const std::optional<std::int32_t> rows = reader.readCount();
    // A negative column count clears no fields between lines, so every cell would hold
    // all the lines above it: memory growing with the square of a damaged file's size.
    // The program never writes one.
    if (!cols || *cols < 0 || *cols > kMaxTableColumns)
        throwInvalidNumber();
    if (rows && *rows > kMaxTableRows)
        throwInvalidNumber();

    CellTable::BatchUpdate batch(grid);
    grid.setColCount(*cols);
    if (!rows)
        throwInvalidNumber();
    grid.setRowCount(*rows);

    std::string crScratch;
    std::string hashScratch;
    int row = 0;
    for (; row < grid.rowCount() && !reader.atEnd(); ++row) {
        LineFields fields;
        if (!reader.readPlainFields(grid.colCount(), fields)) {
            const std::string_view line = withHashesAsSeparators(reader.readLine(crScratch), hashScratch);
            fields = shownFields(line, grid.colCount());
            if (fields.count == grid.colCount())
                reader.noteLeftOver(line.substr(fields.bytes.size()));
        }
        grid.setRowFields(row, fields.bytes, fields.count);
    }
    LoadReport report;
    // Counts of 0 or less are shown as 1 (the tolerant reading stays): what was shown
    // is not what the file says.
    report.impossibleCount = *cols < 1 || *rows < 1;
    report.endsEarly = row < grid.rowCount() || !reader.lastLineEnded();
    if (row < grid.rowCount()) {
        // Rows past the end of the data read as empty lines; only stored rows can hold text.
        const int lastStored = std::min(grid.rowCount(), grid.storedRowCount());
        for (int emptyRow = row; emptyRow < lastStored; ++emptyRow)
            grid.setRowFields(emptyRow, {}, 0);
    }
    report.textLeftOver = reader.textLeftOver();
    report.loneCarriageReturns = reader.loneCarriageReturns();
    return report;
}

LoadReport parseTable(CellTable &grid, std::string_view bytes)
{
    return parseTable(grid, ByteBuffer(bytes));
}

FileStamp GRA_TABELA(const CellTable &grid, const std::filesystem::path &file)
{
    return replaceFileContents(file, formatTable(grid));
}

LoadReport LER_TABELA(CellTable &grid, const std::filesystem::path &file)
{
    StampedBytes read = readStampedFile(file);
    LoadReport report = parseTable(grid, std::move(read.bytes));
    report.stamp = read.stamp;
    return report;
}

} // namespace calend
