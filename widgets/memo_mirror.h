// The stored text of a memo, kept beside its document in pieces and mended at each
// change, so that handing the text to another thread copies the list of pieces and
// never the text: a piece is shared until an edit touches it. A keystroke reads back
// the piece or two around it.
//
// After the memo is filled the pieces are read a slice at a time while the program
// is idle, so a large text shows as quickly as without the mirror.
#pragma once

#include <functional>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

class QTextDocument;

namespace calend {

class MemoMirror : public QObject
{
    Q_OBJECT

public:
    // A piece covers at most `pieceLength` of the document's positions.
    explicit MemoMirror(QTextDocument &document, int pieceLength = 4096);

    // The text as memoText() reads it, joined on whatever thread calls the result.
    // Before the idle reading is done it reads the rest first.
    std::function<QString()> take();
    // Whether every piece has been read.
    bool complete() const { return read_ == length_; }

private:
    struct Piece
    {
        int length = 0; // positions of the document it covers
        QString text;   // those positions as stored (CR LF breaks, soft breaks joined)
    };

    void changed(int position, int removed, int added);
    // Pieces for the document's positions [from, to), none when the range is empty.
    std::vector<Piece> read(int from, int to) const;
    // Reads the next slice of pieces, or the rest when `all`.
    void readOn(bool all);
    void readAllFromScratch();
    int documentLength() const;

    QTextDocument &document_;
    int pieceLength_;
    std::vector<Piece> pieces_; // the document's positions [0, read_)
    int read_ = 0;
    int length_ = 0; // the document's positions
    QTimer idle_;
};

} // namespace calend
