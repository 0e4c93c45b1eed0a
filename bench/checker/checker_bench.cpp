// Times ParseScriptLine over a generated script of 100,000 lines of every
// kind (each template, conditions of several clauses, triggers, comments,
// blanks, labels, branch words and a share of faulty lines), and a plain byte
// scan over the same text as a yardstick.
//   checker_bench [lines] [rounds]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/TurnZub.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

double NowSeconds() {
#ifdef _WIN32
  LARGE_INTEGER freq, count;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(freq.QuadPart);
#else
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#endif
}

// A small fixed generator, so every run checks the same script.
class Random {
 public:
  // A 64-bit linear congruential step; the top 31 bits of the state are returned, as its low bits
  // repeat with short periods.
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // Next() % n gives 0 to n-1, so n must not be 0.
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint64_t state_ = 0x5EED;
};

const char* const kWords[] = {"藥水",   "新手村",   "npc",    "銀行", "商人小王", "k1",
                              "地圖一", "紅色藥水", "城門口", "x",    "長劍",     "鐵匠"};
const char* const kOperators[] = {"=", ">", "<", ">=", "<=", "<>"};

std::string Number(Random& r) {
  std::string out;
  // Cases 0 and 1 each come one time in six ("$" with 0 to 4095, "-" with 0 to 99); the other four
  // give 0 to 99999.
  switch (r.Below(6)) {
    case 0:
      out = "$";
      out += std::to_string(r.Below(4096));
      break;
    case 1:
      out = "-";
      out += std::to_string(r.Below(100));
      break;
    default:
      out = std::to_string(r.Below(100000));
      break;
  }
  return out;
}

// One clause written in template `index` with random parameters.
std::string Clause(Random& r, size_t index) {
  std::string_view tpl = CommandTemplates[index];
  std::string out;
  for (size_t i = 0; i < tpl.size(); ++i) {
    // substr takes at most three bytes, so near the end of the template the comparison simply
    // fails.
    std::string_view ph = tpl.substr(i, 3);
    if (ph == "{S}") {
      out += kWords[r.Below(sizeof(kWords) / sizeof(kWords[0]))];
    } else if (ph == "{N}") {
      out += Number(r);
    } else if (ph == "{P}") {
      out += kOperators[r.Below(6)];
    } else {
      out += tpl[i];
      continue;
    }
    // With the loop's own ++i this skips all three bytes of the placeholder; any other byte is
    // copied as it is.
    i += 2;
  }
  return out;
}

std::vector<size_t> ConditionTemplates() {
  std::vector<size_t> out;
  for (size_t i = 0; i < CommandTemplates.size(); ++i) {
    // Only templates that hold an operator placeholder serve as conditions.
    if (CommandTemplates[i].find("{P}") != std::string_view::npos) out.push_back(i);
  }
  return out;
}

std::string Condition(Random& r, const std::vector<size_t>& conditions) {
  std::string out = std::string(ClausePrefixes[0].Word) +
                    Clause(r, conditions[r.Below(static_cast<uint32_t>(conditions.size()))]);
  // From 0 to 2 more clauses, each joined by ClausePrefixes[1] or [2].
  for (uint32_t extra = r.Below(3); extra > 0; --extra) {
    out += ClausePrefixes[1 + r.Below(2)].Word;
    out += Clause(r, conditions[r.Below(static_cast<uint32_t>(conditions.size()))]);
  }
  return out;
}

std::string Script(size_t count) {
  Random r;
  std::vector<size_t> conditions = ConditionTemplates();
  std::string text;
  size_t label = 0;
  for (size_t n = 0; n < count; ++n) {
    std::string line;
    // Shares of the 100 values: 4 blank, 6 comment, 6 trigger, 20 condition, 59 command and 5 for
    // the cases from 95 up.
    uint32_t kind = r.Below(100);
    // The label grows on every line, even on lines that show none, so the labels in the text have
    // gaps.
    label += 10;
    std::string head = std::to_string(label) + " ";
    if (kind < 4) {
      line = "";
    } else if (kind < 10) {
      line = "* 說明 " + std::to_string(n);
    } else if (kind < 16) {
      line = "触發器:" + Condition(r, conditions) + std::string(TriggerMarker) +
             std::to_string(r.Below(100) * 10) + "]行";
    } else if (kind < 36) {
      line = head + Condition(r, conditions);
    } else if (kind < 95) {
      // Values 36 to 49 prefix "那么", 50 to 59 "否則", and the rest no branch word.
      std::string branch = kind < 50 ? "那么" : kind < 60 ? "否則" : "";
      // n % size walks through the templates in turn, so every one appears once the script is long
      // enough.
      line = head + branch + Clause(r, n % CommandTemplates.size());
    } else {
      switch (kind) {  // faulty lines
        case 95:
          // The label runs straight into the clause, with no space between them.
          line = std::to_string(label) + Clause(r, 9);
          break;
        case 96:
          line = head + "未知的命令";
          break;
        case 97:
          line = head + "如果HP<=10";
          break;
        case 98:
          line = head + "如果HP=>10%";
          break;
        default:
          line = "触發器:如果HP<1%" + std::string(TriggerMarker) + "]行";
          break;
      }
    }
    text += line;
    text += "\r\n";
  }
  return text;
}

// The views point into `text`, which must outlive them; a CR before each LF is cut off, and the
// final "\r\n" opens no empty last line, because the loop stops when start reaches the end.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// The yardstick: one pass over every byte, as cheap as reading the text gets
// while still looking at each byte.
uint64_t ByteScan(std::string_view text) {
  uint64_t sum = 0;
  uint64_t breaks = 0;
  for (unsigned char c : text) {
    sum += c;
    breaks += c == '\n';
  }
  // Shifting the count of line breaks into the high bits makes the result depend on both sums;
  // main prints it, so the scan's result is used.
  return sum ^ (breaks << 40);
}

}  // namespace

int main(int argc, char** argv) {
  // A count of 0, including one that does not parse, falls back to 100,000, and rounds below 1
  // become 1.
  size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  if (count == 0) count = 100000;
  if (rounds < 1) rounds = 1;

  std::string text = Script(count);
  std::vector<std::string_view> lines = Lines(text);

  size_t accepted = 0;
  // Indexed by CommandNo, with room for CommandTemplateCount itself; it is filled only in round 0,
  // so the counts cover one pass over the script.
  size_t commands[CommandTemplateCount + 1] = {};
  double best_check = 1e30;
  for (int round = 0; round < rounds; ++round) {
    TScriptClause clause;
    accepted = 0;
    double start = NowSeconds();
    for (std::string_view line : lines) {
      if (ParseScriptLine(line, clause)) {
        ++accepted;
        if (round == 0 && clause.CommandNo <= CommandTemplateCount) ++commands[clause.CommandNo];
      }
    }
    double elapsed = NowSeconds() - start;
    // The fastest round is kept, not the mean.
    if (elapsed < best_check) best_check = elapsed;
  }

  double best_scan = 1e30;
  uint64_t checksum = 0;
  for (int round = 0; round < rounds; ++round) {
    double start = NowSeconds();
    checksum += ByteScan(text);
    double elapsed = NowSeconds() - start;
    if (elapsed < best_scan) best_scan = elapsed;
  }

  size_t templates_seen = 0;
  // Index 0 is left out, so only CommandNo values from 1 up count as templates seen.
  for (int i = 1; i <= CommandTemplateCount; ++i) templates_seen += commands[i] > 0;

  std::printf("build: %s%s\n", ZUB_BUILD_TYPE,
#ifdef ZUB_BENCH_SANITIZED
              " with sanitizers (figures not representative)"
#else
              ""
#endif
  );
  std::printf("script: %zu lines, %zu bytes; accepted %zu, refused %zu; %zu of %d templates\n",
              lines.size(), text.size(), accepted, lines.size() - accepted, templates_seen,
              CommandTemplateCount);
  std::printf("check:     best of %d rounds %.2f ms, %.0f lines/s, %.1f ns/line, %.1f MB/s\n",
              rounds, best_check * 1e3, static_cast<double>(lines.size()) / best_check,
              best_check * 1e9 / static_cast<double>(lines.size()),
              static_cast<double>(text.size()) / best_check / 1e6);
  std::printf("byte scan: best of %d rounds %.3f ms, %.1f MB/s (checksum %llx)\n", rounds,
              best_scan * 1e3, static_cast<double>(text.size()) / best_scan / 1e6,
              static_cast<unsigned long long>(checksum));
  // For example, 12 ms against 0.5 ms prints 24.0x.
  std::printf("check / byte scan: %.1fx\n", best_check / best_scan);
  return 0;
}
