// Times the advanced editor's re-show (ReShowScr: every line laid out and
// coloured) against setting the same text into the same rich edit in one
// call (WM_SETTEXT into the emptied control with undo off, as fast as that
// call gets), for generated
// scripts of 5,000 and 20,000 lines, and the whole-script check (CheckScript:
// the view's lines read, all four passes) of 20,000 lines. Medians of
// alternating rounds in one process.
//   editzub_bench [rounds [lines [s]]]   (s: with the window shown)
#include <richedit.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/EditZub.h"
#include "editor/ScriptCheck.h"
#include "ui/Text.h"

namespace {

double Now() {
  LARGE_INTEGER freq, count;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Labels in steps of 10, Chinese statements of several kinds, comments,
// blank lines and jumps back to earlier labels: a script the check passes.
std::vector<std::string> Script(int lines) {
  static const char* statements[] = {
      "自動戰斗",
      "走到地圖[prt_fild08]波利島(8號地圖)",
      "找到NPC[卡普拉職員](150,180)",
      "如果HP<=30%",
      "那么使用物品[紅色藥水]",
      "購買20個蒼蠅翅膀",
      "等待[1000]毫秒",
      "否則自動揀物",
  };
  std::vector<std::string> out;
  out.reserve(lines);
  for (int i = 0; i < lines; ++i) {
    int label = (i + 1) * 10;
    if (i % 25 == 7) {
      out.push_back("* 注釋：第" + std::to_string(i) + "行以后回城補給");
    } else if (i % 40 == 13) {
      out.push_back("");
    } else if (i % 30 == 29) {
      out.push_back(std::to_string(label) + " 跳轉到第[" + std::to_string(label / 2 / 10 * 10) +
                    "]行");
    } else {
      out.push_back(std::to_string(label) + " " + statements[i % 8]);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  std::vector<int> sizes = {5000, 20000};
  if (argc > 2) sizes = {std::atoi(argv[2])};
  bool shown = argc > 3 && argv[3][0] == 's';
  editor::TFrmEditZub form;
  if (shown) form.Show();
  std::printf("editzub_bench: %d rounds, medians in ms\n", rounds);
  for (int lines : sizes) {
    std::vector<std::string> script = Script(lines);
    // The text the re-show produces, for the one-call set.
    form.ScriptBuffer = script;
    form.ReShowScr();
    std::wstring text = ui::Widen(form.ScrMemo1.Text());
    std::vector<double> reshow, setText;
    for (int r = 0; r < rounds; ++r) {
      double t0 = Now();
      form.ScriptBuffer = script;
      form.ReShowScr();
      // The one-call set gets the same control empty (a new window, not
      // timed), which is when the call is fastest.
      form.ScrMemo1.Clear();
      HWND view = form.ScrMemo1.Handle();
      SendMessageW(view, EM_SETUNDOLIMIT, 0, 0);
      double t1 = Now();
      SetWindowTextW(view, text.c_str());
      double t2 = Now();
      SendMessageW(view, EM_SETUNDOLIMIT, 100, 0);
      reshow.push_back(t1 - t0);
      setText.push_back(t2 - t1);
    }
    double a = Median(reshow), b = Median(setText);
    std::printf("%6d lines: ReShowScr %8.1f   one-call set %8.1f   ratio %.2f\n", lines, a, b,
                a / b);
  }
  // The check of the last (20,000-line) view.
  form.ScriptBuffer = Script(20000);
  form.ReShowScr();
  std::vector<double> check, pass;
  std::vector<std::string> viewLines = form.ScrMemo1.Lines();
  for (int r = 0; r < rounds; ++r) {
    double t0 = Now();
    bool ok = form.CheckScript();
    double t1 = Now();
    bool okLines = !editor::CheckScriptLines(viewLines, {}).has_value();
    double t2 = Now();
    if (!ok || !okLines) std::printf("check failed: the generated script should pass\n");
    check.push_back(t1 - t0);
    pass.push_back(t2 - t1);
  }
  std::printf(" 20000 lines: CheckScript %8.1f (of which the four passes on lines %.1f)\n",
              Median(check), Median(pass));
  return 0;
}
