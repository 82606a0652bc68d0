#include <gtest/gtest.h>

#include "roster/roster.h"
#include "roster/roster.h"
#include "support/test_app.h"

namespace orvo::roster {
namespace {

class RosterTest : public ::testing::Test {
 protected:
  // Rows with the given ticks.
  void MakeRows(std::vector<bool> ticks) {
    for (std::size_t i = 0; i < ticks.size(); ++i)
      form().AppendRow({std::to_string(i + 1), "a", "******", "主线", "未绑定"}, ticks[i]);
  }
  std::vector<bool> Ticks() {
    std::vector<bool> ticks;
    for (int row = 0; row < form().RowCount(); ++row) ticks.push_back(IsTicked(form(), row));
    return ticks;
  }
  ui::Form& form() { return t.form(); }

  testing::TestApp t;
};

TEST_F(RosterTest, SelectAllTicksWhenSetAndUnticksWhenCleared) {
  MakeRows({false, true, false});
  form().SetChecked("选择框1", true);
  t.app.Click("选择框1");
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
  form().SetChecked("选择框1", false);
  t.app.Click("选择框1");
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false}));
}

TEST_F(RosterTest, InvertFlipsEveryRow) {
  MakeRows({true, false});
  t.app.Click("按钮8");
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, true}));
}

TEST_F(RosterTest, LeftClickTogglesOnlyTheSelectedRow) {
  MakeRows({true, true, true});
  form().SelectRow(1);
  t.app.Click(kRosterControl);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false, true}));
  t.app.Click(kRosterControl);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
}

TEST_F(RosterTest, LeftClickWithoutSelectionChangesNothing) {
  MakeRows({true, false});
  t.app.Click(kRosterControl);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false}));
}

TEST_F(RosterTest, StatusIsColumnFourAndRowsOutsideTheRosterAreIgnored) {
  MakeRows({true});
  WriteStatus(form(), 0, "停止");
  EXPECT_EQ(ReadStatus(form(), 0), "停止");
  EXPECT_EQ(form().Cell(0, 4), "停止");
  WriteStatus(form(), 5, "x");
  EXPECT_EQ(ReadStatus(form(), 5), "");
  EXPECT_FALSE(IsTicked(form(), 5));
}

}  // namespace
}  // namespace orvo::roster
