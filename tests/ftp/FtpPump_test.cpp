// Windows only: the client keeps a real message loop running.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ftp/FtpClient.h"

namespace {

constexpr UINT kStopMessage = WM_APP + 1;

ftp::FtpClient* g_client = nullptr;
int g_stopMessages = 0;

LRESULT CALLBACK StopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStopMessage) {
    ++g_stopMessages;
    g_client->Abort();  // as a stop button would, from the message loop
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A message posted during a transfer is dispatched by the client's waits, and
// the abort its handler makes ends the retrieval.
TEST(FtpPump, MessageHandledDuringTransferAbortsIt) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = StopWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZubFtpPumpTest";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);

  ftp::FtpClient client;
  g_client = &client;
  client.Host = "127.0.0.1";
  client.Port = std::atoi(std::getenv("ZUB_FTP_PORT_NORMAL"));
  client.UserID = std::getenv("ZUB_FTP_USER");
  client.Password = std::getenv("ZUB_FTP_PASSWORD");
  client.TimeOut = 20000;
  client.Pump = ProcessMessages;
  bool posted = false;
  client.OnPacketRecvd = [&] {
    if (!posted) posted = PostMessageW(window, kStopMessage, 0, 0) != 0;
  };
  std::string failures;
  client.OnFailure = [&](bool&, ftp::TCmdType type) { failures += std::to_string(type); };

  client.Connect();
  std::filesystem::path local = std::filesystem::current_path() / "pump_big.bin";
  std::string error;
  try {
    client.Retrieve("big.bin", local);
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Socket send aborted");
  EXPECT_EQ(g_stopMessages, 1);
  EXPECT_EQ(failures, "9");
  EXPECT_LT(client.ReceivedCount(), 20 * 1024 * 1024);
  EXPECT_FALSE(std::filesystem::exists(local));  // deleted with the failure
  DestroyWindow(window);
  g_client = nullptr;
}

// Between operations nobody reads the control connection, yet a close by the
// server reaches the program through its message loop alone.
TEST(FtpPump, IdleCloseByTheServerArrivesThroughTheMessageLoop) {
  ftp::FtpClient client;
  client.Host = "127.0.0.1";
  client.Port = std::atoi(std::getenv("ZUB_FTP_PORT_DROPIDLE"));
  client.UserID = std::getenv("ZUB_FTP_USER");
  client.Password = std::getenv("ZUB_FTP_PASSWORD");
  client.TimeOut = 20000;
  client.Pump = ProcessMessages;
  int disconnects = 0;
  client.OnDisconnect = [&] { ++disconnects; };
  client.Connect();
  for (int i = 0; i < 300 && disconnects == 0; ++i) {
    ProcessMessages();
    Sleep(10);
  }
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(disconnects, 1);
}

}  // namespace
