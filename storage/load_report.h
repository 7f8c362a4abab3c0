// What a read of a data file found, beyond the bytes it put on screen: the file's
// stamp, and whether what was taken is all the file holds. A load that is not whole
// shows what it could, and the file is kept before a save replaces it.
#pragma once

#include "file_stamp.h"

namespace calend {

struct LoadReport
{
    FileStamp stamp;
    // Text the table cannot hold: lines after its last row, fields after its last
    // column, text after a count on the count's line or after a Ctrl-Z.
    bool textLeftOver = false;
    // The file ends before its rows do: rows missing, or the last one without its line end.
    bool endsEarly = false;
    // CRs that end no line (old Mac line ends): the lines they separated run together.
    bool loneCarriageReturns = false;
    // A count the table cannot take as it stands (below 1: a negative row count, no
    // columns or no rows): the table shows it corrected, so its file is not what it shows.
    bool impossibleCount = false;
    // Line ends the save writes otherwise (notes with lone CRs or LFs get CR LF).
    bool lineEndsRewritten = false;

    bool whole() const
    {
        return !textLeftOver && !endsEarly && !loneCarriageReturns && !impossibleCount && !lineEndsRewritten;
    }
};

} // namespace calend
