// The notes page: one free-text pad kept in "CALENDARIO_NOTAS.TXT".
#pragma once

#include <QString>

class QPlainTextEdit;

namespace calend {

class TF_CALENDARIO;

inline constexpr const char *kNotesFileName = "CALENDARIO_NOTAS.TXT";

void buildNotesPage(TF_CALENDARIO &window);

// Puts the file's text into the memo, every line break made CR LF; a memo that
// already holds that text is left alone (caret and scroll included).
// Throws Error("Cannot open file \"<path>\". <reason>").
void loadNotes(QPlainTextEdit &memo, const QString &path);

// Writes the memo's text exactly, replacing the file only once the new copy is whole.
// Throws Error("Cannot create file \"<path>\". <reason>") or Error("Stream write error").
void saveNotes(const QPlainTextEdit &memo, const QString &path);

} // namespace calend
