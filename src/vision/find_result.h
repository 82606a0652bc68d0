#pragma once
// The result of a picture or text search and its text form "index|x|y" ("-1|-1|-1": not found).

#include <string>
#include <string_view>

namespace orvo::vision {

struct Match {
  int index = -1;  // position of the matching template in the list, -1 when nothing matched
  int x = -1;      // top-left corner of the match
  int y = -1;
  bool found() const { return index >= 0; }
  explicit operator bool() const { return found(); }
  friend bool operator==(const Match&, const Match&) = default;
};

// "index|x|y", or "-1|-1|-1" for a match that was not found.
std::string FormatFindResult(const Match& match);

// Reads "index|x|y". Anything malformed (wrong field count, a non-number, a negative index) is
// read as not found, so that a caller never acts on half a result.
Match ParseFindResult(std::string_view text);

}  // namespace orvo::vision
