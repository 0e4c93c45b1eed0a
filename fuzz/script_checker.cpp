// The script line checker on any bytes: no crash, and what it reports stays
// within its records' bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/TurnZub.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  ::TScriptClause clause;
  if (::ParseScriptLine(line, clause)) {
    fuzz::Check(clause.Str1.length <= 50 && clause.Str2.length <= 50, "clause text over 50 bytes");
  } else {
    fuzz::Check(!::GetParseError().empty(), "a refusal without a message");
  }
  if (::IsBlankOrComment(line)) {
    ::TScriptClause blank;
    fuzz::Check(::ParseScriptLine(line, blank) && blank == ::EmptyClause,
                "a blank or comment line is not the empty clause");
  }
  ::GetLineNo(line);
  std::string rest = ::StripLineNo(line);
  fuzz::Check(rest.size() <= line.size(), "the line without its label grew");
  // The clauses lie in the statement, in order, and together end it.
  const char* at = rest.data();
  std::vector<std::string_view> clauses = ::SplitClauses(rest);
  fuzz::Check(!clauses.empty(), "no clause");
  for (std::string_view clause_text : clauses) {
    fuzz::Check(clause_text.data() >= at &&
                    clause_text.data() + clause_text.size() <= rest.data() + rest.size(),
                "a clause outside its statement");
    at = clause_text.data() + clause_text.size();
  }
  return 0;
}
