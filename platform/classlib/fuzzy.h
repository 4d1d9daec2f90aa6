// FuzzyClass: scores how well a text matches a query, 0 (not at all) to 100
// (the whole query occurs in the text).
//
// Options: 1 (NoCase) compares without regard to case; 2 (WordOnly) lets a
// query word match only whole words of the text. A query of several words
// that does not occur as a whole scores by the share of its words found
// (at most 90).
#pragma once

#include <string>

namespace cl {

class FuzzyClass {
 public:
  static constexpr int NoCase = 1;
  static constexpr int WordOnly = 2;

  virtual ~FuzzyClass() = default;
  virtual void Init();
  virtual void Kill() {}
  void SetOption(int option, int value);
  int GetOption(int option) const;
  virtual int Match(const std::string& query, const std::string& text);

 private:
  bool noCase_ = true;
  bool wordOnly_ = false;
};

}  // namespace cl
