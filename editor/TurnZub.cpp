#include "editor/TurnZub.h"

#include <algorithm>
#include <optional>

namespace {

using base::ParseInt;
using base::StartsWith;
using base::TrimView;

constexpr size_t npos = std::string_view::npos;

// Messages of a refused line, as the editor shows them.
constexpr std::string_view kBadLineNo = "行號有誤";
constexpr std::string_view kTriggerUnknown = "触發器的語句不能識別";
constexpr std::string_view kTriggerNoBracket = "触發器的跳轉標號找不到 ] 標記";
constexpr std::string_view kTriggerBadLabel = "触發器的跳轉標號錯誤";
constexpr std::string_view kNoSuchCommand = "無此命令,檢查語法";
constexpr std::string_view kMissingParameter = "缺少參數";
constexpr std::string_view kParameterType = "參數類型錯誤";
constexpr std::string_view kBadOperator = "比較符不對";
constexpr std::string_view kParameterCount = "參數個數不對";

constexpr std::string_view kThen = "那么";
constexpr std::string_view kElse = "否則";
constexpr std::string_view kTriggerStart = "触發器:";

// The message of the most recent refusal; lives for the whole run.
std::string LastParseError;

bool Refuse(std::string_view message) {
  LastParseError.assign(message);
  return false;
}

// ---- Template shapes, worked out once at compile time ----

struct Placeholder {
  char Type = 0;           // 'S', 'N' or 'P'
  std::string_view After;  // literal up to the next placeholder or the end
};

struct TemplateShape {
  std::string_view Prefix;  // literal text before the first placeholder
  std::array<Placeholder, 8> Slots{};
  int SlotCount = 0;
};

constexpr bool IsPlaceholderAt(std::string_view text, size_t i) {
  return i + 3 <= text.size() && text[i] == '{' && text[i + 2] == '}' &&
         (text[i + 1] == 'S' || text[i + 1] == 'N' || text[i + 1] == 'P');
}

// Only the three-byte tokens count: a "{" byte may also be the trail byte of
// a Big5 character (程 in "關閉程序").
constexpr size_t NextPlaceholder(std::string_view text, size_t from) {
  for (size_t i = from; i + 3 <= text.size(); ++i) {
    if (IsPlaceholderAt(text, i)) return i;
  }
  return npos;
}

constexpr TemplateShape ShapeOf(std::string_view text) {
  TemplateShape shape;
  size_t at = NextPlaceholder(text, 0);
  shape.Prefix = text.substr(0, at == npos ? text.size() : at);
  while (at != npos && shape.SlotCount < static_cast<int>(shape.Slots.size())) {
    size_t next = NextPlaceholder(text, at + 3);
    size_t end = next == npos ? text.size() : next;
    shape.Slots[shape.SlotCount++] = Placeholder{text[at + 1], text.substr(at + 3, end - at - 3)};
    at = next;
  }
  return shape;
}

struct TemplateTable {
  std::array<TemplateShape, CommandTemplateCount> Shapes{};
  // Template indices grouped by the first byte of their prefix; within a group
  // the longest prefix first and, among equal lengths, the lower index, so the
  // first prefix that matches is the one the language chooses.
  std::array<uint8_t, CommandTemplateCount> Order{};
  std::array<uint8_t, 257> GroupStart{};
};

constexpr TemplateTable BuildTable() {
  TemplateTable table;
  for (int i = 0; i < CommandTemplateCount; ++i) {
    table.Shapes[i] = ShapeOf(CommandTemplates[i]);
    table.Order[i] = static_cast<uint8_t>(i);
  }
  auto key_less = [&table](int a, int b) {
    std::string_view pa = table.Shapes[a].Prefix, pb = table.Shapes[b].Prefix;
    auto fa = static_cast<unsigned char>(pa[0]), fb = static_cast<unsigned char>(pb[0]);
    if (fa != fb) return fa < fb;
    if (pa.size() != pb.size()) return pa.size() > pb.size();
    return a < b;
  };
  for (int i = 1; i < CommandTemplateCount; ++i) {  // insertion sort, 76 entries
    for (int j = i; j > 0 && key_less(table.Order[j], table.Order[j - 1]); --j) {
      std::swap(table.Order[j], table.Order[j - 1]);
    }
  }
  int k = 0;
  for (int byte = 0; byte <= 256; ++byte) {
    while (k < CommandTemplateCount &&
           static_cast<unsigned char>(table.Shapes[table.Order[k]].Prefix[0]) < byte) {
      ++k;
    }
    table.GroupStart[byte] = static_cast<uint8_t>(k);
  }
  return table;
}

constexpr TemplateTable kTable = BuildTable();

// The record holds four numbered parameters (an operator only as the first)
// and two texts; the walk refuses anything beyond that, and no template of
// the language may need it.
constexpr bool TemplatesFitTheRecord() {
  for (const TemplateShape& shape : kTable.Shapes) {
    int numbered = 0, texts = 0;
    for (int s = 0; s < shape.SlotCount; ++s) {
      char type = shape.Slots[s].Type;
      if (type == 'S' ? ++texts > 2 : ++numbered > 4 || (type == 'P' && numbered > 1)) {
        return false;
      }
    }
    if (shape.SlotCount == static_cast<int>(shape.Slots.size())) return false;
  }
  return true;
}
static_assert(TemplatesFitTheRecord());

// Index of the template a clause is written in, -1 when none.
int ChooseTemplate(std::string_view clause) {
  if (clause.empty()) return -1;
  auto first = static_cast<unsigned char>(clause[0]);
  for (int k = kTable.GroupStart[first]; k < kTable.GroupStart[first + 1]; ++k) {
    int index = kTable.Order[k];
    if (StartsWith(clause, kTable.Shapes[index].Prefix)) return index;
  }
  return -1;
}

std::optional<int32_t> OperatorCode(std::string_view op) {
  constexpr std::array<std::string_view, 6> kOperators = {"=", ">", "<", ">=", "<=", "<>"};
  for (size_t i = 0; i < kOperators.size(); ++i) {
    if (op == kOperators[i]) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// ---- One line ----

struct LineState {
  uint16_t Label = 0;
  uint8_t Branch = 0;
  uint16_t TriggerLabel = 0;
};

std::string_view StripLineNoView(std::string_view line) {
  if (line.empty() || line[0] < '0' || line[0] > '9') return line;
  size_t blank = line.find(' ');
  if (blank == npos) return line;
  return TrimView(line.substr(blank + 1));
}

// Walks a statement clause by clause without building a list. Every clause
// is a contiguous piece of the statement: the clause word that opened it and
// the bytes up to the next clause word. The next position of each clause word
// is remembered and searched again only once the walk has passed it, so a
// long line is split in linear time.
class ClauseSplitter {
 public:
  explicit ClauseSplitter(std::string_view statement) : text_(statement) {
    next_.fill(0);
    stale_.fill(true);
  }

  // The next clause; false once all have been given.
  bool Next(std::string_view& clause) {
    while (!done_) {
      size_t found = npos;
      size_t word_size = 0;
      for (size_t w = 0; w < ClausePrefixes.size(); ++w) {
        if (stale_[w] || (next_[w] != npos && next_[w] < rest_)) {
          next_[w] = text_.find(ClausePrefixes[w].Word, rest_);
          stale_[w] = false;
        }
        if (next_[w] < found) {
          found = next_[w];
          word_size = ClausePrefixes[w].Word.size();
        }
      }
      if (found == npos) {
        done_ = true;
        clause = text_.substr(pending_);
        return true;
      }
      bool has_clause = found > rest_;
      size_t start = pending_;
      pending_ = found;
      rest_ = found + word_size;
      if (has_clause) {
        clause = text_.substr(start, found - start);
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view text_;
  size_t pending_ = 0;  // start of the clause word that opens the next clause
  size_t rest_ = 0;     // start of the text not yet searched
  bool done_ = false;
  std::array<size_t, ClausePrefixes.size()> next_;
  std::array<bool, ClausePrefixes.size()> stale_;
};

bool ParseClause(std::string_view text, const LineState& line, TScriptClause& clause) {
  std::string_view c = TrimView(text);
  for (size_t w = 0; w < ClausePrefixes.size(); ++w) {
    if (StartsWith(c, ClausePrefixes[w].Word)) {
      clause.ClauseWord = static_cast<uint8_t>(w + 1);
      clause.Kind = ClausePrefixes[w].Kind;
      c = TrimView(c.substr(ClausePrefixes[w].Word.size()));
      break;
    }
  }

  int index = ChooseTemplate(c);
  if (index < 0) return Refuse(kNoSuchCommand);
  clause.LineLabel = line.Label;
  clause.CommandNo = static_cast<uint16_t>(index + 1);
  clause.TriggerLabel = line.TriggerLabel;
  clause.Branch = line.Branch;

  const TemplateShape& shape = kTable.Shapes[index];
  std::string_view rest = c.substr(shape.Prefix.size());
  int32_t* const numbers[] = {&clause.Num1, &clause.Num2, &clause.Num3, &clause.Num4};
  base::ShortString<50>* const texts[] = {&clause.Str1, &clause.Str2};
  size_t numbered = 0;
  size_t text_count = 0;
  for (int s = 0; s < shape.SlotCount; ++s) {
    const Placeholder& slot = shape.Slots[s];
    if (slot.Type == 'S' ? text_count >= 2 : numbered >= 4 || (slot.Type == 'P' && numbered > 0)) {
      return Refuse(kParameterCount);
    }
    // The literal only has to occur somewhere in what is left; an empty one
    // is found at the end.
    size_t at = slot.After.empty() ? rest.size() : rest.find(slot.After);
    if (at == npos) return Refuse(kMissingParameter);
    switch (slot.Type) {
      case 'N': {
        std::optional<int32_t> value = ParseInt(rest.substr(0, at));
        if (!value) return Refuse(kParameterType);
        *numbers[numbered++] = *value;
        rest.remove_prefix(at + slot.After.size());
        break;
      }
      case 'S':
        texts[text_count++]->Assign(rest.substr(0, at));
        rest.remove_prefix(at + slot.After.size());
        break;
      default: {  // 'P'
        if (rest.empty()) return Refuse(kParameterType);
        size_t size = rest.size() >= 2 && (rest[1] == '=' || rest[1] == '>') ? 2 : 1;
        std::optional<int32_t> code = OperatorCode(rest.substr(0, size));
        if (!code) return Refuse(kBadOperator);
        *numbers[numbered++] = *code;
        // The bytes standing where the literal belongs are skipped unread.
        rest.remove_prefix(std::min(rest.size(), size + slot.After.size()));
        break;
      }
    }
  }
  // Whatever follows the last literal is not read.
  return true;
}

}  // namespace

bool ParseScriptLine(std::string_view line, TScriptClause& clause) {
  clause = EmptyClause;
  std::string_view t = TrimView(line);
  if (IsBlankOrComment(t)) return true;

  int32_t no = GetLineNo(line);
  if (no < 0) return Refuse(kBadLineNo);
  // A label 0 is left in front of the statement, which then names no command.
  if (no > 0) t = StripLineNoView(line);

  LineState state;
  state.Label = static_cast<uint16_t>(no);
  if (StartsWith(t, kThen)) {
    state.Branch = 1;
    t.remove_prefix(kThen.size());
  }
  if (StartsWith(t, kElse)) {
    state.Branch = 2;
    t.remove_prefix(kElse.size());
  }

  if (StartsWith(t, kTriggerStart)) {
    size_t marker = t.find(TriggerMarker);
    if (marker == npos) return Refuse(kTriggerUnknown);
    std::string_view tail = t.substr(marker + TriggerMarker.size());
    size_t start = kTriggerStart.size();
    t = t.substr(start, marker > start ? marker - start : 0);
    size_t bracket = tail.find(']');
    if (bracket == npos) return Refuse(kTriggerNoBracket);
    std::optional<int32_t> target = ParseInt(TrimView(tail.substr(0, bracket)));
    if (!target) return Refuse(kTriggerBadLabel);
    state.TriggerLabel = static_cast<uint16_t>(*target);
  }

  ClauseSplitter splitter(t);
  std::string_view current;
  std::string_view next;
  splitter.Next(current);
  if (!splitter.Next(next)) {
    // One clause: the statement itself is checked, so two clause words in a
    // row at its start are not silently merged into one.
    return ParseClause(t, state, clause);
  }
  uint32_t position = 0;
  bool has_next = true;
  for (;;) {
    if (!ParseClause(current, state, clause)) return false;
    clause.ClauseIndex = static_cast<uint16_t>(position++);
    if (!has_next) break;
    current = next;
    has_next = splitter.Next(next);
  }
  return true;
}

std::string GetParseError() {
  return LastParseError;
}

int32_t GetLineNo(std::string_view line) {
  if (line.empty() || line[0] < '0' || line[0] > '9') return 0;
  size_t blank = line.find(' ');
  if (blank == npos) return -1;
  std::optional<int32_t> value = ParseInt(TrimView(line.substr(0, blank)));
  return value ? *value : -1;
}

std::string StripLineNo(std::string_view line) {
  return std::string(StripLineNoView(line));
}

bool IsBlankOrComment(std::string_view line) {
  std::string_view t = TrimView(line);
  return t.empty() || StartsWith(t, TrimView(CommentMarker));
}

std::vector<std::string_view> SplitClauses(std::string_view statement) {
  std::vector<std::string_view> clauses;
  ClauseSplitter splitter(statement);
  std::string_view clause;
  while (splitter.Next(clause)) clauses.push_back(clause);
  return clauses;
}
