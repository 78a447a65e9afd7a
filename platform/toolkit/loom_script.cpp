/*
 * Reads a layout script in one pass, from characters to tokens to a tree. Lexer hands out one
 * token at a time with the position where it starts. Parser pulls tokens on demand, holding the
 * current one and at most one more, and descends from Document to Layout, Element and Property.
 * Element kinds and property names are kept as plain text and not checked against any list here.
 * The first fault throws, so no partial document is returned.
 */
#include "toolkit/loom_script.h"

#include <cctype>
#include <charconv>

namespace moxloom {

LoomScriptError::LoomScriptError(int line, int column, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message),
      line_(line),
      column_(column),
      message_(message) {}

namespace {

enum class TokenKind { kName, kNumber, kText, kOpen, kClose, kEquals, kEnd };

struct Token {
  TokenKind kind;
  std::string text;
  // Set for kNumber tokens only; text stays empty for them.
  double number = 0;
  SourcePosition at;
};

const char* Describe(TokenKind kind) {
  switch (kind) {
    case TokenKind::kName: return "a name";
    case TokenKind::kNumber: return "a number";
    case TokenKind::kText: return "a string";
    case TokenKind::kOpen: return "'{'";
    case TokenKind::kClose: return "'}'";
    case TokenKind::kEquals: return "'='";
    case TokenKind::kEnd: return "the end of the script";
  }
  return "?";
}

// The cast matters: bytes above 127 may be negative as char, and passing a negative value to
// std::isalpha is undefined.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // The position is taken after blanks and comments are skipped, so it marks the token's first
  // character. At the end of the text every further call returns kEnd again.
  Token Next() {
    SkipBlanksAndComments();
    Token token;
    token.at = position_;
    if (offset_ >= text_.size()) {
      token.kind = TokenKind::kEnd;
      return token;
    }
    const char c = text_[offset_];
    if (c == '{' || c == '}' || c == '=') {
      token.kind = c == '{' ? TokenKind::kOpen : c == '}' ? TokenKind::kClose : TokenKind::kEquals;
      token.text = std::string(1, c);
      Advance();
    } else if (c == '"') {
      token.kind = TokenKind::kText;
      token.text = ReadText(token.at);
    } else if (IsDigit(c) || ((c == '-' || c == '+') && offset_ + 1 < text_.size() && IsDigit(text_[offset_ + 1]))) {
      // A sign starts a number only when a digit follows it directly. "- 5" and ".5" therefore end
      // as an unexpected character.
      token.kind = TokenKind::kNumber;
      token.number = ReadNumber(token.at);
    } else if (IsNameStart(c)) {
      token.kind = TokenKind::kName;
      while (offset_ < text_.size() && IsNamePart(text_[offset_])) token.text.push_back(Advance());
    } else {
      throw LoomScriptError(position_.line, position_.column, std::string("unexpected character '") + c + "'");
    }
    return token;
  }

 private:
  // The one place that moves offset_, which keeps position_ in step with it. Columns count bytes,
  // so a two-byte UTF-8 character adds 2; '\r' adds nothing.
  char Advance() {
    const char c = text_[offset_++];
    if (c == '\n') {
      ++position_.line;
      position_.column = 1;
    } else if (c != '\r') {
      ++position_.column;
    }
    return c;
  }

  void SkipBlanksAndComments() {
    while (offset_ < text_.size()) {
      const char c = text_[offset_];
      if (c == '#') {
        while (offset_ < text_.size() && text_[offset_] != '\n') Advance();
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else {
        return;
      }
    }
  }

  std::string ReadText(SourcePosition start) {
    Advance();  // opening quote
    std::string out;
    while (true) {
      if (offset_ >= text_.size() || text_[offset_] == '\n' || text_[offset_] == '\r') {
        // Reported at the opening quote, because the place where the line ends says little about
        // which string was left open.
        throw LoomScriptError(start.line, start.column, "string not closed on its line");
      }
      const char c = Advance();
      if (c == '"') return out;
      if (c == '\\') {
        // A backslash as the very last character goes back to the check above, which reports the
        // string as not closed.
        if (offset_ >= text_.size()) continue;
        const SourcePosition escapeAt = position_;
        const char e = Advance();
        if (e != '"' && e != '\\') {
          // The backslash has already been consumed, so escapeAt is the character after it; one
          // column less points at the backslash.
          throw LoomScriptError(escapeAt.line, escapeAt.column - 1,
                                std::string("unknown escape '\\") + e + "' (only \\\" and \\\\)");
        }
        out.push_back(e);
      } else {
        out.push_back(c);
      }
    }
  }

  // Takes every digit and dot in reach and leaves judging them to from_chars, which must use up
  // the whole run. For "1.2.3" it stops after "1.2", so the number is malformed.
  double ReadNumber(SourcePosition start) {
    const size_t begin = offset_;
    if (text_[offset_] == '-' || text_[offset_] == '+') Advance();
    while (offset_ < text_.size() && (IsDigit(text_[offset_]) || text_[offset_] == '.')) Advance();
    // Catches "12px", and also "1e5": exponents are not part of the language.
    if (offset_ < text_.size() && IsNameStart(text_[offset_])) {
      throw LoomScriptError(start.line, start.column, "a number runs into a name");
    }
    std::string digits(text_.substr(begin, offset_ - begin));
    // std::from_chars accepts a leading '-' but not a leading '+'.
    if (digits[0] == '+') digits.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
      throw LoomScriptError(start.line, start.column, "malformed number '" + digits + "'");
    }
    return value;
  }

  std::string_view text_;
  size_t offset_ = 0;
  SourcePosition position_;
};

class Parser {
 public:
  // Loads the first token, so current_ is valid before any rule runs; a bad first character
  // already throws here.
  explicit Parser(std::string_view text) : lexer_(text) { Shift(); }

  LoomDocument Document() {
    LoomDocument document;
    while (current_.kind != TokenKind::kEnd) document.layouts.push_back(Layout());
    if (document.layouts.empty())
      throw LoomScriptError(current_.at.line, current_.at.column, "no layout in the script");
    return document;
  }

 private:
  void Shift() {
    // A token that Peek has read ahead must be used before the lexer is asked again, or it would
    // be lost.
    current_ = lookahead_ready_ ? std::move(lookahead_) : lexer_.Next();
    lookahead_ready_ = false;
  }
  // The reference points into lookahead_, which the next Shift moves from, so it should not be
  // kept across one.
  const Token& Peek() {
    if (!lookahead_ready_) {
      lookahead_ = lexer_.Next();
      lookahead_ready_ = true;
    }
    return lookahead_;
  }
  [[noreturn]] void Fail(const std::string& expected) {
    throw LoomScriptError(current_.at.line, current_.at.column, "expected " + expected + ", found " + Found(current_));
  }
  static std::string Found(const Token& t) {
    if (t.kind == TokenKind::kName) return "'" + t.text + "'";
    return Describe(t.kind);
  }
  Token Expect(TokenKind kind, const std::string& what) {
    if (current_.kind != kind) Fail(what);
    // Copied because Shift overwrites current_.
    Token token = current_;
    Shift();
    return token;
  }
  void ExpectWord(const char* word) {
    if (current_.kind != TokenKind::kName || current_.text != word) Fail(std::string("'") + word + "'");
    Shift();
  }

  // Reads: layout Name { view kind { ... } }. Exactly one view is taken, so a second one fails at
  // the closing brace.
  LoomLayout Layout() {
    LoomLayout layout;
    layout.at = current_.at;
    ExpectWord("layout");
    layout.name = Expect(TokenKind::kName, "the layout's name").text;
    Expect(TokenKind::kOpen, "'{' after the layout's name");
    ExpectWord("view");
    layout.view = Element();
    Expect(TokenKind::kClose, "'}' closing the layout (a layout holds one view)");
    return layout;
  }

  LoomElement Element() {
    // Tested before the level is counted: with 100 elements open depth_ is 100, and the 101st is
    // refused before the recursion goes deeper.
    if (depth_ == kMaxLoomNesting) {
      throw LoomScriptError(current_.at.line, current_.at.column,
                            "elements nested deeper than " + std::to_string(kMaxLoomNesting) + " levels");
    }
    // Gives the level back on every way out, so siblings do not add up; only open ancestors count.
    const NestingLevel level(depth_);
    LoomElement element;
    element.at = current_.at;
    element.kind = Expect(TokenKind::kName, "an element kind").text;
    Expect(TokenKind::kOpen, "'{' after '" + element.kind + "'");
    while (current_.kind != TokenKind::kClose) {
      if (current_.kind != TokenKind::kName) Fail("a property, an element or '}'");
      // Properties and child elements both begin with a name, so the token after it decides. They
      // may be mixed freely; each list keeps its own order.
      if (Peek().kind == TokenKind::kEquals) {
        element.properties.push_back(Property());
      } else if (Peek().kind == TokenKind::kOpen) {
        element.children.push_back(Element());
      } else {
        const Token name = current_;
        // Moves on to the offending token so that the error carries its position, not that of the
        // name.
        Shift();
        throw LoomScriptError(current_.at.line, current_.at.column,
                              "expected '=' or '{' after '" + name.text + "', found " + Found(current_));
      }
    }
    Shift();
    return element;
  }

  // Element has already seen a name followed by '=', which is why both are skipped unchecked.
  // Calling it in any other state would swallow the wrong tokens.
  LoomProperty Property() {
    LoomProperty property;
    property.at = current_.at;
    property.name = current_.text;
    Shift();
    Shift();  // '='
    property.value.at = current_.at;
    switch (current_.kind) {
      case TokenKind::kNumber:
        property.value.kind = LoomValue::Kind::kNumber;
        property.value.number = current_.number;
        break;
      case TokenKind::kText:
        property.value.kind = LoomValue::Kind::kText;
        property.value.text = current_.text;
        break;
      case TokenKind::kName:
        property.value.kind = LoomValue::Kind::kWord;
        property.value.text = current_.text;
        break;
      default: Fail("a value after '" + property.name + " ='");
    }
    Shift();
    return property;
  }

  // Counts one level while an element is being read.
  class NestingLevel {
   public:
    explicit NestingLevel(int& depth) : depth_(depth) { ++depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    ~NestingLevel() { --depth_; }

   private:
    int& depth_;
  };

  Lexer lexer_;
  int depth_ = 0;
  Token current_;
  Token lookahead_;
  bool lookahead_ready_ = false;
};

}  // namespace

// The lexer only views the text, but tokens and tree own their strings, so the text need not
// outlive this call.
LoomDocument ParseLoomText(std::string_view text) { return Parser(text).Document(); }

}  // namespace moxloom
