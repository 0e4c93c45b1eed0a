// Windows only: a form with a width limit, maximised under the window
// manager, as the person sees it on the screen: the pixels are read back from
// the screen, over a backdrop of another colour that shows whatever the form
// and its frame do not cover.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/Application.h"
#include "ui/Form.h"

namespace {

constexpr ui::Color kBackdrop = ui::Rgb(0, 160, 0);
constexpr ui::Color kFormColor = ui::Rgb(0, 128, 192);
constexpr int kMaxWidth = 448;
// The main window's design bounds.
constexpr ui::Rect kDesigned{100, 100, 445, 504};

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF pixel = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return pixel;
}

void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> input;
  for (auto [key, down] : keys) {
    INPUT one{};
    one.type = INPUT_KEYBOARD;
    one.ki.wVk = key;
    one.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    input.push_back(one);
  }
  SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

class MaximisedForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backdrop_ = new ui::Form;
    backdrop_->SetBorderStyle(ui::BorderStyle::None);
    backdrop_->SetColor(kBackdrop);
    backdrop_->SetBounds({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    backdrop_->Show();
    form_ = new ui::Form;
    form_->SetCaption("最大化");
    form_->SetColor(kFormColor);
    form_->SetMaxWidth(kMaxWidth);
  }
  static void TearDownTestSuite() {
    delete form_;
    delete backdrop_;
  }
  void SetUp() override {
    form_->SetBounds(kDesigned);
    form_->Show();
    Settle([] { return true; });
  }
  void TearDown() override { form_->Hide(); }

  // Lets the window manager and Wine exchange what they must until `done`
  // holds, for at most a few seconds; true when it held.
  template <class Done>
  static bool Settle(Done done) {
    DWORD start = GetTickCount();
    // Always some time first: the manager answers asynchronously.
    while (GetTickCount() - start < 300) {
      ui::App().ProcessMessages();
      Sleep(10);
    }
    while (!done()) {
      if (GetTickCount() - start > 5000) return false;
      ui::App().ProcessMessages();
      Sleep(20);
    }
    return true;
  }

  // The form as wide as allowed, its client area in its colour up to the
  // right edge, and nothing of it or its frame beside it, where the
  // designed window stood included.
  static std::string WhatIsWrongOnTheScreen() {
    RECT window;
    GetWindowRect(form_->Handle(), &window);
    if (window.right - window.left > kMaxWidth) {
      return "window " + std::to_string(window.right - window.left) + " wide";
    }
    RECT client;
    GetClientRect(form_->Handle(), &client);
    POINT inner[] = {{4, client.bottom / 2}, {client.right - 3, client.bottom / 2}};
    for (POINT p : inner) {
      ClientToScreen(form_->Handle(), &p);
      COLORREF seen = ScreenPixel(p.x, p.y);
      if (seen != ui::ToColorRef(kFormColor)) {
        return "client pixel " + std::to_string(p.x) + "," + std::to_string(p.y) + " is " +
               std::to_string(seen);
      }
    }
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int beside[] = {kDesigned.left + kDesigned.width - 20, GetSystemMetrics(SM_CXSCREEN) - 30};
    int rows[] = {5, kDesigned.top + 30, screenHeight / 2, screenHeight - 5};
    for (int x : beside) {
      if (x < window.right + 4) continue;
      for (int y : rows) {
        COLORREF seen = ScreenPixel(x, y);
        if (seen != ui::ToColorRef(kBackdrop)) {
          return "beside the form, " + std::to_string(x) + "," + std::to_string(y) + " is " +
                 std::to_string(seen);
        }
      }
    }
    return "";
  }

  // Zoomed: over the work area's whole height, and right on the screen.
  static bool Zoomed() {
    RECT window;
    GetWindowRect(form_->Handle(), &window);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return window.bottom - window.top == work.bottom - work.top && WhatIsWrongOnTheScreen().empty();
  }

  inline static ui::Form* backdrop_ = nullptr;
  inline static ui::Form* form_ = nullptr;
};

TEST_F(MaximisedForm, ShowWindowKeepsTheWidthAndTheScreenShowsOnlyTheForm) {
  ShowWindow(form_->Handle(), SW_MAXIMIZE);
  EXPECT_TRUE(Settle(Zoomed)) << WhatIsWrongOnTheScreen() << ", " << form_->Height() << " high";
  // And it stays so once the window manager has had its say.
  Settle([] { return false; });  // the whole time
  EXPECT_TRUE(Zoomed()) << WhatIsWrongOnTheScreen() << ", " << form_->Height() << " high";
}

// Alt+Space opens the system menu, "x" is its Maximise; again, it changes
// nothing more.
TEST_F(MaximisedForm, TheSystemMenuMaximisesWithinTheWidth) {
  SetForegroundWindow(form_->Handle());
  SetFocus(form_->Handle());
  Settle([] { return GetForegroundWindow() == form_->Handle(); });
  for (int time = 1; time <= 2; ++time) {
    PressKeys({{VK_MENU, true},
               {VK_SPACE, true},
               {VK_SPACE, false},
               {VK_MENU, false},
               {'X', true},
               {'X', false}});
    EXPECT_TRUE(Settle(Zoomed)) << "maximise " << time << ": " << WhatIsWrongOnTheScreen() << ", "
                                << form_->Height() << " high";
  }
}

}  // namespace
