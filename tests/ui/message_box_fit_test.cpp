// Every line of a box fits inside its frame: a line longer than the box is
// shortened where it shows ("..."), never cut off silently at the frame.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_test.h"
#include "ui/message_box.h"
#include "ui/window_kit.h"

namespace {

class MessageBoxFitTest : public vytest::ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }
};

TEST_F(MessageBoxFitTest, ALineLongerThanTheBoxIsShortenedVisibly) {
  struct Case {
    std::string line;
    std::string shown;  // what row 12 holds between the frames, trimmed
  };
  const Case cases[] = {
      {std::string(40, 'x'), std::string(40, 'x')},  // exactly the box's width
      {std::string(41, 'y'), std::string(37, 'y') + "..."},
      {"you overwrite it, it is kept as MYCOLLEC-20270104-183155", "you overwrite it, it is kept as MYCOL..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_THROW(ui::ShowInfo(c.line, "", ""), platform::KeysExhausted);
    EXPECT_EQ(TextAt(12, 21, 1), "\xBA") << "the frame stays";
    EXPECT_EQ(TextAt(12, 62, 1), "\xBA");
    const std::string inside = TextAt(12, 22, 40);
    const size_t from = inside.find_first_not_of(' '), to = inside.find_last_not_of(' ');
    EXPECT_EQ(inside.substr(from, to - from + 1), c.shown);
    ui::CloseWindow();
  }
}

}  // namespace
