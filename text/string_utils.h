// Small services on CP932 strings and whole text files that the text
// library and the text dialogs share. A zero byte ends a text everywhere
// here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Up to `count` fields of the text cut at the delimiter characters (runs of
// delimiters count as one; no empty fields); the rest is dropped.
std::vector<std::string> SplitStringFixed(std::string_view text, std::size_t count,
                                          std::string_view delimiters);

// The text between the first double-quote character and the next: its
// length; -1 (out untouched) without a double-quote character; 0 with the
// whole text in `out` when the closing one is missing.
int ExtractQuotedField(std::string_view text, std::string* out);
// The same field, empty without a double-quote character.
std::string GetQuotedField(std::string_view text);

// The first occurrence of `search` in the text that starts on a character
// boundary (never on the second byte of a double-byte character), or npos.
// An empty search is found at 0.
std::size_t FindAtCharacterBoundary(std::string_view text, std::string_view search);

// Every occurrence of `search` (at character boundaries) replaced, each
// search going on after the replacement just inserted; with `whole` (or an
// empty search) the whole text becomes the replacement. 1 when something
// was replaced, else 0 (out = the text).
int ReplaceSubstrings(std::string_view text, std::string_view search,
                      std::string_view replacement, std::string* out, bool whole);

// The text without the spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// Full-width characters that CP932 also has in a single-byte form made
// single-byte: ASCII, kana (voiced and semi-voiced marks dropped, hiragana
// as katakana) and the Japanese punctuation; everything else unchanged. 0.
int ToHalfWidth(std::string_view text, std::string* out);

// The other way: every single-byte character that has a double-byte form
// made double-byte (printable ASCII, the space as the ideographic space, and
// half-width katakana, voiced marks as separate characters); control
// characters and bytes without such a form stay as they are. 0.
int ToFullWidth(std::string_view text, std::string* out);

// The whole file as it is (no line-end translation; a zero byte ends what
// is taken of each 256-byte block). 0; 1 when it cannot be read.
int ReadTextFile(const std::filesystem::path& path, std::string* out);
// What ReadTextFile takes of a file's bytes.
std::string TextFromFileBytes(std::string_view bytes);
// Replaces the file by the text's bytes, atomically: a failure leaves the
// old file whole. 0; 1 on any failure.
int WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace text
