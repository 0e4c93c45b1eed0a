// Windows only: one form shown for all tests of a suite (tests of drawing,
// focus and keys need a shown window). Under Wine without a window manager
// every hide or destruction of a shown top-level window waits two seconds,
// so the suite shares one.
#pragma once

#include <gtest/gtest.h>

#include "ui/Form.h"

class ShownFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new ui::Form;
    shared_->SetBounds({0, 0, 420, 320});
    shared_->Show();
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  inline static ui::Form* shared_ = nullptr;
  ui::Form& form = *shared_;
};
