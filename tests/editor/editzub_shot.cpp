// Windows only: the advanced editor as a player sees it after a refused save,
// for scripts/shots/editzub.sh: a coloured script with triggers, the line the
// check refused painted white on red, its message below, and the notice
// popup showing. It runs until ended.
#include <windows.h>

#include "editor/EditZub.h"
#include "ui/Application.h"

namespace {

editor::TFrmEditZub* shown = nullptr;

// Once the editor is on the screen: the save, refused by the check.
void CALLBACK SaveNow(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  shown->btnsaveClick();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::Application& app = ui::App();
  app.Initialize();
  editor::TFrmEditZub& e = app.CreateForm<editor::TFrmEditZub>();
  e.ScriptBuffer = {
      "触發器:如果HP<=20%,那么跳轉到腳本第[90]行",
      "* 自動練功：普隆德拉南門外",
      "10 回到[prontera]",
      "20 找到最近的卡普拉職員",
      "30 對話后選擇第2項服務",
      "40 購買20個紅色藥水",
      "",
      "* 出城練功",
      "50 走到地圖[prt_fild08]普隆德拉南門外(8號地圖)",
      "60 自動戰斗",
      "70 如果負重>=80%",
      "80 那么跳轉到第[10]行",
      "90 使用物品[紅色藥水]",
      "100 自動揀物后回城",
      "110 跳轉到第[60]行",
  };
  e.LoadScriptLines(e.ScriptBuffer);
  e.SyncAndReShow();
  // Line 100 names no command: the save is refused and the line marked.
  e.ScrMemo1.ReplaceLine(12, "100  回城補給了");
  shown = &e;
  SetTimer(nullptr, 0, 300, SaveNow);
  app.Run();
  return 0;
}
