// A shot program for scripts/shots/updater.sh: the updater's window in the
// state it shows during a transfer ("transfer": the second of three files,
// the gauge part-way) or after the last file ("end"), then the message loop.
// The start sequence does not run; nothing is fetched.
#include <windows.h>

#include <string>

#include "ui/Application.h"
#include "updater/RunTexts.h"
#include "updater/uMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  const bool end = std::wstring(commandLine).find(L"end") != std::wstring::npos;
  ui::App().Initialize();
  auto& form = ui::App().CreateForm<updater::TFrmMain>();
  form.Timer1.SetEnabled(false);
  form.StartProgram = [](const std::string&) {};
  const char* rows[] = {"empty.dat空的", "資料\\許功.dat", "a.dat第一個"};
  for (const char* row : rows) form.Clblist.SetChecked(form.Clblist.AddItem(row), true);
  if (end) {
    form.FedtLoad.SetText(updater::FileText(3, 3, rows[2]));
    form.FedtInfo.SetText(updater::EndText());
    // The last file's bytes have arrived: the bar just short of full.
    form.FlatGauge1.SetMaxValue(12641);
    form.FlatGauge1.SetProgress(12640);
  } else {
    form.FedtLoad.SetText(updater::FileText(3, 2, rows[1]));
    form.FedtInfo.SetText(updater::BytesText(172032, 300000));
    form.FlatGauge1.SetMaxValue(300000);
    form.FlatGauge1.SetProgress(172032);
  }
  ui::App().Run();
  return 0;
}
