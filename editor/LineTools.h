// The advanced editor's three line tools, on the script view's lines: number
// the statements that have no label, drop comments and empty lines, drop all
// labels. Each returns the lines it makes; the editor decides what its view
// and its line list show afterwards.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor {

// A statement line for the tools: what follows the label, trimmed, is not
// empty and does not begin with the comment marker. Unlike the line checker,
// the tools look for the marker after the label, so a labelled comment is a
// comment here.
bool IsToolStatementLine(std::string_view line);

// Numbers the statement lines without a label that follow the anchor: the
// first line that carries the highest label (the first line whose label is no
// bad one when no line has a label). They get the multiples of 10 after the
// anchor's label, in order, each as its label column followed by the line as
// it stood; a line labelled 0 gets its new label in place of the 0. Lines
// before the anchor, labelled lines, comments, empty lines and lines with a
// bad label stay as they are. Nothing when no line can be the anchor (no
// lines, or every line has a bad label).
std::optional<std::vector<std::string>> NumberUnlabelledLines(std::span<const std::string> lines);

// The statement lines, unchanged and in order: empty and blank lines,
// comments with or without a label and lines holding only a label are
// dropped; a line with a bad label and a trigger line are kept.
std::vector<std::string> RemoveCommentLines(std::span<const std::string> lines);

// Every line without its label: a line that begins with a digit and holds a
// blank loses everything up to that first blank, whether or not it was a
// valid label; then the bytes up to 0x20 at the start of the line go.
std::vector<std::string> RemoveLineLabels(std::span<const std::string> lines);

}  // namespace editor
