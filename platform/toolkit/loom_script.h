// moxloom layout scripts as text: the syntax tree and its parser. The
// language is described in LOOM_LANGUAGE.md beside this file.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace moxloom {

// A script that cannot be read or built; line and column count from 1.
class LoomScriptError : public std::runtime_error {
 public:
  LoomScriptError(int line, int column, const std::string& message);
  int Line() const { return line_; }
  int Column() const { return column_; }
  const std::string& Message() const { return message_; }

 private:
  int line_;
  int column_;
  std::string message_;
};

struct SourcePosition {
  int line = 1;
  int column = 1;
};

struct LoomValue {
  enum class Kind { kNumber, kText, kWord };
  Kind kind = Kind::kWord;
  double number = 0;
  std::string text;  // the text of a string, or the word itself
  SourcePosition at;
};

struct LoomProperty {
  std::string name;
  LoomValue value;
  SourcePosition at;
};

struct LoomElement {
  std::string kind;
  std::vector<LoomProperty> properties;
  std::vector<LoomElement> children;
  SourcePosition at;
};

struct LoomLayout {
  std::string name;
  LoomElement view;
  SourcePosition at;
};

struct LoomDocument {
  std::vector<LoomLayout> layouts;
};

// Elements nest at most this deep, the view counting as the first level:
// the parser and everything that walks the tree recurse once a level.
constexpr int kMaxLoomNesting = 100;

// Throws LoomScriptError at the first fault.
LoomDocument ParseLoomText(std::string_view text);

}  // namespace moxloom
